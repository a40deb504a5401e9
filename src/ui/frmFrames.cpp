/*
 * Lists the animation frames of a chosen camera flight path and drives their preview and
 * rendering. Picking a path lists its frames through FrameLines and recomputes FPS, frame count
 * and total time with GetFPS. The frame selection feeds the "every nth" selector, the timed
 * preview, the render and the double-click camera move. The preview keeps its state in
 * previewPath_, previewFrames_ (the frames still to show, next one at the back), shownFrames_ and
 * the timer. CheckPreviewPath stops the preview when the scene's camera path no longer matches by
 * name or lacks samples. A replaced scene is shown afresh, and flight-path changes recheck a
 * running preview and refill the path list.
 */
#include "ui/frmFrames.h"

#include "animation/animation_frames.h"
#include "animation/flight_paths.h"
#include "animation/render_frames.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "farm/farm_options.h"
#include "terrain/elevation.h"
#include "ui/farm_watcher.h"
#include "ui/frmMain.h"
#include "ui/frmPreview.h"
#include "ui/frmPreviewDX.h"
#include "ui/frmRender.h"
#include "ui/frmTerrain.h"
#include "ui/named_controls.h"
#include "ui/scene_document.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace arbolith {

namespace {

// Makes a named, fixed-width line edit. FrameCount and TotalTime are made read-only because GetFPS
// writes them.
QLineEdit* Field(QWidget* parent, const char* name, const char* text, int width, bool readOnly) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setFixedWidth(width);
    field->setReadOnly(readOnly);
    return field;
}

// The grey of the ground marks that PreviewFrame draws under the trail points.
constexpr Colour kShadowGrey = Rgb(96, 96, 96);

// The path's sample of the frame, or none when the path or its samples do not reach it.
const TrajectoryPoint* FramePoint(const SceneState& scene, std::int32_t path, std::int32_t frame) {
    // Path and frame are 1-based: a path with 100 samples gives a point for frames 1 to 100, and
    // none for 0 or 101.
    if (path < 1 || path > scene.FlightPathCount() || frame < 1) return nullptr;
    const FlightPath& flightPath = Element(scene.FlightPaths, path);
    if (frame > static_cast<std::int32_t>(flightPath.FramePoints.size())) return nullptr;
    return &Element(flightPath.FramePoints, frame);
}

} // namespace

// The timer is a child of the window; its timeouts step the preview.
frmFrames::frmFrames(AppContext& app, frmMain& main, QWidget* parent)
    : ToolWindow(app, "Frames", OnClose::Hide, parent), main_(main),
      previewTimer_(new QTimer(this)) {
    setObjectName("frmFrames");
    setWindowTitle("Generate Animation");
    BuildControls();
    FillCameraPaths();
    connect(previewTimer_, &QTimer::timeout, this, [this] { NextPreviewFrame(); });
    connect(&app_.document, &SceneDocument::sceneReplaced, this, [this] { ShowScene(); });
    // Only flight-path changes concern this window: a running preview is checked first, then the
    // path names are refilled.
    connect(&app_.document, &SceneDocument::partChanged, this, [this](ScenePart part) {
        if (part != ScenePart::FlightPaths) return;
        if (PreviewRunning()) CheckPreviewPath();
        FillCameraPaths();
    });
}

void frmFrames::ShowScene() {
    // The frames of the previous scene's camera path go; a path of the same name in this scene
    // stays chosen, with its own frames.
    // A preview whose path this scene lacks stops with a word; otherwise it stops quietly.
    if (PreviewRunning() && CheckPreviewPath()) StopPreview();
    // Emptied first, so when the chosen name is not in this scene, CameraPathChosen returns early
    // and GetFPS counts zero frames.
    lstFrames->clear();
    FillCameraPaths();
    CameraPathChosen();
    GetFPS();
}

void frmFrames::BuildControls() {
    lstCameraPath = new QComboBox(this);
    lstCameraPath->setObjectName("lstCameraPath");
    lstCameraPath->setMinimumWidth(170);
    // 15 is the starting FPS, and SelectFrameNum's 5 is the starting step of "Select every nth
    // frame".
    FPS = Field(this, "FPS", "15", 50, false);
    FrameCount = Field(this, "FrameCount", "0", 50, true);
    TotalTime = Field(this, "TotalTime", "0", 110, true);
    lstFrames = new QListWidget(this);
    lstFrames->setObjectName("lstFrames");
    // Extended selection allows shift and control clicks; Selection reads the state row by row.
    lstFrames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstFrames->setMinimumHeight(220);
    SelectFrameNum = Field(this, "SelectFrameNum", "5", 40, false);
    SelectFrames = NamedButton(this, "SelectFrames", "Go");
    PreviewSelection = NamedButton(this, "PreviewSelection", "Preview Selected Frames");
    RenderSelection = NamedButton(this, "RenderSelection", "Render Selected Frame(s)");
    RenderAll = NamedButton(this, "RenderAll", "Render Whole Animation");
    lblPreviewFrame = new QLabel(this);
    lblPreviewFrame->setObjectName("lblPreviewFrame");

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Camera Flight Path:", this), 0, 0);
    layout->addWidget(lstCameraPath, 0, 1, 1, 2);
    layout->addWidget(new QLabel("Intended FPS:", this), 1, 0);
    layout->addWidget(FPS, 1, 1);
    layout->addWidget(new QLabel("Total Frames:", this), 2, 0);
    layout->addWidget(FrameCount, 2, 1);
    layout->addWidget(new QLabel("Animation Time:", this), 3, 0);
    layout->addWidget(TotalTime, 3, 1);
    layout->addWidget(new QLabel("seconds", this), 3, 2);
    layout->addWidget(lstFrames, 4, 0, 1, 3);
    auto* every = new QHBoxLayout;
    every->addWidget(new QLabel("Select every", this));
    every->addWidget(SelectFrameNum);
    every->addWidget(new QLabel("th frame", this));
    every->addWidget(SelectFrames);
    every->addStretch();
    layout->addLayout(every, 5, 0, 1, 3);
    layout->addWidget(PreviewSelection, 6, 0, 1, 3);
    layout->addWidget(lblPreviewFrame, 7, 0, 1, 3);
    layout->addWidget(RenderSelection, 8, 0, 1, 3);
    layout->addWidget(RenderAll, 9, 0, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(lstCameraPath, &QComboBox::activated, this, [this] { CameraPathChosen(); });
    connect(FPS, &QLineEdit::editingFinished, this, [this] { GetFPS(); });
    connect(SelectFrames, &QPushButton::clicked, this, [this] { SelectFramesClick(); });
    connect(PreviewSelection, &QPushButton::clicked, this, [this] { PreviewSelectionClick(); });
    connect(RenderSelection, &QPushButton::clicked, this, [this] { RenderSelectionClick(); });
    connect(RenderAll, &QPushButton::clicked, this, [this] { RenderAllClick(); });
    // Row 0 is frame 1.
    connect(lstFrames, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { FrameDoubleClicked(lstFrames->row(item) + 1); });
}

void frmFrames::FillCameraPaths() {
    // The chosen name is kept across the refill. findText gives -1 when the name is gone, which
    // leaves no path chosen. setCurrentIndex does not emit activated, so the frame list is not
    // rebuilt here.
    const QString shown = lstCameraPath->currentText();
    lstCameraPath->clear();
    for (const FlightPath& path : app_.scene.FlightPaths) {
        lstCameraPath->addItem(QString::fromStdString(path.Name));
    }
    lstCameraPath->setCurrentIndex(lstCameraPath->findText(shown, Qt::MatchExactly));
}

void frmFrames::CameraPathChosen() {
    const int index = lstCameraPath->currentIndex();
    if (index < 0) return;
    lstFrames->clear();
    // The combo's index + 1 is the 1-based path number.
    for (const std::string& line : FrameLines(app_.scene, index + 1)) {
        lstFrames->addItem(QString::fromStdString(line));
    }
    // GetFPS runs after the list is filled, since it takes the listed count.
    GetFPS();
    // A length problem is reported after the frames are listed, not instead of them.
    if (const std::string problem = FlightPathLengthProblem(app_.scene, index + 1);
        !problem.empty()) {
        app_.ui.Message(problem, MessageIcon::Exclamation);
    }
}

int frmFrames::ListedFrameCount() const { return lstFrames->count(); }

void frmFrames::GetFPS() {
    // The typed FPS and the listed count go in. The three fields come back as text and are written
    // back, so the FPS field can show a rewritten value.
    const FrameFields fields =
        arbolith::GetFPS(app_.scene, FPS->text().toStdString(), lstFrames->count());
    FPS->setText(QString::fromStdString(fields.FPS));
    FrameCount->setText(QString::fromStdString(fields.FrameCount));
    TotalTime->setText(QString::fromStdString(fields.TotalTime));
}

std::vector<bool> frmFrames::Selection() const {
    // One flag per listed row; index i stands for frame i + 1.
    std::vector<bool> selected(static_cast<std::size_t>(lstFrames->count()));
    for (int i = 0; i < lstFrames->count(); ++i) {
        selected[static_cast<std::size_t>(i)] = lstFrames->item(i)->isSelected();
    }
    return selected;
}

void frmFrames::SetSelection(const std::vector<bool>& selected) {
    for (int i = 0; i < lstFrames->count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Rows past the end of the vector are deselected.
        lstFrames->item(i)->setSelected(at < selected.size() && selected[at]);
    }
}

void frmFrames::SelectFramesClick() {
    std::vector<bool> selected = Selection();
    // SelectEveryNthFrame changes the flags in place, using the typed step.
    SelectEveryNthFrame(selected, SelectFrameNum->text().toStdString());
    SetSelection(selected);
}

bool frmFrames::PreviewRunning() const { return previewTimer_->isActive(); }

void frmFrames::PreviewSelectionClick() {
    // The button doubles as Stop while a preview runs.
    if (PreviewRunning()) {
        StopPreview();
        return;
    }
    SceneState& scene = app_.scene;
    // The path is remembered by name, so CheckPreviewPath can tell whether the scene's camera path
    // is still the same one.
    previewPath_ = lstCameraPath->currentText().toStdString();
    scene.CameraPathIndex = FindFlightPath(scene, previewPath_);
    GetFPS();
    // The samples are recalculated before any frame is read from them.
    CalcFlightPaths(scene);
    app_.document.CommitPendingEdits();
    if (frmPreview* preview = main_.Preview()) preview->UseMovieView();
    previewFrames_.clear();
    shownFrames_.clear();
    const std::vector<bool> selected = Selection();
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (selected[i]) previewFrames_.push_back(static_cast<std::int32_t>(i) + 1);
    }
    // With nothing selected no preview starts, though the camera path and samples above are
    // already set.
    if (previewFrames_.empty()) return;
    std::reverse(previewFrames_.begin(), previewFrames_.end()); // taken from the back
    PreviewSelection->setText("Stop Preview");
    previewTimer_->start(previewInterval);
    // The first frame is shown at once rather than one interval later.
    NextPreviewFrame();
}

void frmFrames::NextPreviewFrame() {
    // After the last frame is taken, the next tick lands here, so the last frame stays shown for
    // one interval before the preview stops.
    if (previewFrames_.empty()) {
        StopPreview();
        return;
    }
    // When CheckPreviewPath returns false it has already stopped the preview and set the label.
    if (!CheckPreviewPath()) return;
    const std::int32_t frame = previewFrames_.back();
    previewFrames_.pop_back();
    // An exception must not leave a timer slot: it would end the program.
    try {
        PreviewFrame(frame);
    } catch (const std::exception&) {
        StopPreview();
        lblPreviewFrame->setText(
            QString::fromStdString("Preview stopped at " + FrameLineText(frame)));
    }
}

bool frmFrames::CheckPreviewPath() {
    // A preview that is not running gives false, so ShowScene does not stop one that is not there.
    if (!PreviewRunning()) return false;
    const SceneState& scene = app_.scene;
    const std::int32_t camera = scene.CameraPathIndex;
    const bool samePath = camera >= 1 && camera <= scene.FlightPathCount() &&
                          Element(scene.FlightPaths, camera).Name == previewPath_;
    // The sample for the scene's last animation frame must exist. A path whose samples fall short
    // of AnimationFrameCount stops the preview as changed.
    if (samePath && FramePoint(scene, camera, scene.AnimationFrameCount)) return true;
    StopPreview();
    lblPreviewFrame->setText(QString::fromStdString("Preview stopped: the flight path \"" +
                                                    previewPath_ + "\" has changed or is gone."));
    return false;
}

void frmFrames::StopPreview() {
    // shownFrames_ is kept here and emptied at the next start.
    previewTimer_->stop();
    previewFrames_.clear();
    PreviewSelection->setText("Preview Selected Frames");
}

void frmFrames::PreviewFrame(std::int32_t frame) {
    SceneState& scene = app_.scene;
    lblPreviewFrame->setText(QString::fromStdString("Previewing " + FrameLineText(frame)));
    const std::int32_t camera = scene.CameraPathIndex;
    // Frames past the animation's count, or without a sample, keep the current view.
    if (frame <= scene.AnimationFrameCount) {
        if (const TrajectoryPoint* point = FramePoint(scene, camera, frame)) {
            scene.CurrentView = *point;
        }
    }
    if (frmPreviewDX* hardware = main_.PreviewDX()) hardware->DrawDXPreview(true, frame, true);
    // Appended before the software preview is drawn, so the trail below includes this frame.
    shownFrames_.push_back(frame);
    frmPreview* preview = main_.Preview();
    // Without an open software preview, only the view and the hardware preview change.
    if (!preview || !preview->PreviewOpen()) return;
    // The view moves with the camera, so the trail of the flying sets is drawn again over it.
    preview->Preview3D(true);
    for (const SceneObject& set : scene.Objects) {
        // Only sets shaped as flight paths with a path name are traced; a name that is not found
        // (0) is skipped.
        if (set.Shape != ObjectShape::FlightPath || set.FlightPath.empty()) continue;
        const std::int32_t path = FindFlightPath(scene, set.FlightPath);
        if (path == 0) continue;
        const FlightPath& flightPath = Element(scene.FlightPaths, path);
        for (const std::int32_t shown : shownFrames_) {
            // Shown frames past this path's samples are skipped.
            if (shown > static_cast<std::int32_t>(flightPath.FramePoints.size())) continue;
            const TrajectoryPoint& p = Element(flightPath.FramePoints, shown);
            // Each trail point is drawn twice: at its position in the set's marker colour, and in
            // grey at the ground height CalcElevation gives for its X and Y.
            preview->PlotPreviewPoint(p.PosX, p.PosY, p.PosZ, set.MarkerColour, 4);
            const float ground =
                CalcElevation(scene, static_cast<float>(p.PosX), static_cast<float>(p.PosY), true);
            preview->PlotPreviewPoint(p.PosX, p.PosY, ground, kShadowGrey, 2);
        }
    }
}

void frmFrames::RenderSelectionClick() {
    const std::vector<bool> selected = Selection();
    // With no row selected, the user is told and nothing renders.
    if (std::find(selected.begin(), selected.end(), true) == selected.end()) {
        app_.ui.Message("Select the frames to render first", MessageIcon::Exclamation);
        return;
    }
    // Pending edits are committed before the scene is read for rendering.
    app_.document.CommitPendingEdits();
    main_.Render()->GetRenderType();
    FrameRenderRequest request;
    request.CameraPath = lstCameraPath->currentText().toStdString();
    request.FPSField = FPS->text().toStdString();
    request.Selected = selected;
    const FrameRenderResult result =
        RenderSelectedFrames(app_.scene, request, main_.Render()->Options(), app_.settings, app_.ui,
                             main_.PlacementImageMap());
    // The fields are written back only when the result carries an FPS text.
    if (!result.Fields.FPS.empty()) {
        FPS->setText(QString::fromStdString(result.Fields.FPS));
        FrameCount->setText(QString::fromStdString(result.Fields.FrameCount));
        TotalTime->setText(QString::fromStdString(result.Fields.TotalTime));
    }
    ShowQueuedFrames(result);
    // Queued frames go to the farm only when the run is done, queued something and the farm is
    // enabled in the settings.
    if (result.Done() && !result.Queued.empty() && LoadFarmOptions(app_.settings).Enabled) {
        main_.Render()->Farm()->SubmitQueuedFrames(result.Queued);
    }
}

void frmFrames::ShowQueuedFrames(const FrameRenderResult& result) {
    // Nothing is shown when there was no camera path.
    if (result.NoCameraPath) return;
    const std::size_t count = result.Queued.size();
    // One frame queued before a cancel, for example, reads "1 frame queued before the cancel:
    // render them with Render Queue in the Renders window."
    std::string text = std::to_string(count) + (count == 1 ? " frame" : " frames") + " queued";
    if (result.Status == RunStatus::Cancelled) text += " before the cancel";
    if (result.Status == RunStatus::Failed) text += " before the error";
    if (count > 0) text += ": render them with Render Queue in the Renders window.";
    lblPreviewFrame->setText(QString::fromStdString(text));
}

void frmFrames::RenderAllClick() {
    // Selects every row and takes the same path as a selection; the rows stay selected afterwards.
    lstFrames->selectAll();
    RenderSelectionClick();
}

void frmFrames::FrameDoubleClicked(std::int32_t frame) {
    app_.document.CommitPendingEdits();
    // The camera part is announced only when MoveCameraToFrame returns true.
    if (!MoveCameraToFrame(app_.scene, lstCameraPath->currentText().toStdString(),
                           lstFrames->count(), frame)) {
        return;
    }
    app_.document.AnnouncePartChanged(ScenePart::Camera);
}

} // namespace arbolith
