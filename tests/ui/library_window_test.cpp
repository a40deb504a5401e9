/*
 * Drives the library editor window through its widgets, looked up by object name, against a
 * five-object scene library that the fixture builds, and checks both the widgets and the scene
 * data they write back. Tree nodes are addressed by key: a group name such as "rocks", "L<n>" for
 * the object at 1-based index n of scene.Library, and "L<n>C<m>" for that object's component m in
 * stored order. Many tests rely on one rule: a pane's edits reach the scene only when another node
 * is selected, a node is deleted or the window closes. IsSaved turns false on any edit, key press
 * or attempted change, while plain selection leaves it true. Messages, questions and file dialogs
 * go through the ui and dialogs objects, which the tests preload with answers and inspect
 * afterwards.
 */
#include "ui_fixture.h"

#include "core/working_folders.h"
#include "library/library_file.h"
#include "ui/frmImage.h"
#include "ui/frmLibrary.h"
#include "ui/frmPOVWorld.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

// Builds a component whose object and material names come from its name by prefixing "obj_" and
// "mat_", so "trunk" gives "obj_trunk" and "mat_trunk". The material file is always "<Blank>"; the
// object file defaults to it.
LibraryComponent Component(const std::string& name, const std::string& objFile = "<Blank>") {
    LibraryComponent component;
    component.Component = name;
    component.POVName = "obj_" + name;
    component.POVObjFile = objFile;
    component.POVMatName = "mat_" + name;
    component.POVMatFile = "<Blank>";
    return component;
}

// Builds an object with scale 1 and a bounding box of 2 on every axis, so it can be previewed; the
// preview test clears BBox to get the missing-box message. Translate, Rotate, BBoxO and
// Description keep their defaults, which is why the pane shows "0" for position.
LibraryObject Object(const std::string& name, const std::string& group,
                     std::vector<LibraryComponent> components) {
    LibraryObject object;
    object.Name = name;
    object.Group = group;
    object.Scale.X = object.Scale.Y = object.Scale.Z = 1;
    object.BBox.X = object.BBox.Y = object.BBox.Z = 2;
    object.Components = std::move(components);
    return object;
}

// Collects the column-0 texts of a node's direct children in tree order, so comparisons also check
// how the editor sorted them.
std::vector<std::string> ChildTexts(const QTreeWidgetItem* node) {
    std::vector<std::string> texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts.push_back(node->child(i)->text(0).toStdString());
    return texts;
}

class LibraryWindowTest : public UiFixture {
  protected:
    // The working folders are created before anything is written into them, and the library order
    // fixes the keys: L1 Oak, L2 birch, L3 Ash, L4 granite, L5 Totem. Names differ in case to test
    // sorting, and "custom" is a group the editor does not list.
    LibraryWindowTest() {
        CreateWorkingFolders(home.path().string());
        scene.Library = {
            Object("Oak", "trees", {Component("trunk"), Component("Leaves")}),
            Object("birch", "trees", {Component("whole")}),
            Object("Ash", "trees", {Component("whole")}),
            Object("granite", "rocks", {Component("whole")}),
            Object("Totem", "custom", {Component("whole")}),
        };
    }

    // Creates and shows the editor on first use only, so a test can change scene.Library, settings
    // or folder contents before the editor reads them.
    frmLibrary& Editor() {
        if (!editor_) {
            editor_ = std::make_unique<frmLibrary>(app, Main());
            editor_->show();
        }
        return *editor_;
    }
    // A failed ASSERT here returns from this helper only; the calling test carries on and later
    // checks fail instead.
    void Click(const std::string& key) {
        QTreeWidgetItem* node = Editor().FindNode(key);
        ASSERT_NE(node, nullptr) << key;
        Editor().SelectNode(node);
    }
    // Yields null when no node has the key, so a caller comparing the result can see a missing
    // node.
    QTreeWidgetItem* ParentOf(const std::string& key) {
        QTreeWidgetItem* node = Editor().FindNode(key);
        return node ? node->parent() : nullptr;
    }

  private:
    // As a member of the derived class, it is destroyed before the UiFixture base, so the editor
    // goes away while the application and main window still exist.
    std::unique_ptr<frmLibrary> editor_;
};

TEST_F(LibraryWindowTest, TreeListsTheGroupsInOrderAndTheirObjectsAlphabetically) {
    QTreeWidget* tree = Find<QTreeWidget>(Editor(), "POVTree");
    std::vector<std::string> groups;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        groups.push_back(tree->topLevelItem(i)->text(0).toStdString());
    }
    // An object of a group the editor does not know gets a node of its own after the ten.
    EXPECT_EQ(groups, (std::vector<std::string>{"Trees", "Shrubs", "Plants", "Aircraft", "Rocks",
                                                "Water Craft", "Vehicles", "Miscellaneous",
                                                "Buildings", "Animals", "custom"}));
    // The ten known groups come first in a fixed order that is neither alphabetical nor the order
    // of the library. Objects under a group are sorted ignoring case: "Ash" sorts before "birch"
    // and "Oak" last.
    EXPECT_EQ(ChildTexts(tree->topLevelItem(0)), (std::vector<std::string>{"Ash", "birch", "Oak"}));
    EXPECT_EQ(ChildTexts(Editor().FindNode("L1")), (std::vector<std::string>{"Leaves", "trunk"}));
    // The key follows the stored index rather than tree position: Leaves is Components[1] of Oak,
    // so it is L1C2 even though it is shown first.
    EXPECT_EQ(Editor().FindNode("L1C2")->text(0), "Leaves");
    // The category list is sorted and in upper case ("AIRCRAFT" first), unlike the tree's group
    // order.
    EXPECT_EQ(Find<QComboBox>(Editor(), "ObjectCategory")->itemText(0), "AIRCRAFT");
    EXPECT_TRUE(Find<QLabel>(Editor(), "GroupText")->isVisibleTo(&Editor()));
    // With nothing selected, both Delete and Export are disabled.
    EXPECT_FALSE(Find<QPushButton>(Editor(), "POVDelete")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(Editor(), "ExportButton")->isEnabled());
    EXPECT_EQ(Find<QComboBox>(Editor(), "prvGridSize")->currentText(), "no grid");
    EXPECT_EQ(Find<QComboBox>(Editor(), "prvView")->currentText(), "Perspective");
}

TEST_F(LibraryWindowTest, PanesFollowTheSelection) {
    frmLibrary& editor = Editor();
    Click("rocks");
    // A group's description text begins with a newline.
    EXPECT_EQ(Find<QLabel>(editor, "GroupText")->text(), "\nRocks and Boulders");
    EXPECT_EQ(Find<QPushButton>(editor, "POVAdd")->text(), "Add Object");
    EXPECT_FALSE(Find<QPushButton>(editor, "POVDelete")->isEnabled());
    Click("L1");
    EXPECT_FALSE(Find<QLabel>(editor, "GroupText")->isVisibleTo(&editor));
    EXPECT_TRUE(Find<QLineEdit>(editor, "oScaleX")->isVisibleTo(&editor));
    EXPECT_FALSE(Find<QLineEdit>(editor, "CompName")->isVisibleTo(&editor));
    EXPECT_EQ(Find<QPushButton>(editor, "POVAdd")->text(), "Add Component");
    EXPECT_TRUE(Find<QPushButton>(editor, "ExportButton")->isEnabled());
    Click("L1C2");
    EXPECT_TRUE(Find<QLineEdit>(editor, "CompName")->isVisibleTo(&editor));
    EXPECT_FALSE(Find<QLineEdit>(editor, "oScaleX")->isVisibleTo(&editor));
    EXPECT_TRUE(Find<QPushButton>(editor, "POVDelete")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(editor, "ExportButton")->isEnabled());
    // Clicking three nodes in turn, with nothing edited, still counts as saved.
    EXPECT_TRUE(editor.IsSaved());

    // The arrow keys move the selection like clicks (and, being keys, count as a change).
    Find<QTreeWidget>(editor, "POVTree")->expandAll();
    // Down from Leaves (L1C2, shown first under Oak) reaches trunk, which is L1C1 by stored index.
    Find<QTreeWidget>(editor, "POVTree")->setFocus();
    QTest::keyClick(Find<QTreeWidget>(editor, "POVTree"), Qt::Key_Down);
    EXPECT_EQ(editor.Selection(), "L1C1");
    EXPECT_EQ(Find<QLineEdit>(editor, "CompName")->text(), "trunk");
    EXPECT_FALSE(editor.IsSaved());
}

TEST_F(LibraryWindowTest, ObjectFieldsShowPlainNumbersAndAreStoredOnTheNextClick) {
    // Set before the editor is created so the pane is filled from these values.
    scene.Library[0].Scale.X = 0.5f;
    scene.Library[0].Rotate.Z = -0.25f;
    frmLibrary& editor = Editor();
    Click("L1");
    EXPECT_EQ(Find<QLabel>(editor, "oName")->text(), "Oak");
    EXPECT_EQ(Find<QComboBox>(editor, "ObjectCategory")->currentText(), "TREES");
    // Numbers drop the leading zero: 0.5 shows as ".5" and -0.25 as "-.25".
    EXPECT_EQ(Find<QLineEdit>(editor, "oScaleX")->text(), ".5");
    EXPECT_EQ(Find<QLineEdit>(editor, "oRotZ")->text(), "-.25");
    EXPECT_EQ(Find<QLineEdit>(editor, "oScaleY")->text(), "1");
    EXPECT_EQ(Find<QLineEdit>(editor, "oPosX")->text(), "0");
    // "12.5m" is expected to be stored as 12.5, its leading number, while the unreadable "x" below
    // is stored as 0.
    Find<QLineEdit>(editor, "oPosY")->setText("12.5m");
    Find<QPlainTextEdit>(editor, "oDescription")->setPlainText("An old oak");
    Find<QLineEdit>(editor, "BBoriginZ")->setText("x");
    // Selecting another node is what stores the object pane into scene.Library[0].
    Click("rocks");
    const LibraryObject& oak = scene.Library[0];
    EXPECT_FLOAT_EQ(oak.Translate.Y, 12.5f);
    EXPECT_FLOAT_EQ(oak.BBoxO.Z, 0.0f);
    EXPECT_EQ(oak.Description, "An old oak");
}

TEST_F(LibraryWindowTest, CategoryChangeMovesTheObjectOnTheNextClick) {
    frmLibrary& editor = Editor();
    Click("L1");
    Find<QComboBox>(editor, "ObjectCategory")->setCurrentText("ROCKS");
    // Choosing a category alone does not move the node yet.
    EXPECT_EQ(ParentOf("L1")->text(0), "Trees");
    // Selecting Ash stores Oak's pane, sets its group to "rocks" and moves its node, children
    // included, under Rocks.
    Click("L3");
    EXPECT_EQ(scene.Library[0].Group, "rocks");
    EXPECT_EQ(ParentOf("L1")->text(0), "Rocks");
    EXPECT_EQ(ChildTexts(Editor().FindNode("L1")), (std::vector<std::string>{"Leaves", "trunk"}));
    // An object of an unknown group keeps its group while its category shows nothing.
    Click("L5");
    // "custom" is not in the list, so no item is selected.
    EXPECT_EQ(Find<QComboBox>(editor, "ObjectCategory")->currentIndex(), -1);
    // Leaving Totem stores its pane; the blank category must not overwrite its group.
    Click("L1");
    EXPECT_EQ(scene.Library[4].Group, "custom");
}

TEST_F(LibraryWindowTest, AddObjectToAGroupAndAddComponentToAnObject) {
    frmLibrary& editor = Editor();
    Click("rocks");
    // Adding under a group creates an object with one "Blank" component; the object's name uses
    // the new library count, 6 here.
    Find<QPushButton>(editor, "POVAdd")->click();
    ASSERT_EQ(scene.LibraryCount(), 6);
    const LibraryObject& added = scene.Library[5];
    EXPECT_EQ(added.Name, "NewObject#6");
    EXPECT_EQ(added.Group, "rocks");
    EXPECT_FLOAT_EQ(added.Scale.Z, 1.0f);
    ASSERT_EQ(added.ComponentCount(), 1);
    EXPECT_EQ(added.Components[0].Component, "Blank");
    EXPECT_EQ(added.Components[0].POVName, "obj_blank");
    EXPECT_EQ(added.Components[0].POVObjFile, "<Blank>");
    EXPECT_EQ(added.Components[0].POVMatFile, "<Blank>");
    EXPECT_EQ(ParentOf("L6")->text(0), "Rocks");
    // The selection stays on the group rather than moving to the new object.
    EXPECT_EQ(editor.Selection(), "rocks");
    EXPECT_FALSE(editor.IsSaved());

    // Changed in the scene directly; the component added below takes its names from this current
    // object name.
    scene.Library[1].Name = "Birch";
    Click("L2C1");
    // With a component selected, Add appends a blank component to the owning object and names it
    // after that object: "obj_Birch_blank", and "matBirch_blank" with no underscore after "mat".
    Find<QPushButton>(editor, "POVAdd")->click();
    ASSERT_EQ(scene.Library[1].ComponentCount(), 2);
    const LibraryComponent& blank = scene.Library[1].Components[1];
    EXPECT_EQ(blank.Component, "Blank");
    EXPECT_EQ(blank.POVName, "obj_Birch_blank");
    EXPECT_EQ(blank.POVMatName, "matBirch_blank");
    EXPECT_EQ(ParentOf("L2C2"), editor.FindNode("L2"));
}

TEST_F(LibraryWindowTest, DeleteAsksAndRefusesTheLastComponent) {
    frmLibrary& editor = Editor();
    Click("L2C1");
    // Birch has only its "whole" component, so deletion is refused with a message and no question.
    Find<QPushButton>(editor, "POVDelete")->click();
    EXPECT_EQ(scene.Library[1].ComponentCount(), 1);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0],
              "You cannot delete this Component - An Object must contain at least one Component!");
    EXPECT_FALSE(editor.IsSaved()); // even a refused deletion counts as a change

    Click("L1C1");
    // Selecting another node or deleting stores the pane first, so the typed name survives the No
    // answer.
    Find<QLineEdit>(editor, "CompName")
        ->setText("bark"); // typed before Delete, kept when the answer is No
    ui.answers = {Answer::No};
    Find<QPushButton>(editor, "POVDelete")->click();
    EXPECT_EQ(scene.Library[0].ComponentCount(), 2);
    EXPECT_EQ(scene.Library[0].Components[0].Component, "bark");
    EXPECT_EQ(editor.Selection(), "L1C1");

    ui.answers = {Answer::Yes};
    Find<QPushButton>(editor, "POVDelete")->click();
    // Yes removes Components[0]; Leaves moves down to index 0 and the selection is cleared.
    ASSERT_EQ(scene.Library[0].ComponentCount(), 1);
    EXPECT_EQ(scene.Library[0].Components[0].Component, "Leaves");
    EXPECT_EQ(editor.Selection(), "");

    // Deleting object L3 (Ash) shifts later objects down: granite becomes L3 under Rocks and no L5
    // remains.
    Click("L3");
    ui.answers = {Answer::Yes};
    Find<QPushButton>(editor, "POVDelete")->click();
    ASSERT_EQ(scene.LibraryCount(), 4);
    EXPECT_EQ(scene.Library[2].Name, "granite");
    EXPECT_EQ(ParentOf("L3")->text(0), "Rocks");
    EXPECT_EQ(editor.FindNode("L5"), nullptr);
}

TEST_F(LibraryWindowTest, RenameRefusesAnotherObjectsNameAndAcceptsANewCase) {
    frmLibrary& editor = Editor();
    Click("L1");
    // ui.inputs supplies the text typed in the rename prompt.
    ui.inputs = {"granite"};
    Find<QPushButton>(editor, "ChangeName")->click();
    EXPECT_EQ(Find<QLabel>(editor, "oName")->text(), "Oak");
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], "!! This Object Name already exists in the Object Library !!");
    // A refused rename counts as no change.
    EXPECT_TRUE(editor.IsSaved());

    // Only the case differs from the object's own name, so the rename is accepted.
    ui.inputs = {"OAK"};
    Find<QPushButton>(editor, "ChangeName")->click();
    EXPECT_EQ(Find<QLabel>(editor, "oName")->text(), "OAK");
    // The new name reaches the scene and the tree only when the pane is stored on the next
    // selection.
    EXPECT_EQ(scene.Library[0].Name, "Oak"); // taken when the pane is stored
    EXPECT_FALSE(editor.IsSaved());
    Click("rocks");
    EXPECT_EQ(scene.Library[0].Name, "OAK");
    EXPECT_EQ(editor.FindNode("L1")->text(0), "OAK");
}

TEST_F(LibraryWindowTest, ComponentFilesThatAreGoneBecomeBlankAndNamesAreReadFromFiles) {
    // Lines end in CRLF. The object file holds a normal declaration, one behind "//", one without
    // "=" and one with a double space and no space before "=".
    WriteFileBytes(fs::path(scene.ObjectsFolder) / "oak.inc",
                   "#declare Oak_Trunk = union {\r\n// #declare Old = 1\r\n#declare Bad\r\n"
                   "#declare  Oak_Red=object{}\r\n");
    WriteFileBytes(fs::path(scene.MaterialsFolder) / "bark.inc",
                   "#declare mat_bark = texture{}\r\n");
    scene.Library[0].Components[0].POVObjFile = "oak.inc";
    scene.Library[0].Components[0].POVMaskName = "obj_trunk_red";
    scene.Library[0].Components[1].POVObjFile = "gone.inc";
    frmLibrary& editor = Editor();
    // The file lists are filled when the editor opens, with "<Blank>" first and then the files
    // found in the Objects and Materials folders.
    EXPECT_EQ(Find<QComboBox>(editor, "oCompObjFile")->itemText(0), "<Blank>");
    EXPECT_EQ(Find<QComboBox>(editor, "oCompObjFile")->itemText(1), "oak.inc");
    EXPECT_EQ(Find<QComboBox>(editor, "oCompMatFile")->itemText(1), "bark.inc");

    Click("L1C1"); // trunk, whose file (Components[0]) is there
    EXPECT_EQ(Find<QComboBox>(editor, "oCompObjFile")->currentText(), "oak.inc");
    // Reading the file fills both name lists with the same names. The commented "Old" is listed,
    // the "Bad" line without "=" is not, and the extra spaces around Oak_Red are tolerated.
    Find<QPushButton>(editor, "ReadObjectFile")->click();
    std::vector<std::string> names, masks;
    for (int i = 0; i < Find<QComboBox>(editor, "oCompObj")->count(); ++i)
        names.push_back(Find<QComboBox>(editor, "oCompObj")->itemText(i).toStdString());
    for (int i = 0; i < Find<QComboBox>(editor, "oCompMask")->count(); ++i)
        masks.push_back(Find<QComboBox>(editor, "oCompMask")->itemText(i).toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"Oak_Trunk", "Old", "Oak_Red"}));
    EXPECT_EQ(masks, names);
    // The lists are editable, so the stored names stay shown even though the file does not declare
    // them.
    EXPECT_EQ(Find<QComboBox>(editor, "oCompObj")->currentText(), "obj_trunk");
    EXPECT_EQ(Find<QComboBox>(editor, "oCompMask")->currentText(), "obj_trunk_red");
    EXPECT_TRUE(editor.IsSaved()); // filling the name lists is no change
    Find<QComboBox>(editor, "oCompMatFile")->setCurrentText("bark.inc");
    Find<QPushButton>(editor, "ReadMaterialFile")->click();
    EXPECT_EQ(Find<QComboBox>(editor, "oCompMat")->itemText(0), "mat_bark");
    EXPECT_EQ(Find<QComboBox>(editor, "oCompMat")->currentText(), "mat_trunk");

    // Selecting the component whose file no longer exists resets its object file to "<Blank>" both
    // in the pane and in the scene.
    Click("L1C2"); // Leaves, whose file is gone
    EXPECT_EQ(Find<QComboBox>(editor, "oCompObjFile")->currentText(), "<Blank>");
    EXPECT_EQ(scene.Library[0].Components[1].POVObjFile, "<Blank>");
    // The trunk's pane was stored with the material file chosen before.
    EXPECT_EQ(scene.Library[0].Components[0].POVMatFile, "bark.inc");
    // Reading "<Blank>" yields an empty list, and the stored name is kept as the edit text.
    Find<QPushButton>(editor, "ReadObjectFile")->click();
    EXPECT_EQ(Find<QComboBox>(editor, "oCompObj")->count(), 0);
    EXPECT_EQ(Find<QComboBox>(editor, "oCompObj")->currentText(), "obj_Leaves");
}

TEST_F(LibraryWindowTest, MaterialOptionsSwitchWhichListsCanBeUsed) {
    frmLibrary& editor = Editor();
    // Set before the first click so the component pane opens in own-materials mode.
    scene.Library[0].Components[0].UseOwnMaterials = kTrue;
    Click("L1C1");
    EXPECT_TRUE(Find<QRadioButton>(editor, "oCompUseOwnMaterials")->isChecked());
    // In own-materials mode the material name list and its read button are disabled and the mask
    // list is enabled; the normal mode reverses this.
    EXPECT_FALSE(Find<QComboBox>(editor, "oCompMat")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(editor, "ReadMaterialFile")->isEnabled());
    EXPECT_TRUE(Find<QComboBox>(editor, "oCompMask")->isEnabled());
    Find<QRadioButton>(editor, "UseNormalMaterials")->click();
    EXPECT_TRUE(Find<QComboBox>(editor, "oCompMat")->isEnabled());
    EXPECT_FALSE(Find<QComboBox>(editor, "oCompMask")->isEnabled());
    EXPECT_FALSE(editor.IsSaved());
    Click("rocks");
    // The radio choice reaches the scene only when the pane is stored on the next selection.
    EXPECT_FALSE(IsSet(scene.Library[0].Components[0].UseOwnMaterials));
}

TEST_F(LibraryWindowTest, ImportComponentsAddsOneNodePerDeclarationAndCountsAsAChange) {
    // Three declarations give three new components, so birch goes from one component to four.
    WriteFileBytes(fs::path(scene.ObjectsFolder) / "birch.inc",
                   "#declare Birch_Leaves = union { }\r\n#declare  Bark=texture{}\r\n"
                   "#declare Twig = 1\r\n");
    frmLibrary& editor = Editor();
    Click("L2C1");
    // The import reads the chosen object file and takes the material name from the material list's
    // edit text.
    Find<QComboBox>(editor, "oCompObjFile")->setCurrentText("birch.inc");
    Find<QComboBox>(editor, "oCompMat")->setEditText("mat_birch");
    ui.answers = {Answer::Yes};
    Find<QPushButton>(editor, "ImportComponents")->click();
    const LibraryObject& birch = scene.Library[1];
    ASSERT_EQ(birch.ComponentCount(), 4);
    // New components follow the existing one in file order. Their component name is the declared
    // name in lower case, and POVName keeps the declared case.
    EXPECT_EQ(birch.Components[1].Component, "birch_leaves");
    EXPECT_EQ(birch.Components[1].POVName, "Birch_Leaves");
    EXPECT_EQ(birch.Components[2].POVMatName, "mat_birch");
    EXPECT_FLOAT_EQ(birch.Components[3].POVMaxPixelSize, 10000.0f);
    // The tree sorts the imported components among the existing "whole".
    EXPECT_EQ(ChildTexts(editor.FindNode("L2")),
              (std::vector<std::string>{"bark", "birch_leaves", "twig", "whole"}));
    EXPECT_FALSE(editor.IsSaved());
}

TEST_F(LibraryWindowTest, ExportOneObjectThenImportItBack) {
    frmLibrary& editor = Editor();
    const std::string path = (home.path() / "Libraries" / "oak.olf").string();
    Click("L1");
    // dialogs.answers gives the path the save dialog returns.
    dialogs.answers = {path};
    Find<QPushButton>(editor, "ExportButton")->click();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    // The filter uses "|" between descriptions and patterns, and the dialog starts in the
    // Libraries folder with a trailing "/".
    EXPECT_EQ(dialogs.calls[0].filter, "Object Library Files (*.olf)|*.olf|All Files (*.*)|*.*");
    EXPECT_EQ(dialogs.calls[0].initialPath, (home.path() / "Libraries").string() + "/");
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], "Object Oak exported to file:\r" + path);
    // Exporting does not change the library, so the window stays saved.
    EXPECT_TRUE(editor.IsSaved());

    dialogs.answers = {path};
    Find<QPushButton>(editor, "ImportButton")->click();
    // Importing the exported file appends a copy equal in every compared field to Oak, and clears
    // the selection.
    ASSERT_EQ(scene.LibraryCount(), 6);
    EXPECT_EQ(scene.Library[5], scene.Library[0]);
    EXPECT_EQ(ChildTexts(Find<QTreeWidget>(editor, "POVTree")->topLevelItem(0)),
              (std::vector<std::string>{"Ash", "birch", "Oak", "Oak"}));
    EXPECT_EQ(editor.Selection(), "");
    EXPECT_FALSE(editor.IsSaved());

    // Cancel in the dialog changes nothing.
    Find<QPushButton>(editor, "ExportAllButton")->click();
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(LibraryWindowTest, ClosingAsksToSaveOnlyAfterAChange) {
    // Saving on close writes the library to this file in the home folder.
    const fs::path master = home.path() / "library.olf";
    {
        frmLibrary& editor = Editor();
        Click("L1");
        Click("rocks");
        // Moving before closing lets the check below see the window position stored in settings.
        editor.move(60, 40);
        editor.close();
        // Clicks alone are no change, so closing asks nothing and writes no library file.
        EXPECT_TRUE(ui.calls.empty() || ui.calls.back().kind != "ask");
        EXPECT_FALSE(fs::exists(master));
        EXPECT_EQ(settings.Get("Settings", "LibraryLeft", ""), "60");
    }
    // A second editor on the stack, separate from the fixture's closed one, opens with no changes
    // recorded.
    frmLibrary editor(app, Main());
    editor.show();
    QTreeWidgetItem* node = editor.FindNode("L4");
    editor.SelectNode(node);
    // Typed keys mark the window changed.
    QTest::keyClicks(Find<QPlainTextEdit>(editor, "oDescription"), "Grey");
    EXPECT_FALSE(editor.IsSaved());
    ui.answers = {Answer::Yes};
    editor.close();
    ASSERT_FALSE(ui.calls.empty());
    EXPECT_EQ(ui.calls.back().kind, "ask");
    EXPECT_EQ(ui.calls.back().text,
              "Do you want to permanently save changes made to the Object Library?\rIf you click "
              "No then the changes will lost when you exit Arbolith.");
    std::vector<LibraryObject> saved;
    // Reading the saved file back shows what was written; granite is index 3, the L4 selected
    // above.
    ASSERT_TRUE(ImportPOVLibrary(saved, master.string(), ui));
    ASSERT_EQ(saved.size(), 5u);
    EXPECT_EQ(saved[3].Description, "Grey"); // the shown pane was stored first
}

// Edits made without a key press (a choice in a list, a paste) are changes like typed ones:
// closing asks about them and stores the shown pane before saving.
TEST_F(LibraryWindowTest, EditsWithoutKeysAreAskedAboutAndStoredOnClosing) {
    // Written before any editor is created so "oak.inc" is in the object file list when the L1C1
    // case picks it.
    WriteFileBytes(fs::path(scene.ObjectsFolder) / "oak.inc", "#declare Oak = union {}\r\n");
    const fs::path master = home.path() / "library.olf";
    using Library = std::vector<LibraryObject>;
    struct Case {
        const char* key;
        std::function<void(frmLibrary&)> edit;
        std::function<std::string(const Library&)> stored;
        std::string expected;
    };
    // Each case selects a node, changes it without a key press and names the field whose stored
    // value proves the pane was saved.
    const Case cases[] = {
        {"L1",
         [](frmLibrary& e) {
             Find<QComboBox>(e, "ObjectCategory")
                 ->setCurrentIndex(Find<QComboBox>(e, "ObjectCategory")->findText("ROCKS"));
         },
         [](const Library& l) { return l[0].Group; }, "rocks"},
        {"L1C1",
         [](frmLibrary& e) {
             Find<QComboBox>(e, "oCompObjFile")
                 ->setCurrentIndex(Find<QComboBox>(e, "oCompObjFile")->findText("oak.inc"));
         },
         [](const Library& l) { return l[0].Components[0].POVObjFile; }, "oak.inc"},
        {"L1C2",
         [](frmLibrary& e) {
             QApplication::clipboard()->setText("needles");
             Find<QLineEdit>(e, "CompName")->selectAll();
             Find<QLineEdit>(e, "CompName")->paste();
         },
         [](const Library& l) { return l[0].Components[1].Component; }, "needles"},
    };
    for (const Case& c : cases) {
        // A fresh editor per case starts from the library saved by the previous case, which each
        // stored check still accepts.
        frmLibrary editor(app, Main());
        editor.show();
        editor.SelectNode(editor.FindNode(c.key));
        ASSERT_TRUE(editor.IsSaved()) << c.key;
        c.edit(editor);
        EXPECT_FALSE(editor.IsSaved()) << c.key;
        // Cleared so the last recorded call is this close's question.
        ui.calls.clear();
        ui.answers = {Answer::Yes};
        editor.close();
        ASSERT_FALSE(ui.calls.empty()) << c.key;
        EXPECT_EQ(ui.calls.back().kind, "ask") << c.key;
        Library saved;
        ASSERT_TRUE(ImportPOVLibrary(saved, master.string(), ui)) << c.key;
        ASSERT_EQ(saved.size(), 5u);
        EXPECT_EQ(c.stored(saved), c.expected) << c.key;
    }
}

// Nothing, a group, or an object (or one of its components) without a bounding box: the user is
// told what to do, and no script is written.
TEST_F(LibraryWindowTest, PreviewWithoutAnObjectOrABoxSaysWhatToDo) {
    // A sixth object, L6, with an empty bounding box; its only component is L6C1.
    scene.Library.push_back(Object("NewObject#6", "rocks", {Component("Blank")}));
    scene.Library.back().BBox = {};
    const std::string select = "Select an object in the tree to preview it.";
    const std::string box = "Give the object a bounding box before previewing it.\rEnter its size "
                            "in the \"Bounding Box Size:\" fields of the object.";
    const std::pair<const char*, std::string> cases[] = {
        {"", select}, {"rocks", select}, {"L6", box}, {"L6C1", box}};
    frmLibrary& editor = Editor();
    for (const auto& [key, message] : cases) {
        // The empty key skips Click, so the first preview runs with nothing selected.
        if (*key) Click(key);
        ui.calls.clear();
        Find<QPushButton>(editor, "RenderPreview")->click();
        ASSERT_EQ(ui.calls.size(), 1u) << key;
        EXPECT_EQ(ui.calls[0].kind, "message") << key;
        EXPECT_EQ(ui.calls[0].text, message) << key;
        EXPECT_EQ(ui.calls[0].icon, MessageIcon::Exclamation) << key;
    }
    // None of the four refusals leaves a preview script behind.
    EXPECT_FALSE(fs::exists(home.path() / "Scenes" / "ObjectPreview.pov"));
}

TEST_F(LibraryWindowTest, PreviewWritesTheScriptWithTheChosenOptions) {
    settings.Set("Options", "POV-Path", ""); // no POV-Ray: script and INI only, then a warning
    // The preview width setting is expected to appear in the INI file written next to the script.
    settings.Set("Options", "ObjectPreviewWidth", "320");
    frmLibrary& editor = Editor();
    Click("L4");
    Find<QComboBox>(editor, "prvGridSize")->setCurrentText("1m");
    // Red 255 becomes 1 in the script's 0-to-1 colour, as the background check below expects.
    editor.SetBackColour(Rgb(255, 0, 0));
    // The season shown in Landscape Settings, not yet stored, colours the preview.
    frmPOVWorld& world = *Main().POVWorld();
    // The main window shows Landscape Settings, so its season box is there to change.
    ASSERT_TRUE(world.isVisible());
    Find<QComboBox>(world, "SeasonBox")->setCurrentIndex(2);
    // Confirms the scene does not already hold the chosen season, so a season of 2 in the script
    // can only come from the unsaved box.
    ASSERT_NE(scene.Season, SeasonOfYear::Autumn);
    Find<QPushButton>(editor, "RenderPreview")->click();
    const std::string script =
        ReadFileBytes((home.path() / "Scenes" / "ObjectPreview.pov").string());
    EXPECT_NE(script.find("#declare Arbolith_Season = 2;"), std::string::npos);
    EXPECT_NE(script.find("  scale  .1\r\n"), std::string::npos);
    EXPECT_NE(script.find("background { color <  1,  0,  0 > }"), std::string::npos);
    const std::string ini = ReadFileBytes((home.path() / "Scenes" / "ObjectPreview.INI").string());
    EXPECT_NE(ini.find("320"), std::string::npos);
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back(),
              "Cannot find location of POV-Ray EXE file. Use Tools/Options to set correct path");
}

// "Generate Preview" ends with the picture on show, not only a "Done" in the Renders window.
TEST_F(LibraryWindowTest, AFinishedPreviewShowsItsPicture) {
    // The path points at a script in the test fixtures directory that produces a small picture.
    settings.Set("Options", "POV-Path", std::string(ARBOLITH_FIXTURES_DIR) + "/fake-povray");
    settings.Set("Options", "Sandbox", "0"); // the stand-in is a shell script
    const std::string image = (home.path() / "Scenes" / "ObjectPreview.tga").string();
    // Finds a visible image window under the main window that shows the preview's TGA path.
    const auto shown = [&]() -> const frmImage* {
        for (const frmImage* window : Main().findChildren<frmImage*>())
            if (window->ImagePath() == image && window->isVisible()) return window;
        return nullptr;
    };
    frmLibrary& editor = Editor();
    Click("L4");
    Find<QPushButton>(editor, "RenderPreview")->click();
    // The render runs asynchronously, so the test waits up to 20 seconds for the picture window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown() != nullptr; }, 20000));
    EXPECT_TRUE(shown()->HasImage());
    EXPECT_EQ(shown()->Image().size(), QSize(2, 2)); // what the stand-in rendered
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(LibraryWindowTest, MainWindowOpensTheEditorModallyAfterTheWarning) {
    bool opened = false;
    // Fires once the modal loop of the editor is running; closing it lets LibraryEditorCommand
    // return.
    QTimer::singleShot(0, [&opened] {
        if (auto* editor = qobject_cast<frmLibrary*>(QApplication::activeModalWidget())) {
            opened = editor->isModal();
            editor->close();
        }
    });
    // The first answer goes to the warning asked before the editor opens; Yes lets it open.
    ui.answers = {Answer::Yes};
    Main().LibraryEditorCommand();
    EXPECT_TRUE(opened);

    ui.answers = {Answer::No};
    // With No, no editor is opened, so no modal window remains.
    Main().LibraryEditorCommand();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace arbolith::testing

namespace arbolith::testing {
namespace {

// "Import 3D Model...": the model becomes an object of the selected group with its include in
// the Objects folder, is selected, and its preview script is written; Cancel at any question
// imports nothing; a bad model shows the importer's report.
TEST_F(LibraryWindowTest, ImportModelAddsTheObjectToTheSelectedGroupAndPreviewsIt) {
    // An empty path means only the preview script is written, and POV-Ray is not run.
    settings.Set("Options", "POV-Path", ""); // no POV-Ray: the preview script only
    const std::string model = (home.path() / "wedge.obj").string();
    // A four-vertex, four-face wedge that rises 6 units in Y.
    WriteFileBytes(model,
                   "v 0 0 0\nv 2 0 0\nv 1 0 2\nv 1 6 1\nf 1 2 3\nf 1 2 4\nf 2 3 4\nf 3 1 4\n");
    frmLibrary& editor = Editor();
    Click("rocks");

    const std::size_t before = scene.Library.size();
    // The first pass cancels at the name prompt and the second at the height prompt; neither adds
    // an object.
    for (const auto& inputs : std::vector<std::deque<std::string>>{{}, {"Wedge"}}) {
        dialogs.answers = {model};
        ui.inputs = inputs; // the name, then the height: running out is Cancel
        Find<QPushButton>(editor, "ImportModelButton")->click();
        EXPECT_EQ(scene.Library.size(), before);
    }
    // Cancelled imports count as no change.
    EXPECT_TRUE(editor.IsSaved());

    dialogs.answers = {model};
    // The height typed here sets the bounding box: 0.5 gives BBox.Z of about 0.5.
    ui.inputs = {"Wedge", "0.5"};
    Find<QPushButton>(editor, "ImportModelButton")->click();
    ASSERT_EQ(scene.Library.size(), before + 1);
    const LibraryObject& added = scene.Library.back();
    EXPECT_EQ(added.Name, "Wedge");
    EXPECT_EQ(added.Group, "rocks");
    EXPECT_NEAR(added.BBox.Z, 0.5f, 1e-5f);
    // With five objects before, the new object is L6, selected under Rocks.
    EXPECT_EQ(editor.Selection(), "L" + std::to_string(before + 1));
    EXPECT_EQ(editor.FindNode(editor.Selection())->parent(), editor.FindNode("rocks"));
    EXPECT_FALSE(editor.IsSaved());
    EXPECT_TRUE(fs::exists(home.path() / "Objects" / "wedge.inc"));
    const std::string script =
        ReadFileBytes((home.path() / "Scenes" / "ObjectPreview.pov").string());
    EXPECT_NE(script.find("wedge.inc"), std::string::npos);
    EXPECT_NE(script.find("obj_wedge_L1"), std::string::npos);

    // The same name again: the include exists, the report names the model file.
    dialogs.answers = {model};
    // Importing the same name again finds wedge.inc already present and adds nothing.
    ui.inputs = {"Wedge", "0.5"};
    // Cleared so the first message is this import's report.
    ui.calls.clear();
    Find<QPushButton>(editor, "ImportModelButton")->click();
    EXPECT_EQ(scene.Library.size(), before + 1);
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_NE(ui.Messages().front().find("wedge.inc already exists"), std::string::npos);
    EXPECT_NE(ui.Messages().front().find("File: " + model), std::string::npos);
}

// A model whose material library lies in another folder is imported only when the user allows
// that folder (No, the default, imports nothing).
TEST_F(LibraryWindowTest, ImportModelAsksBeforeReadingOutsideTheModelsFolder) {
    // The model refers to its material library through "../shared", outside the model's own
    // folder.
    settings.Set("Options", "POV-Path", "");
    fs::create_directories(home.path() / "models" / "shared");
    const std::string shared = (home.path() / "models" / "shared").string();
    WriteFileBytes(shared + "/stone.mtl", "newmtl Stone\nKd 0.5 0.5 0.5\n");
    fs::create_directories(home.path() / "models" / "wedge");
    const std::string model = (home.path() / "models" / "wedge" / "wedge.obj").string();
    WriteFileBytes(model, "mtllib ../shared/stone.mtl\nv 0 0 0\nv 2 0 0\nv 1 0 2\nv 1 6 1\n"
                          "usemtl Stone\nf 1 2 3\nf 1 2 4\nf 2 3 4\nf 3 1 4\n");
    frmLibrary& editor = Editor();
    Click("rocks");
    const std::size_t before = scene.Library.size();
    // No must import nothing and Yes must import the wedge; the import asks about the outside
    // folder in both passes.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        dialogs.answers = {model};
        ui.inputs = {"Wedge", "0.5"};
        ui.answers = {answer};
        // Cleared so the search below sees only this import's calls.
        ui.calls.clear();
        Find<QPushButton>(editor, "ImportModelButton")->click();
        const auto asked = std::find_if(ui.calls.begin(), ui.calls.end(),
                                        [](const auto& call) { return call.kind == "ask"; });
        ASSERT_NE(asked, ui.calls.end());
        EXPECT_NE(asked->text.find("The model refers to " + shared +
                                   "/stone.mtl outside the "
                                   "model's folder"),
                  std::string::npos)
            << asked->text;
        EXPECT_NE(asked->text.find("Allow the folder " + shared + " for this import?"),
                  std::string::npos);
        EXPECT_EQ(scene.Library.size(), before + (answer == Answer::Yes ? 1 : 0));
    }
    // The wedge include comes from the pass that was answered Yes.
    EXPECT_TRUE(fs::exists(home.path() / "Objects" / "wedge.inc"));
}

} // namespace
} // namespace arbolith::testing
