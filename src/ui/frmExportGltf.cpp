/*
 * A dialog that collects glTF export options and runs the export. Options() reads the controls
 * into GltfExportOptions, and ExportClick then places objects, prepares the chosen camera path's
 * frames and calls ExportGltf. DialogProgressUi sends the exporter's progress to the dialog's bar
 * and checks the Cancel button through a shared cancelled_ flag; any other interaction goes to the
 * program's own Ui. While exporting_ is set, Cancel sets that flag instead of closing the dialog,
 * and Export is disabled.
 */
#include "ui/frmExportGltf.h"

#include "animation/flight_paths.h"
#include "core/error_report.h"
#include "core/scene_state.h"
#include "placement/place_objects.h"
#include "placement/placement_report.h"
#include "ui/app_context.h"
#include "ui/file_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace arbolith {

namespace {

// Naming and construction happen in one expression; the same pointer is returned.
template <typename Widget> Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// The export's progress goes to the dialog's bar and its Cancel button; everything else to the
// program's own dialogs.
class DialogProgressUi : public Ui {
  public:
    // The dialog's bar and cancel flag are held by reference; this object lives only on
    // ExportClick's stack during ExportGltf.
    DialogProgressUi(Ui& base, QProgressBar& bar, const bool& cancelled)
        : base_(base), bar_(bar), cancelled_(cancelled) {}
    void ShowProgress(int percent, const std::string&, bool) override {
        bar_.setValue(percent);
        // The export runs on the GUI thread, so processing events here is what repaints the bar
        // and lets a Cancel click set the flag.
        QApplication::processEvents();
    }
    void HideProgress() override { bar_.setValue(bar_.maximum()); }
    bool CancelRequested() override { return cancelled_; }
    // The flag is reset by ExportClick before each export.
    void ClearCancel() override {}
    void Message(const std::string& text, MessageIcon icon, const std::string& title) override {
        base_.Message(text, icon, title);
    }
    Answer Ask(const std::string& text, Buttons buttons, MessageIcon icon, const std::string& title,
               Answer defaultAnswer) override {
        return base_.Ask(text, buttons, icon, title, defaultAnswer);
    }
    std::string Input(const std::string& prompt, const std::string& title,
                      const std::string& defaultText) override {
        return base_.Input(prompt, title, defaultText);
    }
    void Beep() override { base_.Beep(); }
    void SetBusy(bool busy) override { base_.SetBusy(busy); }

  private:
    Ui& base_;
    QProgressBar& bar_;
    const bool& cancelled_;
};

} // namespace

frmExportGltf::frmExportGltf(AppContext& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName("frmExportGltf");
    setWindowTitle("Export glTF");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* fileRow = new QHBoxLayout;
    txtFile = Named(new QLineEdit, "txtFile");
    txtFile->setMinimumWidth(320);
    cmdBrowse = Named(new QPushButton("Browse..."), "cmdBrowse");
    fileRow->addWidget(txtFile);
    fileRow->addWidget(cmdBrowse);
    form->addRow("File:", fileRow);

    lstLevel = Named(new QComboBox, "lstLevel");
    // The entry's index becomes options.Level: 0 for size on screen, 1 to 3 for a fixed level.
    lstLevel->addItems({"By size on screen (as rendered)", "1 (finest)", "2", "3 (coarsest)"});
    form->addRow("Level of detail:", lstLevel);

    lstInstancing = Named(new QComboBox, "lstInstancing");
    lstInstancing->addItems(
        {"GPU instancing (EXT_mesh_gpu_instancing)", "One node per copy (any reader)"});
    form->addRow("Copies:", lstInstancing);

    chkTerrain = Named(new QCheckBox("Terrain and water"), "chkTerrain");
    chkTerrain->setChecked(true);
    form->addRow("", chkTerrain);
    chkCulled = Named(new QCheckBox("Only the copies the camera sees"), "chkCulled");
    form->addRow("", chkCulled);

    auto* frameRow = new QHBoxLayout;
    lstCameraPath = Named(new QComboBox, "lstCameraPath");
    // Entry 0 is the still image, so flight path k sits at index k, and that index is passed as
    // CameraPathIndex. The frame box is enabled only when a path is chosen.
    lstCameraPath->addItem("(Still image)");
    for (const FlightPath& path : app_.scene.FlightPaths)
        lstCameraPath->addItem(QString::fromStdString(path.Name));
    txtFrame = Named(new QSpinBox, "txtFrame");
    txtFrame->setRange(1, 9999);
    txtFrame->setEnabled(false);
    frameRow->addWidget(lstCameraPath, 1);
    frameRow->addWidget(txtFrame);
    form->addRow("Camera:", frameRow);
    connect(lstCameraPath, &QComboBox::currentIndexChanged, this,
            [this](int index) { txtFrame->setEnabled(index > 0); });

    prgExport = Named(new QProgressBar, "prgExport");
    prgExport->setRange(0, 100);
    prgExport->setValue(0);
    layout->addWidget(prgExport);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdExport = Named(new QPushButton("Export"), "cmdExport");
    cmdExport->setDefault(true);
    cmdCancel = Named(new QPushButton("Cancel"), "cmdCancel");
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdBrowse, &QPushButton::clicked, this, [this] { BrowseClick(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] {
        // The dialog closes only after a successful export.
        if (ExportClick()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // During an export, Cancel only raises the flag that DialogProgressUi reports.
        if (exporting_) {
            cancelled_ = true;
        } else {
            reject();
        }
    });
}

void frmExportGltf::BrowseClick() {
    const std::string path = app_.dialogs.SaveFile(
        "Export glTF", "glTF Binary (*.glb)|*.glb|glTF with .bin (*.gltf)|*.gltf", "");
    if (!path.empty()) txtFile->setText(QString::fromStdString(path));
}

// Surrounding whitespace is dropped, so a name made only of blanks counts as empty.
std::string frmExportGltf::FileName() const { return txtFile->text().trimmed().toStdString(); }

GltfExportOptions frmExportGltf::Options() const {
    GltfExportOptions options;
    options.Level = lstLevel->currentIndex();
    options.Terrain = chkTerrain->isChecked();
    options.Instancing =
        lstInstancing->currentIndex() == 1 ? GltfInstancing::Nodes : GltfInstancing::Extension;
    options.Culled = chkCulled->isChecked();
    // The frame is set only when a camera path is chosen.
    if (lstCameraPath->currentIndex() > 0) {
        options.Frame = FrameInputs{txtFrame->value(), lstCameraPath->currentIndex()};
    }
    return options;
}

bool frmExportGltf::ExportClick() {
    // Returns false while an export is already under way.
    if (exporting_) return false;
    std::string path = FileName();
    // With no file name, the save dialog is offered; if that is cancelled too, nothing is
    // exported.
    if (path.empty()) {
        BrowseClick();
        path = FileName();
        if (path.empty()) return false;
    }
    if (beforeExport) beforeExport();
    SceneState& scene = app_.scene;
    const GltfExportOptions options = Options();
    // Objects are placed before every export, and the report is shown even when placement did not
    // finish; in that case the export stops.
    const PlacementResult placed = PlaceObjects(scene, app_.ui, imageMap ? imageMap() : nullptr);
    ReportPlacement(app_.ui, placed);
    if (!placed.Done()) return false;
    // For a camera path, the scene's frame count is set to that path's length and the flight paths
    // are computed first, which changes the scene itself.
    if (!options.Frame.IsStill()) {
        scene.AnimationFrameCount = GetFlightPathLength(scene, options.Frame.CameraPathIndex);
        CalcFlightPaths(scene);
    }
    // The flag is reset before DialogProgressUi starts reading it by reference.
    exporting_ = true;
    cancelled_ = false;
    cmdExport->setEnabled(false);
    DialogProgressUi progress(app_.ui, *prgExport, cancelled_);
    const GltfExportResult result = ExportGltf(scene, path, options, progress);
    exporting_ = false;
    cmdExport->setEnabled(true);
    // On failure the bar returns to 0, and an error report is shown only when the result carries
    // one.
    if (result.Status != RunStatus::Done) {
        prgExport->setValue(0);
        if (result.Error) ShowErrorReport(app_.ui, *result.Error);
        return false;
    }
    // Lines in the message are separated by '\r'. Objects with no mesh are listed by name below
    // the counts.
    std::string text = "Exported " + std::to_string(result.Copies) + " copies and " +
                       std::to_string(result.Meshes) + " meshes to\r" + path;
    if (!result.BoxObjects.empty()) {
        text += "\r\rWithout a mesh, exported as their bounding box:";
        for (const std::string& name : result.BoxObjects) text += "\r  " + name;
    }
    app_.ui.Message(text, MessageIcon::Information, "Export glTF");
    return true;
}

} // namespace arbolith
