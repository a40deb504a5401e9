/*
 * Checks ImportNewLibraryFiles. It looks in the Libraries subfolder of the program folder for .olf
 * files in any letter case and merges them into the scene library in file-name order. It then
 * rewrites library.olf in the program folder and renames each merged file to end in "_" instead of
 * "F", keeping the case of its other letters, so the file is not imported again. ProgramFolder
 * sets up a temporary program folder with an empty Libraries subfolder, and FilesIn lists a
 * folder's entries sorted by name.
 */
#include "core/scene_state.h"
#include "library/library_file.h"
#include "library/new_library_files.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace arbolith {
namespace {

using testing::ReadFileBytes;
using testing::ScriptedUi;
using testing::TempFolder;
using testing::WriteFileBytes;

struct ProgramFolder {
    TempFolder temp;
    SceneState scene;
    ProgramFolder() {
        scene.ProgramFolder = temp.path().string();
        fs::create_directory(temp.path() / "Libraries");
    }
    std::string Library(const std::string& name) const {
        return (temp.path() / "Libraries" / name).string();
    }
};

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorting keeps the comparisons independent of the order in which the folder is listed.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ImportNewLibraryFiles, MergesEveryFileRewritesTheMasterAndRenames) {
    ProgramFolder home;
    // After the existing object come Tor from Rocks.OLF and then Ash and Elm from trees.olf,
    // giving four objects with Elm at index 3.
    home.scene.Library.resize(1);
    home.scene.Library[0].Name = "Existing";
    WriteFileBytes(home.Library("trees.olf"), "Name = Ash\r\nName = Elm\r\n");
    WriteFileBytes(home.Library("Rocks.OLF"), "Name = Tor\r\n");
    // A file with any other extension is neither imported nor renamed.
    WriteFileBytes(home.Library("notes.txt"), "Name = Ignored\r\n");

    ScriptedUi ui;
    EXPECT_TRUE(ImportNewLibraryFiles(home.scene, ui));

    EXPECT_EQ(FilesIn(home.temp.path() / "Libraries"),
              (std::vector<std::string>{"Rocks.OL_", "notes.txt", "trees.ol_"}));
    ASSERT_EQ(home.scene.LibraryCount(), 4);
    EXPECT_EQ(home.scene.Library[1].Name, "Tor"); // files are merged in name order
    EXPECT_EQ(home.scene.Library[3].Name, "Elm");
    // Each merged file gets its own notice, with its lines separated by "\r".
    EXPECT_EQ(ui.Messages(),
              (std::vector<std::string>{
                  "Found new Object Library file:\rRocks.OLF\rObject has been imported and file "
                  "renamed to:\rRocks.OL_",
                  "Found new Object Library file:\rtrees.olf\rObject has been imported and file "
                  "renamed to:\rtrees.ol_"}));

    const std::string master = ReadFileBytes(home.temp.File("library.olf"));
    // The first object marker in the master file is followed at once by a blank line and "ResetAll
    // = True". Reading the file back therefore replaces the library instead of adding to it, and
    // the result equals the scene library.
    EXPECT_EQ(master.find("; Object Definitions Follow:\r\n\r\nResetAll = True\r\n"),
              master.find("; Object Definitions Follow:"));
    std::vector<LibraryObject> reread;
    ASSERT_TRUE(ImportPOVLibrary(reread, home.temp.File("library.olf"), ui));
    EXPECT_EQ(reread, home.scene.Library);
}

TEST(ImportNewLibraryFiles, TakenRenameTargetGetsANumber) {
    ProgramFolder home;
    // trees.ol_ and trees.ol_1 are already taken, so the new name is trees.ol_2, and the earlier
    // files keep their content.
    WriteFileBytes(home.Library("trees.ol_"), "earlier");
    WriteFileBytes(home.Library("trees.ol_1"), "earlier");
    WriteFileBytes(home.Library("trees.olf"), "Name = Ash\r\n");
    ScriptedUi ui;
    EXPECT_TRUE(ImportNewLibraryFiles(home.scene, ui));
    EXPECT_EQ(FilesIn(home.temp.path() / "Libraries"),
              (std::vector<std::string>{"trees.ol_", "trees.ol_1", "trees.ol_2"}));
    EXPECT_EQ(ReadFileBytes(home.Library("trees.ol_")), "earlier");
    EXPECT_EQ(home.scene.LibraryCount(), 1);
}

TEST(ImportNewLibraryFiles, UnwritableMasterStopsAndKeepsTheFileForNextTime) {
    ProgramFolder home;
    // A folder stands where the master file must go, so the export fails with its own message. The
    // new file keeps its .olf name, so it is tried again on the next start.
    fs::create_directory(home.temp.path() / "library.olf"); // cannot be replaced by a file
    WriteFileBytes(home.Library("trees.olf"), "Name = Ash\r\n");
    ScriptedUi ui;
    EXPECT_FALSE(ImportNewLibraryFiles(home.scene, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("Module: ExportPOVLibrary"), std::string::npos);
    EXPECT_EQ(FilesIn(home.temp.path() / "Libraries"), (std::vector<std::string>{"trees.olf"}));
}

TEST(ImportNewLibraryFiles, BrokenFileIsStillRenamedSoStartUpEnds) {
    ProgramFolder home;
    // A Component line before Components makes the import fail. The file is still renamed, the
    // object read before the error stays in the library, and two messages are shown.
    WriteFileBytes(home.Library("bad.olf"), "Name = Kept\r\nComponent = early\r\n");
    ScriptedUi ui;
    EXPECT_FALSE(ImportNewLibraryFiles(home.scene, ui));
    EXPECT_EQ(FilesIn(home.temp.path() / "Libraries"), (std::vector<std::string>{"bad.ol_"}));
    EXPECT_EQ(home.scene.LibraryCount(), 1);
    EXPECT_EQ(ui.Messages().size(), 2u); // the import error, then the merge notice
}

TEST(ImportNewLibraryFiles, NoLibrariesFolderDoesNothing) {
    // Without a Libraries folder, the call returns true, shows nothing and writes no master file.
    TempFolder temp;
    SceneState scene;
    scene.ProgramFolder = temp.path().string();
    ScriptedUi ui;
    EXPECT_TRUE(ImportNewLibraryFiles(scene, ui));
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_FALSE(fs::exists(temp.path() / "library.olf"));
}

} // namespace
} // namespace arbolith
