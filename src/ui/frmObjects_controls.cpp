// The controls of the Objects List and where they sit; the behaviour is in frmObjects.cpp.

#include "ui/frmObjects.h"

#include "ui/named_controls.h"
#include "ui/probability_curve.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace arbolith {

namespace {

// Room for every value a set can hold ("-1.234568E+07"): a box that cut a longer text short
// would change the value merely by showing it.
constexpr int kNumberLength = 13;

// Every numeric field of the window is made here: it is named so it can be found by name, capped
// at kNumberLength characters and 56 pixels wide, and it shows the given text until a set is
// loaded into it.
QLineEdit* NumberBox(QWidget* parent, const char* name, const char* text) {
    auto* box = new QLineEdit(QString::fromUtf8(text), parent);
    box->setObjectName(name);
    box->setMaxLength(kNumberLength);
    box->setMaximumWidth(56);
    return box;
}

// shpType gets its items in this order, so an item's index follows its position here; inserting or
// reordering an entry shifts the index of every later shape.
const char* const kShapes[] = {"Point", "Line",  "Ellipse",   "Ellipsoid",
                               "Box 1", "Box 2", "Image Map", "Flight Path"};

} // namespace

// The list and its three buttons form a left column, with fraFields to their right. SetFixedSize
// makes the window take its layout's size, so showing or hiding fraFields, or controls inside it,
// resizes the window instead of leaving empty room.
void frmObjects::BuildControls() {
    ObjectsList = new QListWidget(this);
    ObjectsList->setObjectName("ObjectsList");
    ObjectsList->setMinimumHeight(200); // short enough to share a 1366 x 768 screen
    ObjectsList->setFixedWidth(150);
    // Long names end in "..." (their whole text is the item's tool tip) rather than scroll.
    ObjectsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ObjectsList->setTextElideMode(Qt::ElideRight);
    cmdAddObject = NamedButton(this, "cmdAddObject", "Add Object");
    cmdDeleteObject = NamedButton(this, "cmdDeleteObject", "Delete Object");
    // No set is selected when the window is built, so there is nothing to delete yet.
    cmdDeleteObject->setEnabled(false);
    cmdPlot = NamedButton(this, "cmdPlot", "Plot on Terrain");
    // This is a read-only field that is never shown: it holds a number the user neither sees nor
    // edits.
    ObjectNumber = new QLineEdit("0", this);
    ObjectNumber->setObjectName("ObjectNumber");
    ObjectNumber->setReadOnly(true);
    ObjectNumber->hide();

    auto* left = new QVBoxLayout;
    // Stretch 1 gives the list any extra height, while the three buttons keep their natural size.
    left->addWidget(ObjectsList, 1);
    left->addWidget(cmdAddObject);
    left->addWidget(cmdDeleteObject);
    left->addWidget(cmdPlot);

    fraFields = BuildFields();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(fraFields);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The grid puts General (columns 0 to 1) and Coordinates (columns 2 to 3) in row 0, Rotation,
// Scale, Spread and Water one per column in row 1, and the curves across all four columns in row
// 2.
QWidget* frmObjects::BuildFields() {
    auto* fields = new QWidget(this);
    fields->setObjectName("fraFields");

    // The groups make their controls in tab order.
    QGroupBox* general = BuildGeneralGroup(fields);
    QGroupBox* coords = BuildCoordinatesGroup(fields);
    const auto [rotation, scale] = BuildRotationAndScaleGroups(fields);
    QGroupBox* spread = BuildSpreadGroup(fields);
    QGroupBox* water = BuildWaterGroup(fields);
    QWidget* curves = BuildCurves(fields);

    auto* layout = new QGridLayout(fields);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(4);
    // Narrow group margins keep the whole window within the room beside the terrain map on a
    // 1366 x 768 screen.
    for (QGroupBox* group : fields->findChildren<QGroupBox*>()) {
        // findChildren searches recursively, so this also reaches the Altitude, Slope and
        // Separation groups nested in the curves widget. Each builder gives its group a layout, so
        // layout() is set here.
        group->layout()->setContentsMargins(5, 5, 5, 5);
    }
    layout->addWidget(general, 0, 0, 1, 2);
    layout->addWidget(coords, 0, 2, 1, 2);
    layout->addWidget(rotation, 1, 0);
    layout->addWidget(scale, 1, 1);
    layout->addWidget(spread, 1, 2);
    layout->addWidget(water, 1, 3);
    layout->addWidget(curves, 2, 0, 1, 4);
    return fields;
}

// Which object, how, how many.
QGroupBox* frmObjects::BuildGeneralGroup(QWidget* fields) {
    // This group has no title; its rows carry their own captions.
    auto* general = new QGroupBox(fields);
    auto* g = new QGridLayout(general);
    Description = new QLineEdit(general);
    Description->setObjectName("Description");
    ObjectName = new QComboBox(general);
    ObjectName->setObjectName("ObjectName");
    // The field is editable, but with NoInsert typed text only becomes the current text and is
    // never added to the item list.
    ObjectName->setEditable(true);
    ObjectName->setInsertPolicy(QComboBox::NoInsert);
    ObjectName->setMinimumWidth(170);
    // The items come from kShapes, so the combo's current index is the position in that table, for
    // example 6 for Image Map.
    shpType = new QComboBox(general);
    shpType->setObjectName("shpType");
    for (const char* shape : kShapes) shpType->addItem(shape);
    Density = NumberBox(general, "Density", "10000");
    Density->setToolTip("Specifies number of copies of Object (not applicable to Point shape)");
    MarkerCol = NamedButton(general, "MarkerCol", "");
    MarkerCol->setFixedWidth(40);
    OnorOff = NamedCheck(general, "OnorOff", "On", true);
    lstFlightPath = new QComboBox(general);
    lstFlightPath->setObjectName("lstFlightPath");
    lstFlightPath->setEditable(true);
    lstFlightPath->setInsertPolicy(QComboBox::NoInsert);
    lblDensity = new QLabel("Number of Copies:", general);
    lblDensity->setObjectName("lblDensity");
    lblImageMapCopies = new QLabel(general);
    lblImageMapCopies->setObjectName("lblImageMapCopies");
    // Shown for Image Map sets only; its row stays, so the window keeps its size.
    QSizePolicy keepRow = lblImageMapCopies->sizePolicy();
    keepRow.setRetainSizeWhenHidden(true);
    lblImageMapCopies->setSizePolicy(keepRow);
    lblImageMapCopies->hide();
    auto* markerLabel = new QLabel("Marker Colour:", general);
    auto* flightPathLabel = new QLabel("Use Flight Path:", general);
    g->addWidget(new QLabel("Object Label:", general), 0, 0);
    g->addWidget(Description, 0, 1, 1, 3);
    g->addWidget(new QLabel("Object Type:", general), 1, 0);
    g->addWidget(ObjectName, 1, 1, 1, 3);
    g->addWidget(new QLabel("Distribution Shape ", general), 2, 0);
    g->addWidget(shpType, 2, 1);
    g->addWidget(OnorOff, 2, 3);
    g->addWidget(lblDensity, 3, 0);
    g->addWidget(Density, 3, 1);
    g->addWidget(markerLabel, 3, 2);
    g->addWidget(MarkerCol, 3, 3);
    g->addWidget(flightPathLabel, 4, 0);
    g->addWidget(lstFlightPath, 4, 1, 1, 3);
    g->addWidget(lblImageMapCopies, 5, 0, 1, 4);
    // Each vector gathers fields together with their captions, so a group that is shown, hidden or
    // disabled as one leaves no caption behind without its field.
    hasFlightPath_ = {lstFlightPath, flightPathLabel};
    hasDupes_ = {Density, lblDensity, markerLabel};
    return general;
}

// Where.
QGroupBox* frmObjects::BuildCoordinatesGroup(QWidget* fields) {
    // Both coordinate rows start at 0, and the Lock Shape(s) to Terrain box starts checked.
    auto* coords = new QGroupBox(fields);
    auto* c = new QGridLayout(coords);
    px1 = NumberBox(coords, "px1", "0");
    py1 = NumberBox(coords, "py1", "0");
    pz1 = NumberBox(coords, "pz1", "0");
    px2 = NumberBox(coords, "px2", "0");
    py2 = NumberBox(coords, "py2", "0");
    pz2 = NumberBox(coords, "pz2", "0");
    LockHeight = NamedCheck(coords, "LockHeight", "Lock Shape(s) to Terrain", true);
    LockHeight->setToolTip("Forces all objects to 'sit' on the terrain. 3D Shapes become 2D");
    ZOffset = NumberBox(coords, "ZOffset", "0");
    ZOffset->setToolTip("Vertical Offset for 'Locked' shapes");
    auto* headX = new QLabel("X", coords);
    auto* headY = new QLabel("Y", coords);
    auto* headZ = new QLabel("Z (height)", coords);
    auto* coord1Label = new QLabel("Coord #1", coords);
    auto* coord2Label = new QLabel("Coord #2", coords);
    c->addWidget(headX, 0, 1);
    c->addWidget(headY, 0, 2);
    c->addWidget(headZ, 0, 3);
    c->addWidget(coord1Label, 1, 0);
    c->addWidget(px1, 1, 1);
    c->addWidget(py1, 1, 2);
    c->addWidget(pz1, 1, 3);
    c->addWidget(coord2Label, 2, 0);
    c->addWidget(px2, 2, 1);
    c->addWidget(py2, 2, 2);
    c->addWidget(pz2, 2, 3);
    c->addWidget(LockHeight, 3, 0, 1, 2);
    c->addWidget(new QLabel("Offset:", coords), 3, 2);
    c->addWidget(ZOffset, 3, 3);
    // The X, Y and Z headings belong to the Coord #1 row because they sit above both rows; they go
    // wherever Coord #1 goes.
    hasCoord1_ = {px1, py1, pz1, coord1Label, headX, headY, headZ};
    hasCoord2_ = {px2, py2, pz2, coord2Label};
    return coords;
}

// Orientation and size.
std::pair<QGroupBox*, QGroupBox*> frmObjects::BuildRotationAndScaleGroups(QWidget* fields) {
    // Only the rotation Fix boxes get this tip; the scale Fix boxes have none.
    const char* const fixTip = "Fixes this axis of rotation at the specified amount. If "
                               "unchecked then this axis will have random rotation of specified "
                               "variance";
    auto* rotation = new QGroupBox("Rotation", fields);
    auto* r = new QGridLayout(rotation);
    auto* scale = new QGroupBox("Scale", fields);
    auto* s = new QGridLayout(scale);
    rx = NumberBox(rotation, "rx", "0");
    ry = NumberBox(rotation, "ry", "0");
    rz = NumberBox(rotation, "rz", "0");
    rxl = NamedCheck(rotation, "rxl", "Fix", true);
    ryl = NamedCheck(rotation, "ryl", "Fix", true);
    rzl = NamedCheck(rotation, "rzl", "Fix", true);
    // Scale fields start at 1 and rotation fields at 0, so a new set is neither rotated nor
    // resized.
    sx = NumberBox(scale, "sx", "1");
    sy = NumberBox(scale, "sy", "1");
    sz = NumberBox(scale, "sz", "1");
    sxl = NamedCheck(scale, "sxl", "Fix", true);
    syl = NamedCheck(scale, "syl", "Fix", true);
    szl = NamedCheck(scale, "szl", "Fix", true);
    // These are parallel arrays: entry i of each one goes in row i of its group, so X, Y and Z
    // line up across Rotation and Scale.
    const char* const axes[] = {"X:", "Y:", "Z:"};
    QLineEdit* const rotations[] = {rx, ry, rz};
    QCheckBox* const rotationLocks[] = {rxl, ryl, rzl};
    QLineEdit* const scales[] = {sx, sy, sz};
    QCheckBox* const scaleLocks[] = {sxl, syl, szl};
    for (int i = 0; i < 3; ++i) {
        rotationLocks[i]->setToolTip(fixTip);
        r->addWidget(new QLabel(axes[i], rotation), i, 0);
        r->addWidget(rotations[i], i, 1);
        r->addWidget(rotationLocks[i], i, 2);
        s->addWidget(new QLabel(axes[i], scale), i, 0);
        s->addWidget(scales[i], i, 1);
        s->addWidget(scaleLocks[i], i, 2);
    }
    return {rotation, scale};
}

// How the copies spread.
QGroupBox* frmObjects::BuildSpreadGroup(QWidget* fields) {
    auto* spread = new QGroupBox(fields);
    auto* d = new QGridLayout(spread);
    // Uniform and Random share the spread group as their parent, so as radio buttons they exclude
    // each other; Uniform starts checked.
    UniformDistribution = NamedOption(spread, "UniformDistribution", "Uniform");
    UniformDistribution->setToolTip(
        "Use a Uniform object distribution (only applies to Line and Box shapes)");
    UniformDistribution->setChecked(true);
    RandomDistribution = NamedOption(spread, "RandomDistribution", "Random - Seed:");
    // The defaults are seed 1, position variance 10 and scale variance 10 percent.
    Seed = NumberBox(spread, "Seed", "1");
    XYVar = NumberBox(spread, "XYVar", "10");
    ScalingAmount = NumberBox(spread, "ScalingAmount", "10");
    d->addWidget(UniformDistribution, 0, 0);
    d->addWidget(RandomDistribution, 1, 0);
    d->addWidget(Seed, 1, 1);
    d->addWidget(new QLabel("X-Y-Z Variance:", spread), 2, 0);
    d->addWidget(XYVar, 2, 1);
    d->addWidget(new QLabel("Scale Variance (%)", spread), 3, 0);
    d->addWidget(ScalingAmount, 3, 1);
    return spread;
}

// How the copies meet the water.
QGroupBox* frmObjects::BuildWaterGroup(QWidget* fields) {
    auto* water = new QGroupBox("Water", fields);
    auto* w = new QVBoxLayout(water);
    // All five water options share one parent, so checking one clears the others; Ignore starts
    // checked.
    IgnoreWater = NamedOption(water, "IgnoreWater", "Ignore");
    AvoidWater = NamedOption(water, "AvoidWater", "Avoid Water");
    AvoidWater->setToolTip("Objects are positioned away from the water");
    FloatOnWater = NamedOption(water, "FloatOnWater", "Float");
    FloatOnWater->setToolTip("Objects Sit on the Water");
    SinkInWater = NamedOption(water, "SinkInWater", "Sink");
    SinkInWater->setToolTip("Objects sit on the terrain (irrespective of water level)");
    AvoidLand = NamedOption(water, "AvoidLand", "Avoid Land");
    IgnoreWater->setChecked(true);
    for (QWidget* option : {IgnoreWater, AvoidWater, FloatOnWater, SinkInWater, AvoidLand})
        w->addWidget(option);
    hasWater_ = {IgnoreWater, AvoidWater, FloatOnWater, SinkInWater};
    return water;
}

// Where copies are likely: altitude and slope curves, distances between copies.
QWidget* frmObjects::BuildCurves(QWidget* fields) {
    // With zero margins the nested groups line up with the groups in the rows above them.
    auto* curves = new QWidget(fields);
    auto* k = new QGridLayout(curves);
    k->setContentsMargins(0, 0, 0, 0);
    auto* altitude = new QGroupBox("Altitude Distribution", curves);
    auto* a = new QGridLayout(altitude);
    auto* slope = new QGroupBox("Slope Distribution", curves);
    auto* sl = new QGridLayout(slope);
    // The altitude fields start at -1000, -1000, 1000, 1000 and the slope fields at 0, 0, 90, 90.
    HeightA = NumberBox(altitude, "HeightA", "-1000");
    HeightB = NumberBox(altitude, "HeightB", "-1000");
    HeightC = NumberBox(altitude, "HeightC", "1000");
    HeightD = NumberBox(altitude, "HeightD", "1000");
    SlopeA = NumberBox(slope, "SlopeA", "0");
    SlopeB = NumberBox(slope, "SlopeB", "0");
    SlopeC = NumberBox(slope, "SlopeC", "90");
    SlopeD = NumberBox(slope, "SlopeD", "90");
    const char* const heightLabels[] = {"H-a", "H-b", "H-c", "H-d"};
    const char* const slopeLabels[] = {"S-a", "S-b", "S-c", "S-d"};
    QLineEdit* const heights[] = {HeightA, HeightB, HeightC, HeightD};
    QLineEdit* const slopes[] = {SlopeA, SlopeB, SlopeC, SlopeD};
    // Row i holds the H and S caption i and its field, so A to D run top to bottom in both groups.
    for (int i = 0; i < 4; ++i) {
        a->addWidget(new QLabel(heightLabels[i], altitude), i, 0);
        a->addWidget(heights[i], i, 1);
        sl->addWidget(new QLabel(slopeLabels[i], slope), i, 0);
        sl->addWidget(slopes[i], i, 1);
    }
    auto* separation = new QGroupBox("Separation Distance", curves);
    auto* p = new QGridLayout(separation);
    SeparationMin = NumberBox(separation, "SeparationMin", "0");
    SeparationMin->setToolTip("Minimum distance between objects (USE WITH CAUTION!! - high "
                              "values slow down object positioning considerably)");
    SeparationMax = NumberBox(separation, "SeparationMax", "0");
    SeparationMax->setToolTip("Maximum distance between objects (USE WITH CAUTION!! - low "
                              "values slow down object positioning considerably)");
    p->addWidget(new QLabel("Minimum:", separation), 0, 0);
    p->addWidget(SeparationMin, 0, 1);
    p->addWidget(new QLabel("Maximum:", separation), 1, 0);
    p->addWidget(SeparationMax, 1, 1);
    k->addWidget(altitude, 0, 0);
    k->addWidget(slope, 0, 1);
    // The probability curve sits in column 2, beside the Altitude and Slope groups; Separation
    // spans the row below all three.
    k->addWidget(new ProbabilityCurve(curves), 0, 2);
    k->addWidget(separation, 1, 0, 1, 3);
    // The three groups are gathered so they can be handled as one; the curve widget is not part of
    // this set.
    hasProbDistrib_ = {altitude, slope, separation};
    return curves;
}

} // namespace arbolith
