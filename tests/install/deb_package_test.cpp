// `cpack -G DEB`: the package builds from this build tree, holds the installed files and
// names what the programs need to run.

#include "installed_tree.h"
#include "run_program.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

// dpkg-deb prints the field value followed by a newline; the loop strips trailing newlines so the
// value compares equal to a plain string.
std::string Field(const std::string& deb, const std::string& name) {
    const ProgramResult result = RunProgram({"dpkg-deb", "--field", deb, name});
    std::string value = result.out;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

TEST(DebianPackage, BuildsWithItsFilesAndDependencies) {
    // Both tools must be on PATH, or the test is skipped rather than failed.
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"}) {
        if (FindTool(tool).empty()) GTEST_SKIP() << tool << " is not installed (dpkg-dev)";
    }
    TempFolder temp;
    const ProgramResult cpack =
        RunProgram({ARBOLITH_CPACK_COMMAND, "-G", "DEB", "-B", temp.path().string(), "--config",
                    ARBOLITH_BUILD_DIR "/CPackConfig.cmake"});
    ASSERT_EQ(cpack.exitCode, 0) << cpack.out << cpack.err;
    std::string deb;
    // The package is found by its extension in the output folder, since the test does not fix its
    // name in advance.
    for (const auto& entry : fs::directory_iterator(temp.path())) {
        if (entry.path().extension() == ".deb") deb = entry.path().string();
    }
    ASSERT_FALSE(deb.empty()) << cpack.out;
    // The expected name is built from the build's version and the amd64 architecture.
    EXPECT_EQ(fs::path(deb).filename().string(), "arbolith_" ARBOLITH_VERSION "_amd64.deb");

    const ProgramResult contents = RunProgram({"dpkg-deb", "--contents", deb});
    ASSERT_EQ(contents.exitCode, 0) << contents.err;
    for (const auto& file : ExpectedInstalledFiles()) {
        // The leading space and trailing newline match a whole listed path, so "bin/arbolith" is
        // not satisfied by "bin/arbolith-cli".
        EXPECT_NE(contents.out.find(" ./usr/" + file + "\n"), std::string::npos) << file;
    }
    // Nothing may be packed under /usr/local; every file is installed with the /usr prefix.
    EXPECT_EQ(contents.out.find("./usr/local"), std::string::npos);

    EXPECT_EQ(Field(deb, "Package"), "arbolith");
    EXPECT_EQ(Field(deb, "Version"), ARBOLITH_VERSION);
    const std::string depends = Field(deb, "Depends");
    // Each name is a substring test, so it also matches a versioned package name that begins with
    // it.
    for (const char* library : {"libqt6core6", "libqt6gui6", "libqt6widgets6",
                                "libqt6openglwidgets6", "libc6", "libstdc++6", "qt6-qpa-plugins",
                                // only the modules link these
                                "libgdal", "libassimp"}) {
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
    }
    // povray must not be a hard dependency; it is checked among the recommendations instead.
    EXPECT_EQ(depends.find("povray"), std::string::npos) << depends;
    const std::string recommends = Field(deb, "Recommends");
    EXPECT_NE(recommends.find("povray"), std::string::npos) << recommends;
    EXPECT_NE(recommends.find("bubblewrap"), std::string::npos) << recommends;
    // The figures the README quotes.
    std::cout << "package " << fs::file_size(deb) / 1024 << " KiB, installed "
              << Field(deb, "Installed-Size") << " KiB\nDepends: " << depends
              << "\nRecommends: " << recommends << "\n";
}

} // namespace
} // namespace arbolith::testing
