#pragma once
// "Define Flight Paths": the flight paths of the scene and their spans, each span following one
// trajectory between two frames with an optional vibration. Edits go into the scene as each
// field is left.

#include "ui/ToolWindow.h"

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace arbolith {

class frmFlightPaths : public ToolWindow {
    Q_OBJECT
  public:
    explicit frmFlightPaths(AppContext& app, QWidget* parent = nullptr);

    // Fills the path list and the three drop-down lists; no path is selected.
    void FillLists();
    // Shows the scene as it is now, the first flight path selected.
    void ShowScene();
    // Shows the selected span of the selected path; nothing without both.
    void UpdateThisForm();
    // Stores the shown values into the selected span and rewrites its line.
    void StoreThisForm();

    void AddFlightPathClick();
    void RenameButtonClick();
    void DeleteFlightPathClick();
    void AddTrajectoryClick();
    void DeleteTrajectoryClick();

    // 1-based; 0 when nothing is selected.
    std::int32_t CurrentPath() const;
    std::int32_t CurrentSpan() const;

  private:
    QListWidget* lstPaths;
    QPushButton *AddFlightPath, *DeleteFlightPath, *RenameButton;
    QListWidget* lstPathTrajInfo;
    QPushButton *AddTrajectory, *DeleteTrajectory;
    QComboBox* lstTrajectories;
    QLineEdit *StartFrame, *EndFrame;
    QComboBox *lstInterference, *lstWave;
    QLineEdit *lx, *ly, *lz, *rx, *ry, *rz;
    QCheckBox *laxl, *layl, *lazl, *raxl, *rayl, *razl;
    QLineEdit *LatFrequency, *RotFrequency;

    // A whole change made by a button, announced as one undo step.
    void AnnounceStep(const std::string& what);
    void BuildControls();
    QGroupBox* BuildPathsPanel();
    QGroupBox* BuildTrajectoriesPanel();
    QGroupBox* BuildVibrationPanel();
    void ConnectStoring();
    void FillPathList();
    void FillTrajectoryNames();
    // Refills the span list of the selected path and selects line `select` (1-based, 0: none).
    void FillSpanList(std::int32_t select);
    void PathSelected();
    // Stores a Start or End field's frame, or refuses one outside the frame bound and shows the
    // stored frame again.
    void StoreFrame(QLineEdit* field, std::int32_t& stored);

    bool updating_ = false;
};

} // namespace arbolith
