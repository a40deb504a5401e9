// The library editor's "Import 3D Model...": a model file becomes a library object with levels
// of detail, written by the model importer into the Objects folder.
#include "ui/frmLibrary.h"

#include "core/error_report.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "modelimport/model_import.h"
#include "modelimport/model_reader.h"
#include "ui/file_dialogs.h"

#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>

namespace arbolith {

namespace {

// "*.obj;*.fbx" as the dialogs' filter: models first, then every file.
std::string ModelFilter() {
    const std::string patterns = modelimport::ModelFilePatterns();
    // Uses the same description|pattern format as the library filter, with the models entry listed
    // before all files.
    return "3D Models (" + patterns + ")|" + patterns + "|All Files (*.*)|*.*";
}

} // namespace

bool frmLibrary::ImportModelFile(const std::string& path, const std::string& name, float height) {
    std::string group = "misc";
    const LibraryNodeKey key = ParseNodeKey(selection_);
    // A selected object or component gives its object's group. Otherwise a group node is used only
    // when FindLibraryGroup knows it, and anything else falls back to misc.
    if (const LibraryObject* object = SelectedObject()) {
        group = object->Group;
    } else if (key.kind == LibraryNodeKind::Group && FindLibraryGroup(selection_) != nullptr) {
        group = selection_;
    }
    modelimport::ImportOptions options;
    options.path = path;
    options.name = name;
    options.group = group;
    options.size.height = height;
    modelimport::ImportResult result;
    ErrorReport report;
    app_.ui.SetBusy(true);
    bool imported = modelimport::ImportModel(options, app_.scene.ObjectsFolder, result, report);
    app_.ui.SetBusy(false);
    // A model that refers to a file elsewhere is read only when the user allows that folder
    // (one more folder for this import).
    if (!imported && !result.outsidePath.empty()) {
        // The folder is the parent of the outside file: "/models/tex/bark.png" gives
        // "/models/tex".
        const std::string folder = std::filesystem::path(result.outsidePath).parent_path().string();
        if (app_.ui.Ask(report.description + "\r\rAllow the folder " + folder + " for this import?",
                        Buttons::YesNo, MessageIcon::Question, "Import 3D Model",
                        Answer::No) != Answer::Yes) {
            return false;
        }
        options.allowFolder = folder;
        app_.ui.SetBusy(true);
        // The second attempt reuses the same result and report, so if it fails too, for any
        // reason, its report is the one shown below.
        imported = modelimport::ImportModel(options, app_.scene.ObjectsFolder, result, report);
        app_.ui.SetBusy(false);
    }
    if (!imported) {
        ShowErrorReport(app_.ui, report);
        return false;
    }
    // Warnings do not stop the import; they are shown together after it succeeds, one per line.
    if (!result.warnings.empty()) {
        std::string text = "The model was imported, but:";
        for (const std::string& warning : result.warnings) text += "\r" + warning;
        app_.ui.Message(text, MessageIcon::Exclamation);
    }
    // Stores the pane before the file lists and the tree are rebuilt, so what was typed there
    // reaches the library first.
    StoreThisForm();
    app_.scene.Library.push_back(result.object);
    MarkChanged();
    SetFileBoxesList();
    CreateTree();
    // The new object was appended, so its 1-based index is the library count.
    QTreeWidgetItem* node = FindNode(ObjectNodeKey(app_.scene.LibraryCount()));
    if (node != nullptr) {
        SelectNode(node);
        POVTree->scrollToItem(node);
    }
    return true;
}

void frmLibrary::ImportModelClick() {
    const std::string path =
        app_.dialogs.OpenFile("Import 3D Model", ModelFilter(), app_.scene.ProgramFolder);
    if (path.empty()) return;
    // The file's stem, without folder or extension, is offered as the default name.
    const std::string name = app_.ui.Input("Name of the new library object:", "Import 3D Model",
                                           std::filesystem::path(path).stem().string());
    if (name.empty()) return;
    const std::string heightText =
        app_.ui.Input("Height of the object in terrain units (one unit is about 10 m).\r"
                      "0 keeps the model's own size, its units taken as metres.",
                      "Import 3D Model", "0");
    // An empty answer to any of the three prompts cancels the import.
    if (heightText.empty()) return;
    char* end = nullptr;
    const double height = std::strtod(heightText.c_str(), &end);
    // strtod accepts a leading number and ignores the rest: "2.5m" gives 2.5. Text with no number,
    // such as "abc", is rejected because end stays at the start, and so are negative heights.
    if (end == heightText.c_str() || height < 0) {
        app_.ui.Message("The height must be a number of terrain units, or 0.",
                        MessageIcon::Exclamation);
        return;
    }
    // The preview runs only after a successful import. It shows whatever ImportModelFile left
    // selected, which is the new object when its node was found.
    if (ImportModelFile(path, name, static_cast<float>(height))) RenderPreviewClick();
}

} // namespace arbolith
