// The starter content must hold together: the library file reads cleanly, and every name it
// refers to is declared in the include file it names.
#include "library/declared_items.h"
#include "library/library_file.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace arbolith {
namespace {

// Folder of the shipped starter data, fixed at build time by the ARBOLITH_DATA_DIR macro; every
// path in these tests is this folder joined with "/" and a relative name.
const std::string kData = ARBOLITH_DATA_DIR;

// Reads the names declared in one include file into a set. A missing or unreadable file fails the
// running test but does not stop it, and the set is still built from whatever the names vector
// holds, so the caller's lookups find nothing and fail on their own as well.
std::set<std::string> DeclaredIn(const std::string& path) {
    std::vector<std::string> names;
    int error = 0;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(ReadDeclaredNames(path, names, error)) << path;
    return {names.begin(), names.end()};
}

std::vector<LibraryObject> StarterLibrary() {
    std::vector<LibraryObject> library;
    testing::ScriptedUi ui;
    EXPECT_TRUE(ImportPOVLibrary(library, kData + "/library.olf", ui));
    // The import must finish without asking the user anything or showing any message, so an empty
    // call list means the file read cleanly.
    EXPECT_TRUE(ui.calls.empty());
    return library;
}

TEST(StarterContent, LibraryFileIsExactlyWhatTheExporterWrites) {
    const auto library = StarterLibrary();
    testing::TempFolder temp;
    testing::ScriptedUi ui;
    // Exporting the whole library, with the fourth argument false, must give the shipped file byte
    // for byte. Any hand edit to library.olf that the exporter would not write then fails here.
    ASSERT_TRUE(ExportPOVLibrary(library, temp.File("library.olf"), kWholeLibrary, false, ui));
    EXPECT_EQ(testing::ReadFileBytes(temp.File("library.olf")),
              testing::ReadFileBytes(kData + "/library.olf"));
}

TEST(StarterContent, EveryNameTheLibraryUsesIsDeclared) {
    const auto library = StarterLibrary();
    std::set<std::string> groups;
    std::map<std::string, std::set<std::string>> files;
    auto declared = [&](const std::string& folder, const std::string& file) {
        const std::string path = kData + "/" + folder + "/" + file;
        // Each include file is read once and kept by its full path, so components that share an
        // object or material file reuse the same set.
        if (!files.count(path)) files[path] = DeclaredIn(path);
        return files[path];
    };
    for (const LibraryObject& object : library) {
        SCOPED_TRACE(object.Name);
        groups.insert(object.Group);
        // Every starter object has two or three components.
        EXPECT_GE(object.ComponentCount(), 2);
        EXPECT_LE(object.ComponentCount(), 3);
        // The product of the three extents is zero when the box is flat on any axis, so a
        // degenerate box fails here.
        EXPECT_GT(object.BBox.X * object.BBox.Y * object.BBox.Z, 0.0f);
        for (const LibraryComponent& c : object.Components) {
            SCOPED_TRACE(c.Component);
            const auto objects = declared("Objects", c.POVObjFile);
            EXPECT_TRUE(objects.count(c.POVName));
            // A self-coloured component names no material, so its mask must be declared in the
            // same object file instead; any other component's material must be declared in the
            // material file it names.
            if (IsSet(c.UseOwnMaterials)) {
                EXPECT_TRUE(objects.count(c.POVMaskName)); // masks of self-coloured objects
            } else {
                EXPECT_TRUE(declared("Materials", c.POVMatFile).count(c.POVMatName));
            }
        }
    }
    // Both counts are lower bounds: at least 10 objects, spread over at least 6 distinct groups.
    EXPECT_GE(library.size(), 10u);
    EXPECT_GE(groups.size(), 6u);
}

TEST(StarterContent, MaterialFilesDeclareWhatTheRendererAndBoulderGeneratorName) {
    const auto terrain = DeclaredIn(kData + "/Materials/default_materials_terrain.inc");
    const char* kinds[] = {"grass", "stone", "water", "snow", "sand", "mud"};
    for (int i = 0; i < 24; ++i) {
        char name[32];
        // Four names for each of the six kinds, in order. For example i = 0 gives "tex000_grass1",
        // i = 5 gives kinds[1] with 5 % 4 + 1 = 2, so "tex005_stone2", and i = 23 gives
        // "tex023_mud4".
        std::snprintf(name, sizeof name, "tex%03d_%s%d", i, kinds[i / 4], i % 4 + 1);
        EXPECT_TRUE(terrain.count(name)) << name;
    }
    EXPECT_TRUE(DeclaredIn(kData + "/Materials/default_materials_stone.inc")
                    .count("mat_stone_granite_brown"));
}

} // namespace
} // namespace arbolith
