#pragma once
// "Trajectories": the camera paths of the scene. It lists the trajectories, shows the points of
// the selected one, edits one point at a time and runs the trajectory operations on a whole
// path. The current trajectory and point are 1-based numbers, 0 for none.

#include "core/records.h"
#include "ui/ToolWindow.h"

#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace arbolith {

class frmHeights;
class frmMain;

class frmAnimate : public ToolWindow {
    Q_OBJECT
  public:
    frmAnimate(AppContext& app, frmMain& main, QWidget* parent = nullptr);

    // What opening the window shows: the first trajectory, or a new blank one when the scene
    // has none. Also after another scene was loaded.
    void ShowScene();

    std::int32_t CurrentTrajectory() const { return currentTrajectory_; }
    std::int32_t CurrentPoint() const { return currentPoint_; }

    // Refills the trajectory names, none selected.
    void SetTrajectoriesList();
    // Refills FrameList with the current trajectory's points.
    void SetTrajectoryData();
    // Makes the point selected in FrameList current and shows it in the fields and on the map.
    void SelectFrame();
    // The fields into the current point, and its line rewritten.
    // Whether the fields changed the point.
    bool StorePoint();
    // Stores, then heading and pitch follow the target / the target follows heading and pitch.
    void CalcHeading();
    void CalcTarget();
    void AddTrajectory(bool askName);
    void DeleteTrajectory(std::int32_t index);
    // Selects entry index (1-based) of the trajectory list and shows that trajectory.
    void SelectTrajectory(std::int32_t index);

    void AddPointClick();
    void DeletePointClick();
    void RenameTrajClick();
    void ImportTGSButtonClick();
    // After a script was read into new trajectories: the first of them is shown.
    void ShowImported(std::int32_t countBefore);
    void doOperationClick();
    void PlotOnImageButtonClick();
    void viewHeightGraphClick();
    // A click on the terrain map in trajectory mode: the position (or target) of the current
    // point, then the point is re-aimed.
    void SetMapPoint(bool target, float x, float y, float z);
    // The point the terrain map marks, while one is shown.
    std::optional<TrajectoryPoint> ShownFrame() const;
    frmHeights* Heights() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Closing() override;

  private:
    QComboBox* lstTrajectoryName;
    QPushButton *RenameTraj, *NewTrajectory, *DeleteTraj, *ImportTGSButton;
    QListWidget* FrameList;
    QLineEdit *ppx, *ppy, *ppz, *ptx, *pty, *ptz, *phd, *ppt, *pbk, *pzm, *psp;
    QLabel* ThisPointNum;
    QPushButton *AddPoint, *DeletePoint, *viewHeightGraph, *PlotOnImageButton;
    QComboBox* OperationList;
    QPushButton* doOperation;

    void BuildControls();
    QHBoxLayout* BuildNamesRow();
    QHBoxLayout* BuildPointRow();
    QHBoxLayout* BuildOperationsRow();
    void Connect();
    void FrameListClick(int row);
    void FieldLeft(QLineEdit* field);
    // After an operation: the list refilled and its last trajectory shown.
    void ShowLastTrajectory();
    // The current trajectory's points listed again, the point on the given row current.
    void ShowPointAt(int row);
    Trajectory* Current();
    void PlotHeights();
    // The current point's line rewritten and the point shown again.
    void StoreLineAndShow();
    // Tells every window that the trajectories changed: a whole step, or an edit of the
    // current point that merges with the next edit of the same point.
    void AnnounceChange(const std::string& what);
    void AnnouncePointEdit();
    // After the trajectories changed elsewhere (an undo, an import): the same trajectory and
    // point shown as they are now, or the first ones when they are gone.
    void FollowTrajectories();

    frmMain& main_;
    std::int32_t currentTrajectory_ = 0;
    std::int32_t currentPoint_ = 0;
    QPointer<frmHeights> heights_;
    // While a button's change is under way, the point edits it makes are part of its step.
    bool batching_ = false;
};

} // namespace arbolith
