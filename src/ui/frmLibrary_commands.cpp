// The library editor's commands: add, delete, rename, import, export, preview and closing.
#include "ui/frmLibrary.h"

#include "core/paths.h"
#include "core/scene_state.h"
#include "core/settings_store.h"
#include "core/ui.h"
#include "library/component_import.h"
#include "library/library_file.h"
#include "render/preview_script.h"
#include "ui/file_dialogs.h"
#include "ui/frmMain.h"
#include "ui/frmParameters.h"
#include "ui/frmRender.h"
#include "ui/preview_settings.h"
#include "ui/render_launcher.h"
#include "ui/scene_document.h"
#include "ui/window_placement.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace arbolith {

namespace {

// Description|pattern pairs separated by '|', used by the import dialog and both export dialogs.
constexpr const char* kLibraryFilter = "Object Library Files (*.olf)|*.olf|All Files (*.*)|*.*";

// A library object nothing has been said about yet: unit scale, one blank component.
LibraryObject NewObject(const std::string& name, const std::string& group) {
    LibraryObject object;
    object.Name = name;
    object.Group = group;
    // Scale starts at 1 on every axis. A value-initialized vector would otherwise hold whatever
    // LibraryObject's defaults are, which may scale the object to nothing.
    object.Scale.X = object.Scale.Y = object.Scale.Z = 1;
    LibraryComponent component;
    component.Component = "Blank";
    component.POVName = "obj_blank";
    component.POVObjFile = "<Blank>";
    component.POVMatName = "mat_blank";
    component.POVMatFile = "<Blank>";
    object.Components.push_back(component);
    return object;
}

} // namespace

// On a group key the new object goes into that group; on an object or component key a component is
// appended to that key's object. The change is marked in both cases.
void frmLibrary::POVAddClick() {
    const LibraryNodeKey key = ParseNodeKey(selection_);
    if (key.kind == LibraryNodeKind::Group) {
        AddObject();
    } else {
        AddComponent(key.object);
    }
    MarkChanged();
}

// Library indices are 1-based, so after push_back the new object's index equals the count. For
// example, with 12 objects the new one is 13, named "NewObject#13", with the node key "L13".
void frmLibrary::AddObject() {
    // With nothing selected the object goes to the miscellaneous group, so that it has a group
    // node to show under and a category to pick.
    const std::string group = selection_.empty() ? "misc" : selection_;
    std::vector<LibraryObject>& library = app_.scene.Library;
    library.push_back(NewObject("", group));
    const std::int32_t index = app_.scene.LibraryCount();
    library.back().Name = "NewObject#" + std::to_string(index);
    AddObjectNode(index);
    // The new node is only scrolled into view; the selection and the shown pane stay as they were.
    if (QTreeWidgetItem* node = FindNode(ObjectNodeKey(index))) POVTree->scrollToItem(node);
}

// The index is 1-based and checked only against the upper bound. The new component's number is the
// component count after push_back: a third component is found under ComponentNodeKey(object, 3).
void frmLibrary::AddComponent(std::int32_t objectIndex) {
    if (objectIndex > app_.scene.LibraryCount()) return;
    LibraryObject& object = Element(app_.scene.Library, objectIndex);
    LibraryComponent component;
    component.Component = "Blank";
    component.POVName = "obj_" + object.Name + "_blank";
    component.POVMatName = "mat" + object.Name + "_blank";
    component.POVObjFile = "<Blank>";
    component.POVMatFile = "<Blank>";
    object.Components.push_back(component);
    QTreeWidgetItem* objectNode = FindNode(ObjectNodeKey(objectIndex));
    // With no object node in the tree, the component is still added to the library but no node is
    // shown for it.
    if (!objectNode) return;
    AddComponentNode(objectNode, objectIndex, object.ComponentCount());
    if (QTreeWidgetItem* node = FindNode(ComponentNodeKey(objectIndex, object.ComponentCount()))) {
        POVTree->scrollToItem(node);
    }
}

void frmLibrary::POVDeleteClick() {
    const LibraryNodeKey key = ParseNodeKey(selection_);
    // Groups cannot be deleted, and object indices past the library's end are ignored.
    if (key.kind == LibraryNodeKind::Group || key.object > app_.scene.LibraryCount()) return;
    // The pane is shown again afterwards; what was typed into it is kept, not thrown away.
    StoreThisForm();
    // DelComponent and DelObject clear selection_ only when they actually remove something. The
    // lines after this rebuild the tree and reselect selection_ when it still names a node.
    if (key.kind == LibraryNodeKind::Component) {
        DelComponent(key.object, key.component);
    } else {
        DelObject(key.object);
    }
    MarkChanged();
    SetupThisForm();
    CreateTree();
    if (QTreeWidgetItem* node = FindNode(selection_)) POVTree->setCurrentItem(node);
    SetVisibleItems();
    SetButtons();
    // The group caption is refreshed only when the remaining selection is a group.
    if (ParseNodeKey(selection_).kind == LibraryNodeKind::Group) SetGroupBoxText();
}

void frmLibrary::DelComponent(std::int32_t objectIndex, std::int32_t component) {
    LibraryObject& object = Element(app_.scene.Library, objectIndex);
    // The count is checked before the index, so with one component the message shows whatever
    // component is chosen.
    if (object.ComponentCount() <= 1) {
        app_.ui.Message("You cannot delete this Component - An Object must contain at least one "
                        "Component!",
                        MessageIcon::Exclamation);
        return;
    }
    if (component > object.ComponentCount()) return;
    if (app_.ui.Ask("Are you sure you want to remove the selected Component from this Object?",
                    Buttons::YesNo, MessageIcon::Question, "Arbolith", Answer::No) != Answer::Yes) {
        return;
    }
    // Component numbers are 1-based: component 2 erases element 1.
    object.Components.erase(object.Components.begin() + (component - 1));
    selection_.clear();
}

void frmLibrary::DelObject(std::int32_t objectIndex) {
    if (app_.ui.Ask("Are you sure you want to remove the selected Object from the Library?",
                    Buttons::YesNo, MessageIcon::Question, "Arbolith", Answer::No) != Answer::Yes) {
        return;
    }
    std::vector<LibraryObject>& library = app_.scene.Library;
    // No bounds check happens here. POVDeleteClick has already rejected indices past the count,
    // and object 1 erases element 0.
    library.erase(library.begin() + (objectIndex - 1));
    selection_.clear();
}

void frmLibrary::ChangeNameClick() {
    const std::string shown = oName->text().toStdString();
    // The \r characters are the line breaks of the prompt. The current label text is offered as
    // the default answer.
    const std::string name = app_.ui.Input(
        "Enter the new name for this Object.\r\rIMPORTANT: If you change the name of an object "
        "then any Arbolith files which already include references to this object will not "
        "work correctly!\rIT IS NOT ADVISABLE TO CHANGE THE NAME OF ANY OF THE STANDARD "
        "ARBOLITH OBJECTS",
        "Change Object Name", shown);
    // An empty answer or the unchanged name does nothing. Because the unchanged name leaves here,
    // the duplicate check never matches the object against its own name.
    if (name.empty() || name == shown) return;
    for (const LibraryObject& object : app_.scene.Library) {
        // An exact, case-sensitive comparison against every library object's name.
        if (object.Name == name) {
            app_.ui.Message("!! This Object Name already exists in the Object Library !!",
                            MessageIcon::Exclamation);
            return;
        }
    }
    // Only the label changes here; the name reaches the library when the pane is stored.
    oName->setText(QString::fromStdString(name));
    MarkChanged();
}

void frmLibrary::ImportButtonClick() {
    // Pane edits are stored before the tree is rebuilt and the selection is cleared, so they are
    // not lost.
    StoreThisForm();
    const std::string path =
        app_.dialogs.OpenFile("Import Object Library", kLibraryFilter, app_.scene.ProgramFolder);
    if (path.empty()) return;
    ImportPOVLibrary(app_.scene.Library, path, app_.ui);
    MarkChanged();
    selection_.clear();
    CreateTree();
    SetVisibleItems();
    SetButtons();
}

void frmLibrary::ExportButtonClick() {
    const LibraryNodeKey key = ParseNodeKey(selection_);
    // Only an object node can be exported on its own; the dialog opens in the Libraries subfolder
    // of the program folder.
    if (key.kind != LibraryNodeKind::Object || key.object > app_.scene.LibraryCount()) return;
    const std::string path = app_.dialogs.SaveFile(
        "Export Object", kLibraryFilter, JoinPath(app_.scene.ProgramFolder, "Libraries") + "/");
    if (path.empty()) return;
    // The confirmation is shown only when the writer reports success; on failure the writer's own
    // reporting through app_.ui is all the user sees.
    if (!ExportPOVLibrary(app_.scene.Library, path, key.object, false, app_.ui)) return;
    app_.ui.Message("Object " + Element(app_.scene.Library, key.object).Name + " " +
                        "exported to file:\r" + path,
                    MessageIcon::Information);
}

void frmLibrary::ExportAllButtonClick() {
    const std::string path =
        app_.dialogs.SaveFile("Export All Objects", kLibraryFilter, app_.scene.ProgramFolder);
    if (path.empty()) return;
    // The busy state covers only the write of the whole library.
    app_.ui.SetBusy(true);
    const bool written = ExportPOVLibrary(app_.scene.Library, path, kWholeLibrary, false, app_.ui);
    app_.ui.SetBusy(false);
    if (!written) return;
    app_.ui.Message("All Objects exported to file:\r" + path, MessageIcon::Information);
}

void frmLibrary::ImportComponentsClick() {
    const LibraryNodeKey key = ParseNodeKey(selection_);
    // Works only on a component node. The texts are read with currentText(), so names typed into
    // the editable lists count as well as picked ones.
    if (key.kind != LibraryNodeKind::Component) return;
    LibraryObject* object = SelectedObject();
    if (!object) return;
    const ComponentImportChoice choice{
        app_.scene.ObjectsFolder, oCompObjFile->currentText().toStdString(),
        oCompMat->currentText().toStdString(), oCompMatFile->currentText().toStdString()};
    const int added = arbolith::ImportComponents(*object, choice, app_.ui);
    if (added == 0) return;
    // New components are a change like any other: without this, closing would not offer to
    // save them and they would be gone when the program ends.
    MarkChanged();
    QTreeWidgetItem* objectNode = FindNode(ObjectNodeKey(key.object));
    if (!objectNode) return;
    // Imported components are appended, so their numbers run from count - added + 1 to count. For
    // example, 2 components plus 3 imported gives nodes 3, 4 and 5.
    for (std::int32_t c = object->ComponentCount() - added + 1; c <= object->ComponentCount();
         ++c) {
        AddComponentNode(objectNode, key.object, c);
    }
}

PreviewOptions frmLibrary::Preview() const {
    // Starts from the stored preview options, so settings this window has no control for keep
    // their stored values. The bounding box choice is not part of these options and is passed
    // separately.
    PreviewOptions preview = StoredPreviewOptions(app_.settings);
    preview.View = prvView->currentText().toStdString();
    preview.GridValue = prvGridSize->currentData().toInt();
    preview.PixelSize = prvPixelSize->text().toStdString();
    preview.RedVersion = prvRed->isChecked();
    preview.Axes = prvAxes->isChecked();
    preview.BackColour = backColour_;
    return preview;
}

void frmLibrary::RenderPreviewClick() {
    // Stores the pane first, so the preview shows the values typed but not yet committed.
    StoreThisForm();
    // A group, nothing or an object without a box cannot be previewed; the user is told what to
    // do rather than shown the preview writer's error report.
    const LibraryObject* object = SelectedObject();
    if (!object) {
        app_.ui.Message("Select an object in the tree to preview it.", MessageIcon::Exclamation);
        return;
    }
    if (!HasPreviewBox(*object)) {
        app_.ui.Message("Give the object a bounding box before previewing it.\rEnter its size "
                        "in the \"Bounding Box Size:\" fields of the object.",
                        MessageIcon::Exclamation);
        return;
    }
    // POV-Ray shows the picture itself, so the editor stays open beside it; the Renders window
    // follows the run.
    RenderLauncher& launcher = *main_.Launcher();
    // The main window is told to expect a preview before the launch starts.
    main_.ExpectPreviewRender();
    RenderObjectPreview(app_.scene, ParseNodeKey(selection_).object, prvBBox->isChecked(),
                        main_.Render()->Options(), Preview(), app_.settings, launcher, app_.ui,
                        [this] { app_.document.CommitPendingEdits(); });
    launcher.ExpectImage({}, {});
}

void frmLibrary::SetBackColour(Colour colour) {
    backColour_ = colour;
    prvBackColour->setStyleSheet(QString("background-color: rgb(%1, %2, %3);")
                                     .arg(RedOf(colour))
                                     .arg(GreenOf(colour))
                                     .arg(BlueOf(colour)));
}

void frmLibrary::BackColourClick() {
    const QColor chosen = QColorDialog::getColor(
        QColor(RedOf(backColour_), GreenOf(backColour_), BlueOf(backColour_)), this, "Back");
    // getColor returns an invalid colour when the dialog is cancelled, which leaves the colour as
    // it was.
    if (chosen.isValid()) SetBackColour(Rgb(chosen.red(), chosen.green(), chosen.blue()));
}

// QDialog calls reject for Escape and for the window's close button, so both paths lead to the
// save question.
void frmLibrary::reject() {
    if (!isSaved_) {
        StoreThisForm();
        const Answer answer = app_.ui.Ask(
            "Do you want to permanently save changes made to the Object Library?\rIf you click "
            "No then the changes will lost when you exit Arbolith.",
            Buttons::YesNo, MessageIcon::Question);
        if (answer == Answer::Yes) {
            // Yes writes the whole library over library.olf in the program folder. No keeps the
            // edits only in memory, in the scene.
            ExportPOVLibrary(app_.scene.Library, JoinPath(app_.scene.ProgramFolder, "library.olf"),
                             kWholeLibrary, false, app_.ui);
        }
    }
    // The position is not stored while the window is minimized or hidden, so a minimized placement
    // is never restored.
    if (isVisible() && !isMinimized()) StorePosition(app_.settings, "Library", *this);
    QDialog::reject();
}

} // namespace arbolith
