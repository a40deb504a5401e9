/*
 * Tool window for editing the scene's trajectories. The combo box picks a trajectory, FrameList
 * lists its points, and the fields in the Point group show the current point. Edits are stored
 * when a field loses focus. Changing heading or pitch then recomputes the target, and changing the
 * target recomputes the heading. The window follows the scene document: a replaced scene reloads
 * everything, and a change to the trajectories refills the lists while keeping the selection. The
 * list is 1-based throughout (currentTrajectory_ and the combo index differ by one), and 0 means
 * nothing is current.
 */
#include "ui/frmAnimate.h"

#include "animation/trajectory_operations.h"
#include "core/scene_state.h"
#include "ui/frmMain.h"
#include "ui/frmTerrain.h"
#include "ui/named_controls.h"
#include "ui/scene_document.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace arbolith {

namespace {

// The object name matters: FieldCaption falls back to it when no label names the field.
QLineEdit* Field(QWidget* parent, const char* name, const char* text) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setFixedWidth(130);
    return field;
}

} // namespace

frmAnimate::frmAnimate(AppContext& app, frmMain& main, QWidget* parent)
    : ToolWindow(app, "Animate", OnClose::Destroy, parent), main_(main) {
    // The signals are connected only after ShowScene has filled the window. Later scene
    // replacements and trajectory edits go through the same ShowScene and FollowTrajectories
    // paths.
    setObjectName("frmAnimate");
    setWindowTitle("Trajectories");
    BuildControls();
    Connect();
    ShowScene();
    connect(&app_.document, &SceneDocument::sceneReplaced, this, [this] { ShowScene(); });
    FollowScene(app_.document, this, {ScenePart::Trajectories}, [this] { FollowTrajectories(); });
}

void frmAnimate::FollowTrajectories() {
    // Trajectories added from outside (an imported script) show their first one.
    const std::int32_t listed = lstTrajectoryName->count();
    if (app_.scene.TrajectoryCount() > listed) {
        ShowImported(listed);
        return;
    }
    if (!Current()) {
        ShowScene();
        return;
    }
    const int row = FrameList->currentRow();
    const std::int32_t shown = currentTrajectory_;
    // Nothing the fields show may go into a point while they are refilled.
    currentPoint_ = 0;
    SetTrajectoriesList();
    {
        const QSignalBlocker quiet(lstTrajectoryName);
        // Combo rows are 0-based and trajectories 1-based, which explains the -1. The blocker
        // keeps this restore from acting as a new selection.
        lstTrajectoryName->setCurrentIndex(shown - 1);
    }
    // A row of -1 (no line selected) falls back to the first point.
    ShowPointAt(std::max(row, 0));
}

void frmAnimate::AnnounceChange(const std::string& what) {
    app_.document.AnnouncePartChanged(ScenePart::Trajectories, SceneEdit{what, this, false});
}

void frmAnimate::AnnouncePointEdit() {
    // While batching_ is set, edits to single points are not announced one by one.
    if (batching_) return;
    // The edit is described as, for example, "Point 3 of Flyover".
    app_.document.AnnounceFieldEdit(ScenePart::Trajectories,
                                    "Point " + std::to_string(currentPoint_) + " of " +
                                        lstTrajectoryName->currentText().toStdString(),
                                    this);
}

void frmAnimate::ShowScene() {
    // Nothing current, the first operation entry, and always a trajectory to show.
    currentTrajectory_ = 0;
    currentPoint_ = 0;
    OperationList->setCurrentIndex(0);
    if (app_.scene.TrajectoryCount() > 0) {
        SetTrajectoriesList();
        SelectTrajectory(1);
    } else {
        AddTrajectory(false);
    }
}

void frmAnimate::Closing() {
    // Pending field edits are stored first. The map is then redrawn, but only when the terrain
    // window exists and a terrain file is set.
    StorePoint();
    // The map stops marking a point of a window that is gone.
    currentTrajectory_ = 0;
    currentPoint_ = 0;
    if (main_.Terrain() && !app_.scene.TerrainFile.empty()) main_.Terrain()->Plotshapes();
}

void frmAnimate::BuildControls() {
    // The rows make their controls in tab order, top to bottom.
    QHBoxLayout* names = BuildNamesRow();
    FrameList = new QListWidget(this);
    FrameList->setObjectName("FrameList");
    FrameList->setMinimumSize(620, 160);
    // A fixed-width font keeps the columns of the point lines aligned.
    QFont fixed("Monospace");
    fixed.setStyleHint(QFont::TypeWriter);
    FrameList->setFont(fixed);
    QHBoxLayout* pointRow = BuildPointRow();
    QHBoxLayout* operations = BuildOperationsRow();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addWidget(FrameList, 1);
    layout->addLayout(pointRow);
    layout->addLayout(operations);
}

QHBoxLayout* frmAnimate::BuildNamesRow() {
    lstTrajectoryName = new QComboBox(this);
    lstTrajectoryName->setObjectName("lstTrajectoryName");
    lstTrajectoryName->setMinimumWidth(260);
    RenameTraj = NamedButton(this, "RenameTraj", "...");
    RenameTraj->setFixedWidth(30);
    NewTrajectory = NamedButton(this, "NewTrajectory", "New Trajectory");
    DeleteTraj = NamedButton(this, "DeleteTraj", "Delete Trajectory");
    ImportTGSButton = NamedButton(this, "ImportTGSButton", "Import TGS File");

    auto* names = new QHBoxLayout;
    names->addWidget(new QLabel("Trajectory:", this));
    names->addWidget(lstTrajectoryName, 1);
    names->addWidget(RenameTraj);
    names->addWidget(NewTrajectory);
    names->addWidget(DeleteTraj);
    names->addWidget(ImportTGSButton);
    return names;
}

// The point's fields in their group box, and the point's buttons beside it.
QHBoxLayout* frmAnimate::BuildPointRow() {
    ppx = Field(this, "ppx", "0");
    ppy = Field(this, "ppy", "0");
    ppz = Field(this, "ppz", "0");
    ptx = Field(this, "ptx", "0");
    pty = Field(this, "pty", "0");
    ptz = Field(this, "ptz", "0");
    phd = Field(this, "phd", "0");
    ppt = Field(this, "ppt", "0");
    pbk = Field(this, "pbk", "0");
    pzm = Field(this, "pzm", "1.414");
    psp = Field(this, "psp", "1");
    ThisPointNum = new QLabel("0", this);
    ThisPointNum->setObjectName("ThisPointNum");
    AddPoint = NamedButton(this, "AddPoint", "&Add Point");
    DeletePoint = NamedButton(this, "DeletePoint", "&Delete Point");
    viewHeightGraph = NamedButton(this, "viewHeightGraph", "View &Height Graph");
    PlotOnImageButton = NamedButton(this, "PlotOnImageButton", "X");
    PlotOnImageButton->setFixedWidth(30);
    PlotOnImageButton->setToolTip("Plot the points on the Image Map");

    auto* point = new QGroupBox("Point", this);
    auto* grid = new QGridLayout(point);
    // The labels sit in even columns, directly left of their field in the same grid row.
    // FieldCaption uses such a label as the field's caption, for example "Position X".
    const std::pair<const char*, QLineEdit*> rows[3][3] = {
        {{"Position X", ppx}, {"Position Y", ppy}, {"Position Z", ppz}},
        {{"Target X", ptx}, {"Target Y", pty}, {"Target Z", ptz}},
        {{"Heading", phd}, {"Pitch", ppt}, {"Bank", pbk}}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            grid->addWidget(new QLabel(rows[r][c].first, point), r, 2 * c, Qt::AlignRight);
            grid->addWidget(rows[r][c].second, r, 2 * c + 1);
        }
    }
    grid->addWidget(new QLabel("Zoom", point), 3, 0, Qt::AlignRight);
    grid->addWidget(pzm, 3, 1);
    grid->addWidget(new QLabel("Speed", point), 3, 2, Qt::AlignRight);
    grid->addWidget(psp, 3, 3);
    auto* number = new QHBoxLayout;
    number->addWidget(new QLabel("Point:", point));
    number->addWidget(ThisPointNum);
    number->addStretch();
    grid->addLayout(number, 3, 4, 1, 2);

    auto* pointButtons = new QVBoxLayout;
    pointButtons->addWidget(AddPoint);
    pointButtons->addWidget(DeletePoint);
    pointButtons->addWidget(viewHeightGraph);
    pointButtons->addWidget(PlotOnImageButton, 0, Qt::AlignLeft);
    pointButtons->addStretch();
    auto* pointRow = new QHBoxLayout;
    pointRow->addWidget(point);
    pointRow->addLayout(pointButtons);
    return pointRow;
}

QHBoxLayout* frmAnimate::BuildOperationsRow() {
    OperationList = new QComboBox(this);
    OperationList->setObjectName("OperationList");
    // The combo box entries follow TrajectoryOperationNames in order. ShowScene resets the choice
    // to the first entry.
    for (std::string_view name : TrajectoryOperationNames())
        OperationList->addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    doOperation = NamedButton(this, "doOperation", "Go...");

    auto* operations = new QHBoxLayout;
    operations->addWidget(new QLabel("Operation:", this));
    operations->addWidget(OperationList, 1);
    operations->addWidget(doOperation);
    return operations;
}

void frmAnimate::Connect() {
    // activated fires only when the user makes a choice. Its 0-based row becomes a 1-based
    // trajectory number.
    connect(lstTrajectoryName, &QComboBox::activated, this,
            [this](int row) { SelectTrajectory(row + 1); });
    connect(RenameTraj, &QPushButton::clicked, this, [this] { RenameTrajClick(); });
    connect(NewTrajectory, &QPushButton::clicked, this, [this] { AddTrajectory(true); });
    connect(DeleteTraj, &QPushButton::clicked, this,
            [this] { DeleteTrajectory(currentTrajectory_); });
    connect(ImportTGSButton, &QPushButton::clicked, this, [this] { ImportTGSButtonClick(); });
    connect(FrameList, &QListWidget::currentRowChanged, this,
            [this](int row) { FrameListClick(row); });
    // Clicking the highlighted line makes its point current again and re-reads it.
    connect(FrameList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { FrameListClick(FrameList->row(item)); });
    connect(AddPoint, &QPushButton::clicked, this, [this] { AddPointClick(); });
    connect(DeletePoint, &QPushButton::clicked, this, [this] { DeletePointClick(); });
    connect(viewHeightGraph, &QPushButton::clicked, this, [this] { viewHeightGraphClick(); });
    connect(PlotOnImageButton, &QPushButton::clicked, this, [this] { PlotOnImageButtonClick(); });
    connect(doOperation, &QPushButton::clicked, this, [this] { doOperationClick(); });
    // Fields act when they are left, which happens before any button of the window acts.
    for (QLineEdit* field : {ppx, ppy, ppz, ptx, pty, ptz, phd, ppt, pbk, pzm, psp})
        field->installEventFilter(this);
}

bool frmAnimate::eventFilter(QObject* watched, QEvent* event) {
    // Storing again what is already stored changes nothing, so every way of leaving counts,
    // another window of the program included.
    if (event->type() == QEvent::FocusOut) FieldLeft(static_cast<QLineEdit*>(watched));
    // The cast holds because the filter is installed only on the eleven QLineEdit fields. The
    // event is then passed on, so focus handling continues as usual.
    return ToolWindow::eventFilter(watched, event);
}

void frmAnimate::FieldLeft(QLineEdit* field) {
    // A field left as it was shown changes nothing, not even what is worked out from it.
    if (!StorePoint()) return;
    // StorePoint is expected to report whether anything changed. Only heading and pitch drive the
    // target, and only the three target fields drive the heading. Position, bank, zoom and speed
    // have nothing worked out from them.
    if (field == phd || field == ppt) {
        CalcTarget();
    } else if (field == ptx || field == pty || field == ptz) {
        CalcHeading();
    }
}

} // namespace arbolith
