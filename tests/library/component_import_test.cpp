/*
 * Checks ImportComponents, which reads the declarations in an object .INC file and, once the user
 * agrees, appends one LibraryComponent for each of them to a LibraryObject. Fixture builds a
 * temporary folder holding the include file, an object that already has one component, and an
 * import choice that names the file and a material. ScriptedUi supplies the scripted answers and
 * records every prompt and message, so each test can check both the object and what the user was
 * shown.
 */
#include "library/component_import.h"
#include "library/library_file.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

struct Fixture {
    TempFolder temp;
    LibraryObject object;
    ComponentImportChoice choice;
    Fixture() {
        // The file yields three declarations. The commented-out Tree_Old line still counts, and
        // "#declare Tree_Nothing" has no "=" so it declares nothing.
        testing::WriteFileBytes(temp.File("tree.inc"),
                                "#declare Tree_Leaves = union {}\r\n"
                                "#declare Tree_Trunk = cone {}\r\n"
                                "// #declare Tree_Old = 1\r\n#declare Tree_Nothing\r\n");
        // The existing component shows that the import appends to the object rather than replacing
        // its components.
        object.Components.push_back(LibraryComponent{});
        object.Components[0].Component = "Existing";
        choice.ObjectsFolder = temp.path().string();
        choice.POVObjFile = "tree.inc";
        choice.POVMatName = "mat_bark";
        choice.POVMatFile = "woods.inc";
    }
};

TEST(ImportComponents, AppendsOneComponentPerDeclaration) {
    Fixture f;
    ScriptedUi ui;
    ui.answers = {Answer::Yes};
    EXPECT_EQ(ImportComponents(f.object, f.choice, ui), 3);
    ASSERT_EQ(f.object.ComponentCount(), 4);
    EXPECT_EQ(f.object.Components[0].Component, "Existing");
    const std::vector<std::string> names = {"Tree_Leaves", "Tree_Trunk", "Tree_Old"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const LibraryComponent& c = f.object.Components[i + 1];
        std::string lower = names[i];
        // Each new component name is its POV name in lower case, so "Tree_Leaves" becomes
        // "tree_leaves", while POVName keeps the case from the file.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(c.Component, lower);
        EXPECT_EQ(c.POVName, names[i]);
        EXPECT_EQ(c.POVObjFile, "tree.inc");
        EXPECT_EQ(c.POVMatName, "mat_bark");
        EXPECT_EQ(c.POVMatFile, "woods.inc");
        // Imported components get a pixel-size range of 0 to 10000, no own materials and no mask;
        // the material comes from the choice.
        EXPECT_EQ(c.POVMinPixelSize, 0.0f);
        EXPECT_EQ(c.POVMaxPixelSize, 10000.0f);
        EXPECT_EQ(c.UseOwnMaterials, kFalse);
        EXPECT_EQ(c.POVMaskName, "");
    }
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].kind, "ask");
    // Only the first 72 characters of the confirmation prompt are compared.
    EXPECT_EQ(ui.calls[0].text.substr(0, 72),
              "Arbolith will examine the selected Object .INC file and pick out all POV");
}

TEST(ImportComponents, NoAnswerChangesNothing) {
    Fixture f;
    ScriptedUi ui;
    // Declining returns 0 and leaves the object with only its original component.
    ui.answers = {Answer::No};
    EXPECT_EQ(ImportComponents(f.object, f.choice, ui), 0);
    EXPECT_EQ(f.object.ComponentCount(), 1);
}

TEST(ImportComponents, BlankOrMissingFileIsReportedWithItsNumber) {
    // A "<Blank>" name, a file that is not there and an empty name each give one message that
    // carries "\rNumber: ", and nothing is added.
    for (const std::string file : {"<Blank>", "missing.inc", ""}) {
        Fixture f;
        f.choice.POVObjFile = file;
        ScriptedUi ui;
        EXPECT_EQ(ImportComponents(f.object, f.choice, ui), 0) << file;
        ASSERT_EQ(ui.Messages().size(), 1u) << file;
        EXPECT_NE(ui.Messages()[0].find("\rNumber: "), std::string::npos) << file;
        EXPECT_EQ(f.object.ComponentCount(), 1) << file;
    }
}

TEST(ImportComponents, StopsAtTheComponentLimitTheLibraryFileAccepts) {
    Fixture f;
    // This leaves room for one more component, so only the first of the three declarations fits.
    // The import returns 1 and reports the overflow once.
    f.object.Components.resize(static_cast<std::size_t>(kMaxComponentCount) - 1);
    ScriptedUi ui;
    EXPECT_EQ(ImportComponents(f.object, f.choice, ui), 1);
    EXPECT_EQ(f.object.ComponentCount(), kMaxComponentCount);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("Too many components"), std::string::npos);
}

} // namespace
} // namespace arbolith
