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

#include <QComboBox>

namespace arbolith {

void frmAnimate::doOperationClick() {
    const int operation =
        static_cast<int>(LeadingSingle(OperationList->currentText().toStdString()));
    currentPoint_ = 0;
    if (DoTrajectoryOperation(app_.scene, currentTrajectory_, operation, app_.ui))
        ShowLastTrajectory();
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
