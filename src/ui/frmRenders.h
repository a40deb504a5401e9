#pragma once
// "Renders": every POV-Ray run the program started, with its pass, phase, elapsed time, a
// progress bar and a Cancel button, and the queue rendered from here a few processes at a time.

#include "ui/ToolWindow.h"

#include <memory>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace arbolith {

class frmMain;
class RenderLauncher;
class RenderQueueRunner;

class frmRenders : public ToolWindow {
    Q_OBJECT
  public:
    frmRenders(AppContext& app, frmMain& main, RenderLauncher& launcher, QWidget* parent = nullptr);
    ~frmRenders() override;

    // The list from the launcher's jobs.
    void Refresh();
    // Renders the queue with the number of processes chosen here.
    void RenderQueueClick();
    // Opens the image of a finished render in the row; nothing for a running or failed one.
    void RowDoubleClicked(int row);

    enum Column { kRender, kPhase, kElapsed, kProgress, kCancel, kColumns };

  private:
    QTableWidget* RenderList;
    QSpinBox* Processes;
    QPushButton *RenderQueueButton, *ClearButton;
    QLabel* QueueState;

    void BuildControls();
    void OfferMerge(const std::vector<std::string>& stills);

    frmMain& main_;
    RenderLauncher& launcher_;
    std::unique_ptr<RenderQueueRunner> queue_;
};

} // namespace arbolith
