// What the Trajectories window does to whole trajectories: the operations, the script import,
// the marks on the image map and the height graph.

#include "ui/frmAnimate.h"

#include "animation/terragen_script.h"
#include "animation/trajectory_operations.h"
#include "core/number_text.h"
#include "core/scene_state.h"
#include "ui/file_dialogs.h"
#include "ui/frmHeights.h"
#include "ui/frmImageMap.h"
#include "ui/frmMain.h"
#include "ui/scene_document.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <algorithm>

namespace arbolith {

void frmAnimate::doOperationClick() {
    const int operation =
        static_cast<int>(LeadingSingle(OperationList->currentText().toStdString()));
    // The fields stored into the point and the operation are one step.
    const SceneEditGroup step(app_.document, OperationList->currentText().toStdString());
    // The fields go into the point first; while the operation asks its questions no field
    // leaving focus may write into points it is changing.
    StorePoint();
    const int shownRow = FrameList->currentRow();
    currentPoint_ = 0;
    if (DoTrajectoryOperation(app_.scene, currentTrajectory_, operation, app_.ui)) {
        ShowLastTrajectory();
        AnnounceChange(OperationList->currentText().toStdString());
        return;
    }
    // Refused or cancelled: the highlighted point is current again, shown as stored.
    ShowPointAt(shownRow);
}

void frmAnimate::ShowPointAt(int row) {
    SetTrajectoryData();
    if (FrameList->count() == 0) {
        currentPoint_ = 0;
        ThisPointNum->setText("0");
        return;
    }
    {
        const QSignalBlocker quiet(FrameList);
        FrameList->setCurrentRow(std::clamp(row, 0, FrameList->count() - 1));
    }
    SelectFrame();
}

void frmAnimate::ShowLastTrajectory() {
    SetTrajectoriesList();
    if (app_.scene.TrajectoryCount() > 0) SelectTrajectory(app_.scene.TrajectoryCount());
}

void frmAnimate::ImportTGSButtonClick() {
    const std::string path =
        app_.dialogs.OpenFile("Import TGS File", "Terragen Script File (*.tgs)|*.tgs", "");
    if (path.empty()) return;
    const std::int32_t before = app_.scene.TrajectoryCount();
    ImportScript(app_.scene, path, app_.ui);
    ShowImported(before);
    AnnounceChange("Import TGS File");
}

void frmAnimate::ShowImported(std::int32_t countBefore) {
    SetTrajectoriesList();
    if (app_.scene.TrajectoryCount() > countBefore) SelectTrajectory(countBefore + 1);
}

void frmAnimate::PlotOnImageButtonClick() {
    frmImageMap* imageMap = main_.ImageMap();
    if (!imageMap || !imageMap->isVisible()) {
        app_.ui.Message("You must have Image Map window open", MessageIcon::Exclamation);
        return;
    }
    if (const Trajectory* trajectory = Current()) imageMap->PlotTrajectory(*trajectory);
}

void frmAnimate::viewHeightGraphClick() {
    const Trajectory* trajectory = Current();
    if (!trajectory || trajectory->Points.empty()) {
        app_.ui.Message("No Trajectory points to show.", MessageIcon::Exclamation);
        return;
    }
    if (!heights_) heights_ = new frmHeights(app_);
    main_.ShowChild(heights_);
    PlotHeights();
}

frmHeights* frmAnimate::Heights() const { return heights_; }

void frmAnimate::PlotHeights() {
    if (heights_) heights_->PlotHeights(currentTrajectory_);
}

} // namespace arbolith
