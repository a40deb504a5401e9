// The Trajectories window's bookkeeping: which trajectory and point are current, the point
// fields, the point list, and adding and deleting trajectories and points.

#include "ui/frmAnimate.h"

#include "animation/trajectory_geometry.h"
#include "animation/trajectory_list.h"
#include "animation/trajectory_text.h"
#include "core/number_text.h"
#include "core/scene_state.h"
#include "ui/frmMain.h"
#include "ui/frmTerrain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>

namespace arbolith {

namespace {

// A field still showing the stored value keeps it: what it shows is only the value's single,
// and reading that back would change a value held more exactly.
void Take(const QLineEdit* field, double& stored) {
    // The field text is parsed only when it differs from the stored value's own formatting, so an
    // untouched field leaves the stored double exactly as it was and StorePoint's before/after
    // comparison then finds no edit.
    const std::string text = field->text().toStdString();
    if (text != PointFieldText(stored)) stored = LeadingSingle(text);
}

void Show(QLineEdit* field, double value) {
    field->setText(QString::fromStdString(PointFieldText(value)));
    // Long values show their leading digits.
    field->setCursorPosition(0);
}

} // namespace

// The 1-based number becomes a vector index; 0 or any number past the last trajectory gives null,
// which every caller checks.
Trajectory* frmAnimate::Current() {
    if (currentTrajectory_ < 1 || currentTrajectory_ > app_.scene.TrajectoryCount()) return nullptr;
    return &app_.scene.Trajectories[static_cast<std::size_t>(currentTrajectory_ - 1)];
}

void frmAnimate::SetTrajectoriesList() {
    // With signals blocked, clearing and refilling selects nothing through the handlers;
    // currentTrajectory_ is left as it was even though the combo then shows no selection.
    const QSignalBlocker quiet(lstTrajectoryName);
    lstTrajectoryName->clear();
    for (const Trajectory& trajectory : app_.scene.Trajectories)
        lstTrajectoryName->addItem(QString::fromStdString(trajectory.Name));
    lstTrajectoryName->setCurrentIndex(-1);
}

void frmAnimate::SetTrajectoryData() {
    const QSignalBlocker quiet(FrameList);
    FrameList->clear();
    const Trajectory* trajectory = Current();
    if (!trajectory) return;
    // Row k-1 holds point k. StorePoint, SelectFrame and StoreLineAndShow rely on this when they
    // turn currentPoint_ into a row.
    for (std::int32_t k = 1; k <= trajectory->PointCount(); ++k) {
        FrameList->addItem(QString::fromStdString(
            SetSubItem(k, trajectory->Points[static_cast<std::size_t>(k - 1)])));
    }
}

void frmAnimate::SelectTrajectory(std::int32_t index) {
    {
        const QSignalBlocker quiet(lstTrajectoryName);
        // Trajectory number 1 is combo row 0; the blocker keeps this programmatic selection from
        // raising the combo's change signal.
        lstTrajectoryName->setCurrentIndex(index - 1);
    }
    currentTrajectory_ = index;
    SetTrajectoryData();
    // A trajectory with points opens on its first point; an empty one has no current point and the
    // label reads 0.
    if (FrameList->count() > 0) {
        currentPoint_ = 1;
        {
            const QSignalBlocker quiet(FrameList);
            FrameList->setCurrentRow(0);
        }
        SelectFrame();
    } else {
        currentPoint_ = 0;
        ThisPointNum->setText("0");
    }
    // The terrain map is redrawn only when that window exists and a terrain file is loaded.
    if (main_.Terrain() && !app_.scene.TerrainFile.empty()) main_.Terrain()->Plotshapes();
}

void frmAnimate::FrameListClick(int row) {
    // Row is -1 when the list has no current row, and that is ignored. The fields are stored
    // before currentPoint_ moves, so clicking row 3 while point 2 is shown writes the fields into
    // point 2 and then shows point 4.
    if (row < 0) return;
    StorePoint();
    currentPoint_ = row + 1;
    SelectFrame();
}

void frmAnimate::SelectFrame() {
    const Trajectory* trajectory = Current();
    if (!trajectory || trajectory->Points.empty()) return;
    // The point shown follows FrameList's current row, not currentPoint_. No current row means the
    // first point; a row past the last point shows nothing and leaves currentPoint_ as it was.
    int row = FrameList->currentRow();
    if (row < 0) row = 0;
    if (row >= trajectory->PointCount()) return;
    currentPoint_ = row + 1;
    const TrajectoryPoint& p = trajectory->Points[static_cast<std::size_t>(row)];
    Show(ppx, p.PosX);
    Show(ppy, p.PosY);
    Show(ppz, p.PosZ);
    Show(ptx, p.TarX);
    Show(pty, p.TarY);
    Show(ptz, p.TarZ);
    Show(phd, p.DirX);
    Show(ppt, p.DirY);
    Show(pbk, p.DirZ);
    Show(pzm, p.Zoom);
    Show(psp, p.Speed);
    ThisPointNum->setText(QString::number(currentPoint_));
    if (main_.Terrain() && !app_.scene.TerrainFile.empty()) main_.Terrain()->Plotshapes();
}

// Both the list length and the point count are checked, so a list that is out of step with the
// trajectory is never written through.
bool frmAnimate::StorePoint() {
    Trajectory* trajectory = Current();
    if (!trajectory || currentPoint_ < 1 || currentPoint_ > FrameList->count() ||
        currentPoint_ > trajectory->PointCount())
        return false;
    TrajectoryPoint& p = trajectory->Points[static_cast<std::size_t>(currentPoint_ - 1)];
    // The copy lets an unchanged point return false without rewriting its line or announcing an
    // edit.
    const TrajectoryPoint before = p;
    Take(ppx, p.PosX);
    Take(ppy, p.PosY);
    Take(ppz, p.PosZ);
    Take(ptx, p.TarX);
    Take(pty, p.TarY);
    Take(ptz, p.TarZ);
    Take(phd, p.DirX);
    Take(ppt, p.DirY);
    Take(pbk, p.DirZ);
    Take(pzm, p.Zoom);
    Take(psp, p.Speed);
    if (p == before) return false;
    // Only the edited point's line is rebuilt; the other rows keep their items and the current
    // row.
    FrameList->item(currentPoint_ - 1)
        ->setText(QString::fromStdString(SetSubItem(currentPoint_, p)));
    AnnouncePointEdit();
    return true;
}

// The typed fields are stored first, so the heading is computed from what the user sees. The
// recomputed point is then written back to its line and to the fields.
void frmAnimate::CalcHeading() {
    StorePoint();
    Trajectory* trajectory = Current();
    if (!trajectory || currentPoint_ < 1 || currentPoint_ > trajectory->PointCount()) return;
    arbolith::CalcHeading(trajectory->Points[static_cast<std::size_t>(currentPoint_ - 1)]);
    StoreLineAndShow();
}

void frmAnimate::CalcTarget() {
    StorePoint();
    Trajectory* trajectory = Current();
    if (!trajectory || currentPoint_ < 1 || currentPoint_ > trajectory->PointCount()) return;
    arbolith::CalcTarget(trajectory->Points[static_cast<std::size_t>(currentPoint_ - 1)]);
    StoreLineAndShow();
}

void frmAnimate::StoreLineAndShow() {
    const Trajectory* trajectory = Current();
    // Callers have already checked Current() and currentPoint_ >= 1; only the list length is
    // checked here.
    if (currentPoint_ <= FrameList->count()) {
        const TrajectoryPoint& p = trajectory->Points[static_cast<std::size_t>(currentPoint_ - 1)];
        FrameList->item(currentPoint_ - 1)
            ->setText(QString::fromStdString(SetSubItem(currentPoint_, p)));
        AnnouncePointEdit();
    }
    SelectFrame();
}

void frmAnimate::AddTrajectory(bool askName) {
    // A result of 0 means no trajectory was added, and nothing changes. Otherwise it is the new
    // trajectory's 1-based number, which is then shown.
    const std::int32_t added = arbolith::AddTrajectory(app_.scene, askName, app_.ui);
    if (added == 0) return;
    SetTrajectoriesList();
    SelectTrajectory(added);
    AnnounceChange("New Trajectory");
}

void frmAnimate::DeleteTrajectory(std::int32_t index) {
    // With no current trajectory, nothing is deleted, whatever index is passed. The function
    // returns the trajectory to show next, or 0 when nothing was deleted.
    if (currentTrajectory_ == 0) return;
    const std::int32_t next = arbolith::DeleteTrajectory(app_.scene, index);
    if (next == 0) return;
    currentPoint_ = 0;
    SetTrajectoriesList();
    SelectTrajectory(next);
    AnnounceChange("Delete Trajectory");
}

void frmAnimate::RenameTrajClick() {
    const std::string shown = lstTrajectoryName->currentText().toStdString();
    if (!RenameTrajectory(app_.scene, shown, app_.ui)) return;
    // SetTrajectoriesList leaves no entry selected, so the renamed entry's row is remembered and
    // selected again quietly. currentTrajectory_ is not changed.
    const int row = lstTrajectoryName->currentIndex();
    SetTrajectoriesList();
    {
        const QSignalBlocker quiet(lstTrajectoryName);
        lstTrajectoryName->setCurrentIndex(row);
    }
    AnnounceChange("Rename Trajectory");
}

void frmAnimate::AddPointClick() {
    // The fields go into the old point before the new point is inserted after it; currentPoint_ is
    // 0 when there is none.
    StorePoint();
    Trajectory* trajectory = Current();
    if (!trajectory) return;
    // The new point and the fields stored into it are one step.
    batching_ = true;
    const std::int32_t added = arbolith::AddPoint(*trajectory, currentPoint_);
    SetTrajectoryData();
    // Selecting the new point stores the fields into it: it holds what they showed.
    currentPoint_ = added;
    FrameList->setCurrentRow(added - 1);
    SelectFrame();
    // batching_ is cleared before AnnounceChange, so the field store made by the selection and the
    // insertion are announced as one step.
    batching_ = false;
    AnnounceChange("Add Point");
    if (main_.Terrain()) main_.Terrain()->ClickSetsTrajectoryPoint();
}

void frmAnimate::DeletePointClick() {
    Trajectory* trajectory = Current();
    // currentPoint_ is cleared before the list is refilled, so a row change cannot store the
    // fields of the deleted point into the point that takes its place. DeletePoint gives nullopt
    // when nothing was deleted, and 0 when no row should be highlighted.
    if (!trajectory || currentPoint_ == 0 || FrameList->count() < currentPoint_) return;
    const std::optional<std::int32_t> next = arbolith::DeletePoint(*trajectory, currentPoint_);
    if (!next) return;
    currentPoint_ = 0;
    SetTrajectoryData();
    if (*next > 0) FrameList->setCurrentRow(*next - 1);
    ThisPointNum->setText(QString::number(currentPoint_));
    AnnounceChange("Delete Point");
}

void frmAnimate::SetMapPoint(bool target, float x, float y, float z) {
    // Map coordinates go into the position fields, or into the target fields when target is set.
    // CalcHeading then stores them into the current point and re-aims it from the new position or
    // target.
    QLineEdit* fields[3] = {ppx, ppy, ppz};
    if (target) fields[0] = ptx, fields[1] = pty, fields[2] = ptz;
    fields[0]->setText(QString::fromStdString(NumberToText(x)));
    fields[1]->setText(QString::fromStdString(NumberToText(y)));
    fields[2]->setText(QString::fromStdString(NumberToText(z)));
    CalcHeading();
    if (isVisible()) setFocus();
}

// Uses the same bounds as Current() but works on a const window, and returns a copy of the point;
// it is empty when no trajectory or point is current.
std::optional<TrajectoryPoint> frmAnimate::ShownFrame() const {
    if (currentTrajectory_ < 1 || currentTrajectory_ > app_.scene.TrajectoryCount())
        return std::nullopt;
    const Trajectory& trajectory =
        app_.scene.Trajectories[static_cast<std::size_t>(currentTrajectory_ - 1)];
    if (currentPoint_ < 1 || currentPoint_ > trajectory.PointCount()) return std::nullopt;
    return trajectory.Points[static_cast<std::size_t>(currentPoint_ - 1)];
}

} // namespace arbolith
