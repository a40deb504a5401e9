#pragma once
// "Generate Animation": the camera flight path, frames per second and the frame list; previews
// the selected frames one after another, queues their renders, or moves the still camera to a
// double-clicked frame.

#include "ui/ToolWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

namespace arbolith {

class frmMain;
struct FrameRenderResult;

class frmFrames : public ToolWindow {
    Q_OBJECT
  public:
    frmFrames(AppContext& app, frmMain& main, QWidget* parent = nullptr);

    // Refills the camera path list with the flight paths, keeping the chosen name.
    void FillCameraPaths();
    // Shows the scene as it is now: its camera paths and the chosen path's frames.
    void ShowScene();
    // The frame list of the chosen camera path, nothing selected.
    void CameraPathChosen();
    // The number of frames of the chosen camera path listed in the window.
    int ListedFrameCount() const;
    // Reads the FPS field into the scene and shows the frame count and time.
    void GetFPS();
    // "Go": keeps every n-th frame of the selection.
    void SelectFramesClick();
    // Starts showing the selected frames in the previews, or stops a running preview.
    void PreviewSelectionClick();
    // Shows one frame in the previews (the flight paths evaluated already).
    void PreviewFrame(std::int32_t frame);
    bool PreviewRunning() const;
    // Stops a running preview when its camera path is gone or no longer holds its frames, saying
    // why; true while the preview can go on. Runs on every tick and when another scene is opened.
    bool CheckPreviewPath();
    void RenderSelectionClick();
    // Selects every frame, then renders as Render Selected Frame(s).
    void RenderAllClick();
    // Moves the still camera to the frame (1-based) and shows it.
    void FrameDoubleClicked(std::int32_t frame);

    // The selection of the frame list, frame 1 first.
    std::vector<bool> Selection() const;
    void SetSelection(const std::vector<bool>& selected);

    // Time between previewed frames, in milliseconds.
    int previewInterval = 250;

  private:
    QComboBox* lstCameraPath;
    QLineEdit* FPS;
    QLineEdit* FrameCount;
    QLineEdit* TotalTime;
    QListWidget* lstFrames;
    QLineEdit* SelectFrameNum;
    QPushButton* SelectFrames;
    QPushButton* PreviewSelection;
    QPushButton* RenderSelection;
    QPushButton* RenderAll;
    QLabel* lblPreviewFrame;

    void BuildControls();
    void NextPreviewFrame();
    void StopPreview();
    // Says in the status line how many frames the render queued and where to render them.
    void ShowQueuedFrames(const FrameRenderResult& result);

    frmMain& main_;
    QTimer* previewTimer_;
    std::vector<std::int32_t> previewFrames_; // what the running preview still has to show
    std::vector<std::int32_t> shownFrames_;   // what it showed, for the trail of flying sets
    std::string previewPath_;                 // the camera path the running preview follows
};

} // namespace arbolith
