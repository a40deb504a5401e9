#include "core/dialog_folders.h"
#include "core/settings_store.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace arbolith {
namespace {

using testing::TempFolder;

TEST(DialogFolders, StartInTheLastChosenFolderElseTheProgramFoldersOwn) {
    TempFolder temp;
    const std::string program = temp.File("Arbolith");
    const std::string elsewhere = temp.File("Downloads");
    for (const char* folder : {"Arbolith/Scenes", "Arbolith/Terrains", "Downloads"}) {
        std::filesystem::create_directories(temp.File(folder));
    }
    MemorySettingsStore store;
    const struct {
        const char* kind;
        std::string expected;
    } fresh[] = {
        {"Scenes", program + "/Scenes"},
        {"Terrains", program + "/Terrains"},
        {"Textures", program}, // no such folder yet
    };
    for (const auto& c : fresh) {
        EXPECT_EQ(DialogStartFolder(store, program, c.kind), c.expected) << c.kind;
    }

    // A chosen file's folder is where that kind starts next time, and only that kind.
    RememberDialogFolder(store, "Terrains", elsewhere + "/alps.ter");
    RememberDialogFolder(store, "Scenes", ""); // cancelled
    EXPECT_EQ(DialogStartFolder(store, program, "Terrains"), elsewhere);
    EXPECT_EQ(DialogStartFolder(store, program, "Scenes"), program + "/Scenes");

    // A last folder that has gone since falls back to the program folder's own.
    std::filesystem::remove_all(elsewhere);
    EXPECT_EQ(DialogStartFolder(store, program, "Terrains"), program + "/Terrains");
}

} // namespace
} // namespace arbolith
