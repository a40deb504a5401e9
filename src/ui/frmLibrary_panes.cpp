// The library editor's object and component panes: the library into the controls and back.
#include "ui/frmLibrary.h"

#include "core/number_text.h"
#include "core/paths.h"
#include "core/scene_state.h"
#include "library/declared_items.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <filesystem>

namespace arbolith {

namespace {

// The entry that stands for no file. It is sorted in among the file names. A component whose file
// has gone from its folder falls back to it, and the list loaders read no file while it is chosen.
constexpr const char* kBlank = "<Blank>";

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }
// For an editable list this is the edited text, so a typed name that is not among the entries is
// read as it stands.
std::string S(const QComboBox* list) { return list->currentText().toStdString(); }

void ShowNumber(QLineEdit* field, float value) { field->setText(Q(EditorNumberText(value))); }
// Whatever LeadingSingle makes of the text is stored. Nothing here rejects a field that does not
// hold a number.
float ReadNumber(const QLineEdit* field) { return LeadingSingle(S(field->text())); }

// Writes the three components into the three fields in the order X, Y, Z.
void ShowVector(const LockedVector& v, QLineEdit* x, QLineEdit* y, QLineEdit* z) {
    ShowNumber(x, v.X);
    ShowNumber(y, v.Y);
    ShowNumber(z, v.Z);
}

// Overwrites all three components from the fields, including ones the user did not touch.
void ReadVector(LockedVector& v, const QLineEdit* x, const QLineEdit* y, const QLineEdit* z) {
    v.X = ReadNumber(x);
    v.Y = ReadNumber(y);
    v.Z = ReadNumber(z);
}

// "<Blank>" and every "*.inc" of the folder, sorted.
void FillFileList(QComboBox* list, const std::string& folder) {
    // Only readable regular files that match "*.inc" are listed. The folder's own order is dropped
    // by the sort below.
    QStringList names =
        QDir(Q(folder)).entryList({"*.inc"}, QDir::Files | QDir::Readable, QDir::Name);
    // The blank entry is added before sorting, so it takes its sorted place. For example,
    // "Trees.inc" and "bushes.inc" become "<Blank>", "bushes.inc", "Trees.inc", because '<'
    // compares below letters.
    names << kBlank;
    names.sort(Qt::CaseInsensitive);
    // The list is cleared first, so calling this again never doubles the entries.
    list->clear();
    list->addItems(names);
}

// A file that is no longer in its folder is forgotten, so the library names only files there.
void ForgetMissingFile(std::string& file, const std::string& folder) {
    // The error_code overload makes a filesystem error count as a missing file instead of
    // throwing.
    std::error_code error;
    // The blank entry is never looked up on disk. An empty name is treated like a missing file and
    // also becomes the blank entry.
    if (file != kBlank && (file.empty() || !std::filesystem::is_regular_file(
                                               std::filesystem::path(folder) / file, error))) {
        file = kBlank;
    }
}

// Shows text in a drop-down list, adding it when the list does not hold it yet.
void ShowFile(QComboBox* list, const std::string& file) {
    // The search is for the exact text.
    int at = list->findText(Q(file));
    // A name the list does not hold is appended at the end, outside the sorted order, so it can
    // still be shown and chosen.
    if (at < 0) {
        list->addItem(Q(file));
        at = list->count() - 1;
    }
    list->setCurrentIndex(at);
}

void ShowNames(QComboBox* list, const std::vector<std::string>& names) {
    // Appends without clearing; the callers clear the list first.
    for (const std::string& name : names) list->addItem(Q(name));
}

} // namespace

// Returns null for a group node or an object number above LibraryCount(). The object part of the
// key also names the object for a component node.
LibraryObject* frmLibrary::SelectedObject() {
    const LibraryNodeKey key = ParseNodeKey(selection_);
    if (key.kind == LibraryNodeKind::Group || key.object > app_.scene.LibraryCount()) {
        return nullptr;
    }
    return &Element(app_.scene.Library, key.object);
}

// Both lists are rebuilt from the folders as they are now, so files added or removed since the
// last call appear or vanish.
void frmLibrary::SetFileBoxesList() {
    const Filling filling(*this);
    FillFileList(oCompObjFile, app_.scene.ObjectsFolder);
    FillFileList(oCompMatFile, app_.scene.MaterialsFolder);
}

// For a group node there is no object, so nothing is shown. For an object node only the object
// pane's fields are filled; for a component node only the component pane's fields are.
void frmLibrary::SetupThisForm() {
    const Filling filling(*this);
    const LibraryNodeKey key = ParseNodeKey(selection_);
    LibraryObject* object = SelectedObject();
    if (!object) return;
    if (key.kind == LibraryNodeKind::Object) {
        oName->setText(Q(object->Name));
        // The group is matched in upper case. A group the list does not hold gives index -1, which
        // leaves no category shown; StoreThisForm then keeps the group as it was.
        ObjectCategory->setCurrentIndex(ObjectCategory->findText(Q(object->Group).toUpper()));
        oDescription->setPlainText(Q(object->Description));
        ShowVector(object->Scale, oScaleX, oScaleY, oScaleZ);
        ShowVector(object->Rotate, oRotX, oRotY, oRotZ);
        ShowVector(object->Translate, oPosX, oPosY, oPosZ);
        ShowVector(object->BBox, oSizeX, oSizeY, oSizeZ);
        ShowVector(object->BBoxO, BBoriginX, BBoriginY, BBoriginZ);
        return;
    }
    // A component number above ComponentCount() leaves the component fields as they were.
    if (key.component > object->ComponentCount()) return;
    LibraryComponent& component = Element(object->Components, key.component);
    CompName->setText(Q(component.Component));
    oCompObj->setEditText(Q(component.POVName));
    oCompMat->setEditText(Q(component.POVMatName));
    oCompMask->setEditText(Q(component.POVMaskName));
    // The two radio buttons are always set opposite each other.
    const bool own = IsSet(component.UseOwnMaterials);
    oCompUseOwnMaterials->setChecked(own);
    UseNormalMaterials->setChecked(!own);
    // Called after the radio buttons are set, so the material controls are enabled to match the
    // component's setting.
    UpdateMaterialEnabling();
    // This changes the component in the library itself, not only what is displayed. A file deleted
    // from the folder is stored as the blank entry as soon as the component is shown.
    ForgetMissingFile(component.POVObjFile, app_.scene.ObjectsFolder);
    ForgetMissingFile(component.POVMatFile, app_.scene.MaterialsFolder);
    // Shown after the forgetting above, so a missing file appears as the blank entry.
    ShowFile(oCompObjFile, component.POVObjFile);
    ShowFile(oCompMatFile, component.POVMatFile);
    ShowNumber(oCompMax, component.POVMaxPixelSize);
    ShowNumber(oCompMin, component.POVMinPixelSize);
}

// The opposite of SetupThisForm: the fields are written back into the node that selection_ names.
void frmLibrary::StoreThisForm() {
    const LibraryNodeKey key = ParseNodeKey(selection_);
    LibraryObject* object = SelectedObject();
    if (!object) return;
    // The node is looked up before anything changes, because a new group below deletes and
    // rebuilds it.
    QTreeWidgetItem* node = FindNode(selection_);
    if (key.kind == LibraryNodeKind::Object) {
        // The tree text is rewritten only when the name really changed.
        if (S(oName->text()) != object->Name) {
            object->Name = S(oName->text());
            if (node) node->setText(0, oName->text());
        }
        object->Description = S(oDescription->toPlainText());
        ReadVector(object->Scale, oScaleX, oScaleY, oScaleZ);
        ReadVector(object->Rotate, oRotX, oRotY, oRotZ);
        ReadVector(object->Translate, oPosX, oPosY, oPosZ);
        ReadVector(object->BBox, oSizeX, oSizeY, oSizeZ);
        ReadVector(object->BBoxO, BBoriginX, BBoriginY, BBoriginZ);
        // No category shown (a group the list does not hold) leaves the group as it was.
        const QString category = ObjectCategory->currentText();
        if (!category.isEmpty() && category != Q(object->Group).toUpper()) {
            object->Group = S(category.toLower());
            // Deleting the node also deletes its component nodes. AddObjectNode then rebuilds the
            // object and its components under the node of the new group.
            delete node;
            AddObjectNode(key.object);
        }
        return;
    }
    if (key.component > object->ComponentCount()) return;
    LibraryComponent& component = Element(object->Components, key.component);
    if (S(CompName->text()) != component.Component) {
        component.Component = S(CompName->text());
        if (node) node->setText(0, CompName->text());
    }
    // The drop-down lists are read through their current text, so names typed in are stored even
    // when the file does not declare them.
    component.POVName = S(oCompObj);
    component.POVObjFile = S(oCompObjFile);
    component.POVMaskName = S(oCompMask);
    component.UseOwnMaterials = ToFlag(oCompUseOwnMaterials->isChecked());
    component.POVMatName = S(oCompMat);
    component.POVMatFile = S(oCompMatFile);
    // The pixel sizes pass through ReadNumber, so text that is not a number is stored as whatever
    // LeadingSingle gives.
    component.POVMaxPixelSize = ReadNumber(oCompMax);
    component.POVMinPixelSize = ReadNumber(oCompMin);
}

// Reloads the object and mask lists from the declarations of the chosen object file. The typed
// object and mask names survive the reload.
void frmLibrary::SetObjectsList() {
    const Filling filling(*this);
    // Clearing an editable list clears its text as well; the mask name is kept like the object
    // name, so reading the file never loses what the component holds.
    const QString shown = oCompObj->currentText();
    const QString mask = oCompMask->currentText();
    oCompObj->clear();
    oCompMask->clear();
    const std::string file = S(oCompObjFile);
    if (file != kBlank) {
        std::vector<std::string> names, masks;
        // The object file is found under the scene's objects folder. Its declared names fill the
        // object list and its mask names fill the mask list.
        FillInDeclaredItems(names, JoinPath(app_.scene.ObjectsFolder, file), 1, &masks, nullptr,
                            app_.ui);
        ShowNames(oCompObj, names);
        ShowNames(oCompMask, masks);
    }
    oCompObj->setEditText(shown);
    oCompMask->setEditText(mask);
}

// Reloads the material list from the chosen material file, keeping the typed material name just as
// SetObjectsList keeps the object name.
void frmLibrary::SetMaterialsList() {
    const Filling filling(*this);
    const QString shown = oCompMat->currentText();
    oCompMat->clear();
    const std::string file = S(oCompMatFile);
    if (file != kBlank) {
        std::vector<std::string> names;
        // The material file is found under the scene's materials folder, and only its declared
        // names are gathered.
        FillInDeclaredItems(names, JoinPath(app_.scene.MaterialsFolder, file), 0, nullptr, nullptr,
                            app_.ui);
        ShowNames(oCompMat, names);
    }
    oCompMat->setEditText(shown);
}

} // namespace arbolith
