// Opening the GDAL reader's module: found from the program, refused when it is not the one this
// program was built with, and named in the error when it is missing.
#include "core/module_loader.h"
#include "terrain/gdal_reader_module.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

TEST(GdalModule, OpensWithThisBuildsInterface) {
    // With this build's interface number a function table comes back; otherwise Problem holds the
    // explanation.
    const LoadedModule module = LoadModule(kGdalReaderModule, kGdalReaderInterface);
    ASSERT_NE(module.Functions, nullptr) << module.Problem;
    // Reading the Terragen fixture's 257 x 257 size through the table shows the loaded code
    // actually opens files.
    const auto* gdal = static_cast<const GdalReaderFunctions*>(module.Functions);
    int width = 0;
    int height = 0;
    std::string error;
    EXPECT_TRUE(gdal->Size(std::string(ARBOLITH_FIXTURES_DIR) + "/terrain-ter/gdal362_257x257.ter",
                           width, height, error))
        << error;
    EXPECT_EQ(width, 257);
    EXPECT_EQ(height, 257);
}

TEST(GdalModule, RefusesAnotherInterfaceVersion) {
    // One more than this build's interface number must give no table and a version complaint.
    const LoadedModule module = LoadModule(kGdalReaderModule, kGdalReaderInterface + 1);
    EXPECT_EQ(module.Functions, nullptr);
    EXPECT_NE(module.Problem.find("does not belong to this version"), std::string::npos)
        << module.Problem;
}

TEST(GdalModule, MissingModuleIsNamedWithTheFoldersSearched) {
    const LoadedModule module = LoadModule("arbolith_no_such_module.so", 1);
    EXPECT_EQ(module.Functions, nullptr);
    EXPECT_NE(module.Problem.find("arbolith_no_such_module.so was not found"), std::string::npos)
        << module.Problem;
    // The message also names the build folder that was searched.
    EXPECT_NE(module.Problem.find(ARBOLITH_BUILD_MODULE_DIR), std::string::npos) << module.Problem;
}

TEST(GdalModule, FoldersAreTheInstalledOneBesideTheProgramThenTheBuilds) {
    // For a program in /opt/arbolith/bin, the installed folder is /opt/arbolith joined with
    // ARBOLITH_MODULE_INSTALL_DIR, searched before the build folder; with no program path, a
    // single folder remains.
    const std::vector<std::string> folders = ModuleFolders("/opt/arbolith/bin/arbolith-cli");
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], "/opt/arbolith/" ARBOLITH_MODULE_INSTALL_DIR);
    EXPECT_EQ(folders[1], ARBOLITH_BUILD_MODULE_DIR);
    EXPECT_EQ(ModuleFolders("").size(), 1u);
}

} // namespace
} // namespace arbolith
