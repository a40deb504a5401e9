/*
 * Checks how declared names are found in POV-Ray include text. DeclaredName reads one line, and
 * FillInDeclaredItems appends a file's names to one, two or three lists. ReadDeclaredNames is run
 * on sample files under the fixtures folder and on the include files installed with POV-Ray 3.7.
 */
#include "library/declared_items.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace arbolith {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

TEST(DeclaredName, FindsTheTextBetweenDeclareAndEquals) {
    // The name is the text between a lower-case "#declare" followed by a space and the first "=",
    // with the blanks around it trimmed. So "#declare  Bark=texture" gives "Bark", and "#declare
    // Trunk // = later" gives "Trunk //". Comments are not skipped. "#declare = 5;" gives an empty
    // name, while a line with no "=" gives nullopt.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"#declare Birch_Leaves = union { sphere { 0, 1 } }", "Birch_Leaves"},
        {"#declare  Bark=texture{ pigment { rgb 1 } }", "Bark"},
        {"// #declare Old = 1;", "Old"},           // comments are not understood
        {"\t#declare Tabbed = 2;", "Tabbed"},      // leading tab before the keyword is fine
        {"#declare A = 1; #declare B = 2;", "A"},  // only the first on a line
        {"#declare Trunk", std::nullopt},          // no "=": nothing declared
        {"#declare Trunk // = later", "Trunk //"}, // "=" in a trailing comment still ends it
        {"#DECLARE Loud = 1;", std::nullopt},      // only lower case is seen
        {"#declare\tTab = 1;", std::nullopt},      // a tab after the keyword is not seen
        {"#local Hidden = 1;", std::nullopt},
        {"#declare = 5;", ""},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(DeclaredName(line), expected) << line;
    }
}

TEST(FillInDeclaredItems, AddsNamesToOneTwoOrThreeListsWithoutClearing) {
    TempFolder temp;
    const std::string path = temp.File("tree.inc");
    // The line ends mix CRLF and LF, and the middle line declares nothing, so exactly three names
    // are expected.
    testing::WriteFileBytes(path, "#declare Leaves = union {}\r\n// no declaration\r\n"
                                  "#declare Trunk = cone {}\n#declare Trunk_Red = cone {}\r\n");
    const std::vector<std::string> names = {"Leaves", "Trunk", "Trunk_Red"};
    // Mode 0 fills only list1, mode 1 also fills list2, and mode 2 also fills list3. The "kept"
    // entry shows that names are appended and no list is cleared.
    for (int mode = 0; mode <= 2; ++mode) {
        std::vector<std::string> list1 = {"kept"}, list2, list3;
        ScriptedUi ui;
        ASSERT_TRUE(FillInDeclaredItems(list1, path, mode, &list2, &list3, ui));
        EXPECT_EQ(list1, (std::vector<std::string>{"kept", "Leaves", "Trunk", "Trunk_Red"}));
        EXPECT_EQ(list2, mode > 0 ? names : std::vector<std::string>{}) << mode;
        EXPECT_EQ(list3, mode > 1 ? names : std::vector<std::string>{}) << mode;
        EXPECT_TRUE(ui.calls.empty());
    }
}

TEST(FillInDeclaredItems, MissingFileAddsNothingAndUnreadableFileIsReported) {
    TempFolder temp;
    std::vector<std::string> list;
    ScriptedUi ui;
    // A file that does not exist is not an error: the call returns true, adds nothing and shows
    // nothing.
    EXPECT_TRUE(FillInDeclaredItems(list, temp.File("none.inc"), 0, nullptr, nullptr, ui));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(ui.calls.empty());

    // A folder with an .inc name exists but cannot be read as a file. The call returns false and
    // shows one message naming the error number and the module, with no "File: " line.
    std::filesystem::create_directory(temp.File("folder.inc"));
    EXPECT_FALSE(FillInDeclaredItems(list, temp.File("folder.inc"), 0, nullptr, nullptr, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("\rError Number: "), std::string::npos);
    EXPECT_NE(ui.Messages()[0].find("\rModule: FillInDeclaredItems"), std::string::npos);
    EXPECT_EQ(ui.Messages()[0].find("File: "), std::string::npos);
}

// The existence check makes a missing sample or installed file fail the test, instead of passing
// with an empty name list.
std::vector<std::string> NamesOf(const std::string& path) {
    std::vector<std::string> names;
    int error = 0;
    EXPECT_TRUE(ReadDeclaredNames(path, names, error)) << path;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return names;
}

TEST(FillInDeclaredItems, ScansRealPovRayIncludeFiles) {
    const std::string samples = std::string(ARBOLITH_FIXTURES_DIR) + "/library-pov-inc/";
    EXPECT_EQ(NamesOf(samples + "FMunoz_Fruit.inc"),
              (std::vector<std::string>{"FMunoz_TodaLaPera", "FMunoz_TodaLaManzana",
                                        "FMunoz_TodoElMalacaton"}));
    // Indented, after #ifndef on the same line, and inside a loop: all listed, repeats too.
    EXPECT_EQ(NamesOf(samples + "FMunoz_Column.inc"),
              (std::vector<std::string>{"FMunoz_Column_Texture", "FMunoz_Column_height",
                                        "FMunoz_Column", "FMunoz_Count", "FMunoz_Count"}));

    // This needs POV-Ray 3.7's include files at this installed path.
    const auto colours = NamesOf("/usr/share/povray-3.7/include/colors.inc");
    ASSERT_GE(colours.size(), 100u);
    EXPECT_EQ(colours.front(), "Colors_Inc_Temp");
    EXPECT_NE(std::find(colours.begin(), colours.end(), "MediumForestGreen"), colours.end());
    // The copy under tests/fixtures and the installed file list the same names.
    EXPECT_EQ(NamesOf(samples + "colors.inc"), colours);

    const auto woods = NamesOf("/usr/share/povray-3.7/include/woods.inc");
    EXPECT_EQ(woods.front(), "Woods_Inc_Temp"); // written without blanks around "="
    EXPECT_NE(std::find(woods.begin(), woods.end(), "P_WoodGrain1A"), woods.end());
}

} // namespace
} // namespace arbolith
