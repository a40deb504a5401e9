/*
 * Shows the terrain as a map picture beside read-outs and click modes, and turns map clicks into
 * scene edits. A mouse-up on the map fills X, Y, Z and Slope. ClickAction then acts according to
 * the checked mode: moving the camera or target, centring, zooming, or setting object coordinates
 * or trajectory points. The window follows the scene document: a terrain change redraws the whole
 * map, and a World change does so only when the shading key differs from shaded_. Camera, object
 * set or trajectory changes redraw just the overlays through Plotshapes. Links holds optional
 * callbacks to other windows, each tested before it is called.
 */
#include "ui/frmTerrain.h"

#include "core/number_text.h"
#include "core/paths.h"
#include "core/scene_state.h"
#include "terrain/directions.h"
#include "terrain/elevation.h"
#include "terrain/map_clicks.h"
#include "terrain/map_overlays.h"
#include "terrain/map_view.h"
#include "terrain/terrain_map.h"
#include "ui/TerrainPicture.h"
#include "ui/frmMain.h"
#include "ui/number_fields.h"
#include "ui/scene_document.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace arbolith {

namespace {

// Makes a read-only box, at most 90 pixels wide, that only the code fills.
QLineEdit* ReadOut(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setMaximumWidth(90);
    return box;
}

// Names the widget and returns it with its own type, so a widget can be made, named and stored in
// one expression.
template <typename T> T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

frmTerrain::frmTerrain(AppContext& app, frmMain& main, QWidget* parent)
    : ToolWindow(app, "Terrain", OnClose::Hide, parent), main_(main) {
    setObjectName("frmTerrain");
    setWindowTitle("Terrain Window");
    BuildControls();
    Connect();
    // The subscriptions are set up after the controls exist, since their callbacks read the radio
    // buttons and read-outs.
    FollowScene(app_.document, this, {ScenePart::Terrain}, [this] { DrawTerrainForm(); });
    // The water level is shaded into the picture.
    FollowScene(app_.document, this, {ScenePart::World}, [this] { RedrawIfShadingChanged(); });
    // The camera, the shown object set and the trajectory point are drawn over the map.
    FollowScene(app_.document, this,
                {ScenePart::Camera, ScenePart::ObjectSets, ScenePart::Trajectories},
                [this] { Plotshapes(); });
}

void frmTerrain::BuildControls() {
    picTerrain = new TerrainPicture(this);
    X = ReadOut(this, "X");
    Y = ReadOut(this, "Y");
    Z = ReadOut(this, "Z");
    Slope = ReadOut(this, "Slope");
    xBox = Named(new QLabel(" x: ", this), "xBox");
    yBox = Named(new QLabel(" y: ", this), "yBox");
    ZoomAmount = Named(new QLabel(" Zoom: 1.00", this), "ZoomAmount");
    FixHeight = Named(new QLineEdit("0", this), "FixHeight");
    FixHeight->setMaximumWidth(90);
    UseAltitude = Named(new QRadioButton("Altitude", this), "UseAltitude");
    UseSlope = Named(new QRadioButton("Slope", this), "UseSlope");
    UseAltitude->setChecked(true);
    QuickDisplay = Named(new QCheckBox("Quick Display", this), "QuickDisplay");
    QuickDisplay->setChecked(true);
    ReDrawButton = Named(new QPushButton("Re-draw", this), "ReDrawButton");
    ResetButton = Named(new QPushButton("Reset", this), "ResetButton");

    auto* readOuts = new QGridLayout;
    int row = 0;
    // The pair type is spelled out so the braced list has one element type. Each row puts a
    // caption in column 0 and a box in column 1, filling rows 0 to 4, and row 5 then holds the
    // live x and y captions.
    for (const auto& [label, box] : {std::pair<const char*, QWidget*>{"X:", X},
                                     {"Y:", Y},
                                     {"Z:", Z},
                                     {"Slope:", Slope},
                                     {"Fix above terrain:", FixHeight}}) {
        readOuts->addWidget(new QLabel(label, this), row, 0);
        readOuts->addWidget(box, row++, 1);
    }
    readOuts->addWidget(xBox, row, 0);
    readOuts->addWidget(yBox, row, 1);

    auto* colouring = new QGroupBox(this);
    auto* colouringLayout = new QVBoxLayout(colouring);
    colouringLayout->addWidget(UseAltitude);
    colouringLayout->addWidget(UseSlope);
    colouringLayout->addWidget(QuickDisplay);

    auto* clicks = Named(new QGroupBox("Effect of Left/Right Click", this), "ClickFrame");
    auto* clicksLayout = new QVBoxLayout(clicks);
    fxCamera = Named(new QRadioButton("Set Camera/Target", clicks), "fxCamera");
    fxCentre = Named(new QRadioButton("None/Centre View", clicks), "fxCentre");
    fxZoom = Named(new QRadioButton("Zoom In/Out", clicks), "fxZoom");
    fxCoords = Named(new QRadioButton("Object Coord#1 / #2", clicks), "fxCoords");
    fxTrajectory = Named(new QRadioButton("Trajectory Cam/Tar", clicks), "fxTrajectory");
    for (QRadioButton* mode : {fxCamera, fxCentre, fxZoom, fxCoords, fxTrajectory})
        clicksLayout->addWidget(mode);
    // Camera/Target is the default click mode.
    fxCamera->setChecked(true);

    auto* side = new QVBoxLayout;
    side->addLayout(readOuts);
    side->addWidget(colouring);
    side->addWidget(clicks);
    side->addWidget(ZoomAmount);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ReDrawButton);
    buttons->addWidget(ResetButton);
    side->addLayout(buttons);
    side->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picTerrain, 0, Qt::AlignTop);
    layout->addLayout(side);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmTerrain::Connect() {
    picTerrain->MouseUp = [this](QMouseEvent* event) { picTerrain_MouseUp(event); };
    picTerrain->MouseMove = [this](QMouseEvent* event) { picTerrain_MouseMove(event); };
    connect(ReDrawButton, &QPushButton::clicked, this, [this] { DrawTerrainForm(); });
    connect(ResetButton, &QPushButton::clicked, this, [this] { ResetButtonClick(); });
    for (QRadioButton* option : {UseAltitude, UseSlope}) {
        connect(option, &QRadioButton::clicked, this, [this] { DrawTerrainForm(); });
    }
    connect(QuickDisplay, &QCheckBox::clicked, this, [this] { DrawTerrainForm(); });
    // Any change to X or Y, whether typed or set by the code, recomputes the Z read-out, so
    // callers that want another Z must set it after X and Y.
    connect(X, &QLineEdit::textChanged, this, [this] { ReadOutSurfaceHeight(); });
    connect(Y, &QLineEdit::textChanged, this, [this] { ReadOutSurfaceHeight(); });
}

Qt::WindowFlags frmTerrain::FrameFlags() const {
    // The map has a fixed size; the frame offers no maximise button.
    return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
}

void frmTerrain::DrawTerrainForm() {
    SceneState& scene = app_.scene;
    TerrainMapImage image;
    // Without a terrain file the picture is cleared and the shading key is still recorded, so a
    // later World change with the same key does not redraw an empty map. The title and zoom
    // caption keep their last values.
    if (scene.TerrainFile.empty()) {
        picTerrain->SetPicture(image);
        shaded_ = ShadingKeyOf(scene);
        return;
    }
    setWindowTitle(QString::fromStdString("Terrain: " + FileNameOfPath(scene.TerrainFile, true)));
    // Pending edits are committed so the map is drawn from the current scene values.
    app_.document.CommitPendingEdits();
    TerrainMapOptions options;
    options.UseSlope = UseSlope->isChecked();
    options.QuickDisplay = QuickDisplay->isChecked();
    DrawTerrainMap(scene, options, image, app_.ui);
    shaded_ = ShadingKeyOf(scene);
    picTerrain->SetPicture(image);
    // The zoom is shown with two decimals, so 1.5 appears as " Zoom: 1.50".
    ZoomAmount->setText(QString::fromStdString(" Zoom: " + FormatNumber(scene.MapZoom, "0.00")));
    // The overlays are drawn again over the new picture.
    Plotshapes();
}

void frmTerrain::RedrawIfShadingChanged() {
    // A hidden window skips the redraw, and shaded_ stays on the key of the last drawn map.
    if (isVisible() && ShadingKeyOf(app_.scene) != shaded_) DrawTerrainForm();
}

void frmTerrain::Plotshapes() {
    app_.document.CommitPendingEdits();
    const SceneState& scene = app_.scene;
    OverlayInputs inputs;
    inputs.CrossX = Single(X);
    inputs.CrossY = Single(Y);
    // The shown set is a 1-based index. A missing link gives 0, and any index outside
    // 1..ObjectCount shows no set; for example, 3 shows none when there are two sets.
    const int set = Links.ShownObjectSet ? Links.ShownObjectSet() : 0;
    if (set >= 1 && set <= scene.ObjectCount())
        inputs.ShownSet = &scene.Objects[static_cast<std::size_t>(set - 1)];
    const std::optional<TrajectoryPoint> frame =
        Links.ShownFrame ? Links.ShownFrame() : std::nullopt;
    // ShownFrame points at the local frame, which lives until PlotOverlays has returned.
    if (frame) inputs.ShownFrame = &*frame;
    picTerrain->SetOverlays(PlotOverlays(scene, inputs), true);
}

void frmTerrain::PlotMapPoint(int column, int row, Colour colour, int width) {
    picTerrain->PaintPoint(column, row, colour, width);
}

void frmTerrain::ReadOutSurfaceHeight() {
    Z->setText(General(CalcElevation(app_.scene, Single(X), Single(Y), false)));
}

void frmTerrain::picTerrain_MouseUp(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    // Only the left and right buttons act; any other button leaves the read-outs and the scene
    // untouched.
    if (!left && event->button() != Qt::RightButton) return;
    const int mx = MapRound(event->position().x());
    const int my = MapRound(event->position().y());
    // ReadMapPoint is given the "Fix above terrain" height along with the rounded pixel.
    const MapPoint p = ReadMapPoint(app_.scene, mx, my, Single(FixHeight));
    X->setText(General(p.X));
    Y->setText(General(p.Y));
    // Z is set after X and Y because their textChanged handlers overwrite Z with the surface
    // height; setting it last keeps the value ReadMapPoint returned.
    Z->setText(General(p.Z));
    Slope->setText(General(p.Slope));
    ClickAction(left, p.X, p.Y, p.Z, mx, my);
    // The overlays are redrawn after the action, so they show the cross at the new read-outs.
    Plotshapes();
}

void frmTerrain::ClickAction(bool left, float x, float y, float z, int mx, int my) {
    SceneState& scene = app_.scene;
    if (fxCamera->isChecked()) {
        // The left button sets the camera and the right button the target, each one unit above the
        // clicked point's z.
        MoveCamera(!left, x, y, z + 1);
    } else if (fxCentre->isChecked()) {
        // In centre mode the left button only fills the read-outs.
        if (left) return;
        CentreMapOn(scene, mx, my);
        DrawTerrainForm();
    } else if (fxZoom->isChecked()) {
        // The map is redrawn only when the zoom function returns true.
        if (left ? ZoomMapIn(scene, mx, my) : ZoomMapOut(scene, mx, my)) DrawTerrainForm();
    } else if (fxCoords->isChecked()) {
        const int set = Links.ShownObjectSet ? Links.ShownObjectSet() : 0;
        // Object coordinates need a shown set in 1..ObjectCount; without one, the click only fills
        // the read-outs.
        if (set < 1 || set > scene.ObjectCount()) return;
        if (left) {
            if (Links.SetObjectCoord1) Links.SetObjectCoord1(x, y, z);
            return;
        }
        // The second coordinate is derived from the shown set and the clicked point, with 0 as its
        // fourth component. An empty result sets nothing.
        const auto coord2 =
            Coord2FromClick(scene.Objects[static_cast<std::size_t>(set - 1)], {x, y, z, 0});
        if (coord2 && Links.SetObjectCoord2) Links.SetObjectCoord2(coord2->X, coord2->Y, coord2->Z);
    } else if (fxTrajectory->isChecked()) {
        // The first argument is true for the right button, matching the camera mode, where right
        // sets the target.
        if (Links.SetTrajectoryPoint) Links.SetTrajectoryPoint(!left, x, y, z);
    }
}

void frmTerrain::MoveCamera(bool target, float x, float y, float z) {
    // Pending edits are committed first, so they are in the scene before the point changes and the
    // angles are recomputed.
    app_.document.CommitPendingEdits();
    SceneState& scene = app_.scene;
    LockedVector& point = target ? scene.Target : scene.Camera;
    point.X = x;
    point.Y = y;
    point.Z = z;
    // Heading and pitch are recomputed from camera to target whichever point moved; Direction.Z
    // goes in unchanged and is not written.
    const ViewAngles angles = AnglesFromTarget(ToDoubleVector(scene.Camera),
                                               ToDoubleVector(scene.Target), scene.Direction.Z);
    scene.Direction.X = static_cast<float>(angles.Heading);
    scene.Direction.Y = static_cast<float>(angles.Pitch);
    // The Camera window, the previews and this map follow the camera.
    app_.document.AnnouncePartChanged(ScenePart::Camera,
                                      SceneEdit{target ? "Set Target" : "Set Camera"});
    if (Links.RedrawPreview) Links.RedrawPreview();
}

void frmTerrain::picTerrain_MouseMove(QMouseEvent* event) {
    const SceneState& scene = app_.scene;
    const int mx = MapRound(event->position().x());
    const int my = MapRound(event->position().y());
    // Positions outside 0..TerrainPointsX and 0..TerrainPointsY are ignored; both bounds are
    // inclusive.
    if (mx < 0 || my < 0 || mx > scene.TerrainPointsX || my > scene.TerrainPointsY) return;
    const float x = MapToTerrainX(scene, mx);
    // The row is measured from kMapLastPixel, so the row kMapLastPixel goes in as 0.
    const float y = MapToTerrainY(scene, kMapLastPixel - my);
    xBox->setText(" x: " + General(x));
    yBox->setText(" y: " + General(y));
    // The hover captions change on every move. The read-outs and overlays follow only while the
    // left button is held, so a drag carries the cross along.
    if (!(event->buttons() & Qt::LeftButton)) return;
    X->setText(General(x));
    Y->setText(General(y));
    // Z is set after X and Y for the same reason as in picTerrain_MouseUp; here it holds the same
    // surface height their handlers compute.
    Z->setText(General(CalcElevation(scene, x, y, false)));
    Slope->setText(General(CalcSlope(scene, x, y, true)));
    Plotshapes();
}

void frmTerrain::ResetButtonClick() {
    // Resets the map view stored in the scene, then redraws the map at that view.
    ResetMapView(app_.scene);
    DrawTerrainForm();
}

// Checking one mode's button unchecks the others in the group, since Qt radio buttons that share a
// parent are exclusive.
void frmTerrain::ClickSetsObjectCoordinates() { fxCoords->setChecked(true); }

void frmTerrain::ClickSetsTrajectoryPoint() { fxTrajectory->setChecked(true); }

} // namespace arbolith
