#include "ui/frmObjects.h"

#include "core/number_text.h"
#include "core/scene_defaults.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "placement/place_objects.h"
#include "ui/probability_curve.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace arbolith {

namespace {

constexpr int kNumberLength = 8;

QString General(double value) { return QString::fromStdString(NumberToText(value)); }
float Single(const QLineEdit* box) { return LeadingSingle(box->text().toStdString()); }

QLineEdit* NumberBox(QWidget* parent, const char* name, const char* text) {
    auto* box = new QLineEdit(QString::fromUtf8(text), parent);
    box->setObjectName(name);
    box->setMaxLength(kNumberLength);
    box->setMaximumWidth(70);
    return box;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, bool checked) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QRadioButton* Option(QWidget* parent, const char* name, const char* caption) {
    auto* option = new QRadioButton(QString::fromUtf8(caption), parent);
    option->setObjectName(name);
    return option;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    return button;
}

QColor ToQColor(Colour colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

const char* const kShapes[] = {"Point", "Line",  "Ellipse",   "Ellipsoid",
                               "Box 1", "Box 2", "Image Map", "Flight Path"};
constexpr int kPoint = 1;
constexpr int kImageMap = 7;
constexpr int kFlightPath = 8;

void SetVisible(const std::vector<QWidget*>& group, bool visible) {
    for (QWidget* widget : group) widget->setVisible(visible);
}
void SetEnabledGroup(const std::vector<QWidget*>& group, bool enabled) {
    for (QWidget* widget : group) widget->setEnabled(enabled);
}

std::string UpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

} // namespace

frmObjects::frmObjects(AppContext& app, QWidget* parent)
    : ToolWindow(app, "Objects", OnClose::Hide, parent) {
    setObjectName("frmObjects");
    setWindowTitle("Objects List");
    BuildControls();
    Connect();
    SetMarkerColour(Rgb(255, 0, 0));
    SetWide(false);
    SetObjectList();
}

void frmObjects::BuildControls() {
    ObjectsList = new QListWidget(this);
    ObjectsList->setObjectName("ObjectsList");
    ObjectsList->setMinimumHeight(300);
    ObjectsList->setFixedWidth(190);
    cmdAddObject = Button(this, "cmdAddObject", "Add Object");
    cmdDeleteObject = Button(this, "cmdDeleteObject", "Delete Object");
    cmdDeleteObject->setEnabled(false);
    cmdPlot = Button(this, "cmdPlot", "Plot on Terrain");
    ObjectNumber = new QLineEdit("0", this);
    ObjectNumber->setObjectName("ObjectNumber");
    ObjectNumber->setReadOnly(true);
    ObjectNumber->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(ObjectsList, 1);
    left->addWidget(cmdAddObject);
    left->addWidget(cmdDeleteObject);
    left->addWidget(cmdPlot);

    fraFields = BuildFields();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(fraFields);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* frmObjects::BuildFields() {
    auto* fields = new QWidget(this);
    fields->setObjectName("fraFields");

    // Which object, how, how many.
    auto* general = new QGroupBox(fields);
    auto* g = new QGridLayout(general);
    Description = new QLineEdit(general);
    Description->setObjectName("Description");
    ObjectName = new QComboBox(general);
    ObjectName->setObjectName("ObjectName");
    ObjectName->setEditable(true);
    ObjectName->setInsertPolicy(QComboBox::NoInsert);
    ObjectName->setMinimumWidth(220);
    shpType = new QComboBox(general);
    shpType->setObjectName("shpType");
    for (const char* shape : kShapes) shpType->addItem(shape);
    Density = NumberBox(general, "Density", "10000");
    Density->setToolTip("Specifies number of copies of Object (not applicable to Point shape)");
    MarkerCol = Button(general, "MarkerCol", "");
    MarkerCol->setFixedWidth(40);
    OnorOff = Check(general, "OnorOff", "On", true);
    lstFlightPath = new QComboBox(general);
    lstFlightPath->setObjectName("lstFlightPath");
    lstFlightPath->setEditable(true);
    lstFlightPath->setInsertPolicy(QComboBox::NoInsert);
    auto* densityLabel = new QLabel("Number of Copies:", general);
    auto* markerLabel = new QLabel("Marker Colour:", general);
    auto* flightPathLabel = new QLabel("Use Flight Path:", general);
    g->addWidget(new QLabel("Object Label:", general), 0, 0);
    g->addWidget(Description, 0, 1, 1, 3);
    g->addWidget(new QLabel("Object Type:", general), 1, 0);
    g->addWidget(ObjectName, 1, 1, 1, 3);
    g->addWidget(new QLabel("Distribution Shape ", general), 2, 0);
    g->addWidget(shpType, 2, 1);
    g->addWidget(OnorOff, 2, 3);
    g->addWidget(densityLabel, 3, 0);
    g->addWidget(Density, 3, 1);
    g->addWidget(markerLabel, 3, 2);
    g->addWidget(MarkerCol, 3, 3);
    g->addWidget(flightPathLabel, 4, 0);
    g->addWidget(lstFlightPath, 4, 1, 1, 3);
    hasFlightPath_ = {lstFlightPath, flightPathLabel};
    hasDupes_ = {Density, densityLabel, markerLabel};

    // Where.
    auto* coords = new QGroupBox(fields);
    auto* c = new QGridLayout(coords);
    px1 = NumberBox(coords, "px1", "0");
    py1 = NumberBox(coords, "py1", "0");
    pz1 = NumberBox(coords, "pz1", "0");
    px2 = NumberBox(coords, "px2", "0");
    py2 = NumberBox(coords, "py2", "0");
    pz2 = NumberBox(coords, "pz2", "0");
    LockHeight = Check(coords, "LockHeight", "Lock Shape(s) to Terrain", true);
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
    hasCoord1_ = {px1, py1, pz1, coord1Label, headX, headY, headZ};
    hasCoord2_ = {px2, py2, pz2, coord2Label};

    // Orientation and size.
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
    rxl = Check(rotation, "rxl", "Fix", true);
    ryl = Check(rotation, "ryl", "Fix", true);
    rzl = Check(rotation, "rzl", "Fix", true);
    sx = NumberBox(scale, "sx", "1");
    sy = NumberBox(scale, "sy", "1");
    sz = NumberBox(scale, "sz", "1");
    sxl = Check(scale, "sxl", "Fix", true);
    syl = Check(scale, "syl", "Fix", true);
    szl = Check(scale, "szl", "Fix", true);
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

    // How the copies spread.
    auto* spread = new QGroupBox(fields);
    auto* d = new QGridLayout(spread);
    UniformDistribution = Option(spread, "UniformDistribution", "Uniform");
    UniformDistribution->setToolTip(
        "Use a Uniform object distribution (only applies to Line and Box shapes)");
    UniformDistribution->setChecked(true);
    RandomDistribution = Option(spread, "RandomDistribution", "Random - Seed:");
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

    auto* water = new QGroupBox("Water", fields);
    auto* w = new QVBoxLayout(water);
    IgnoreWater = Option(water, "IgnoreWater", "Ignore");
    AvoidWater = Option(water, "AvoidWater", "Avoid Water");
    AvoidWater->setToolTip("Objects are positioned away from the water");
    FloatOnWater = Option(water, "FloatOnWater", "Float");
    FloatOnWater->setToolTip("Objects Sit on the Water");
    SinkInWater = Option(water, "SinkInWater", "Sink");
    SinkInWater->setToolTip("Objects sit on the terrain (irrespective of water level)");
    AvoidLand = Option(water, "AvoidLand", "Avoid Land");
    IgnoreWater->setChecked(true);
    for (QWidget* option : {IgnoreWater, AvoidWater, FloatOnWater, SinkInWater, AvoidLand})
        w->addWidget(option);
    hasWater_ = {IgnoreWater, AvoidWater, FloatOnWater, SinkInWater};

    // Where copies are likely: altitude and slope curves, distances between copies.
    auto* curves = new QWidget(fields);
    auto* k = new QGridLayout(curves);
    k->setContentsMargins(0, 0, 0, 0);
    auto* altitude = new QGroupBox("Altitude Distribution", curves);
    auto* a = new QGridLayout(altitude);
    auto* slope = new QGroupBox("Slope Distribution", curves);
    auto* sl = new QGridLayout(slope);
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
    k->addWidget(new ProbabilityCurve(curves), 0, 2);
    k->addWidget(separation, 1, 0, 1, 3);
    hasProbDistrib_ = {altitude, slope, separation};

    auto* layout = new QGridLayout(fields);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(general, 0, 0, 1, 2);
    layout->addWidget(coords, 0, 2, 1, 2);
    layout->addWidget(rotation, 1, 0);
    layout->addWidget(scale, 1, 1);
    layout->addWidget(spread, 1, 2);
    layout->addWidget(water, 1, 3);
    layout->addWidget(curves, 2, 0, 1, 4);
    return fields;
}

void frmObjects::Connect() {
    connect(ObjectsList, &QListWidget::currentRowChanged, this, [this] { ListClick(); });
    connect(cmdAddObject, &QPushButton::clicked, this, [this] { AddObjectClick(); });
    connect(cmdDeleteObject, &QPushButton::clicked, this, [this] { DeleteObjectClick(); });
    connect(cmdPlot, &QPushButton::clicked, this, [this] { PlotOnTerrainClick(); });
    connect(MarkerCol, &QPushButton::clicked, this, [this] { MarkerColClick(); });
    connect(shpType, &QComboBox::activated, this, [this] { SetShape(); });
    connect(LockHeight, &QCheckBox::toggled, this, [this] { LockHeightClick(); });
}

std::int32_t frmObjects::ShownObject() const {
    return static_cast<std::int32_t>(ObjectNumber->text().toInt());
}

bool frmObjects::IsWide() const { return fraFields->isVisibleTo(this); }

SceneObject* frmObjects::Shown() {
    const std::int32_t index = ShownObject();
    // A scene load replaces the sets under the window; an index past the new list shows nothing.
    if (index < 1 || index > app_.scene.ObjectCount()) return nullptr;
    return &Element(app_.scene.Objects, index);
}

void frmObjects::SetMarkerColour(Colour colour) {
    markerColour_ = colour;
    MarkerCol->setStyleSheet(QString("background-color: %1").arg(ToQColor(colour).name()));
}

void frmObjects::LockHeightClick() {
    const bool locked = LockHeight->isChecked();
    pz1->setEnabled(!locked);
    pz2->setEnabled(!locked);
    ZOffset->setEnabled(locked);
}

void frmObjects::SetWide(bool wide) {
    fraFields->setVisible(wide);
    adjustSize();
    if (SubWindow()) SubWindow()->adjustSize();
}

void frmObjects::UpdateForm() {
    const SceneObject* set = Shown();
    if (!set) return;
    Description->setText(QString::fromStdString(set->Name));
    const QString type = QString::fromStdString(set->Type);
    const int entry = ObjectName->findText(type);
    if (entry >= 0) ObjectName->setCurrentIndex(entry);
    ObjectName->setEditText(type);
    shpType->setCurrentIndex(set->Shape >= 1 && set->Shape <= kFlightPath ? set->Shape - 1 : -1);
    Density->setText(General(set->Density));
    SetMarkerColour(set->MarkerColour);
    OnorOff->setChecked(set->QualityLevel > 0);
    lstFlightPath->setEditText(QString::fromStdString(set->FlightPath));
    px1->setText(General(set->Coord1.X));
    py1->setText(General(set->Coord1.Y));
    pz1->setText(General(set->Coord1.Z));
    px2->setText(General(set->Coord2.X));
    py2->setText(General(set->Coord2.Y));
    pz2->setText(General(set->Coord2.Z));
    LockHeight->setChecked(IsSet(set->Coord1.Zlock));
    LockHeightClick();
    ZOffset->setText(General(set->ZOffset));
    rx->setText(General(set->Rotation.X));
    ry->setText(General(set->Rotation.Y));
    rz->setText(General(set->Rotation.Z));
    rxl->setChecked(IsSet(set->Rotation.Xlock));
    ryl->setChecked(IsSet(set->Rotation.Ylock));
    rzl->setChecked(IsSet(set->Rotation.Zlock));
    sx->setText(General(set->Scale.X));
    sy->setText(General(set->Scale.Y));
    sz->setText(General(set->Scale.Z));
    sxl->setChecked(IsSet(set->Scale.Xlock));
    syl->setChecked(IsSet(set->Scale.Ylock));
    szl->setChecked(IsSet(set->Scale.Zlock));
    (IsSet(set->Uniform) ? UniformDistribution : RandomDistribution)->setChecked(true);
    Seed->setText(General(set->Seed));
    XYVar->setText(General(set->XYvariance));
    ScalingAmount->setText(General(set->ScalingAmount));
    QRadioButton* const water[] = {IgnoreWater, AvoidWater, FloatOnWater, SinkInWater, AvoidLand};
    if (set->EffectOfWater >= 0 && set->EffectOfWater <= 4)
        water[set->EffectOfWater]->setChecked(true);
    HeightA->setText(General(set->HeightA));
    HeightB->setText(General(set->HeightB));
    HeightC->setText(General(set->HeightC));
    HeightD->setText(General(set->HeightD));
    SlopeA->setText(General(set->SlopeA));
    SlopeB->setText(General(set->SlopeB));
    SlopeC->setText(General(set->SlopeC));
    SlopeD->setText(General(set->SlopeD));
    SeparationMin->setText(General(set->SeparationMin));
    SeparationMax->setText(General(set->SeparationMax));
    StoreForm();
}

void frmObjects::StoreForm() {
    SceneObject* set = Shown();
    if (!set) return;
    set->Name = Description->text().toStdString();
    set->Type = ObjectName->currentText().toStdString();
    set->Shape = static_cast<std::int16_t>(shpType->currentIndex() + 1);
    set->Density = std::fabs(Single(Density));
    set->MarkerColour = markerColour_;
    set->QualityLevel = OnorOff->isChecked() ? 1 : 0;
    set->FlightPath = lstFlightPath->currentText().toStdString();
    set->Coord1.X = Single(px1);
    set->Coord1.Y = Single(py1);
    set->Coord1.Z = Single(pz1);
    set->Coord2.X = Single(px2);
    set->Coord2.Y = Single(py2);
    set->Coord2.Z = Single(pz2);
    set->Coord1.Zlock = ToFlag(LockHeight->isChecked());
    set->ZOffset = Single(ZOffset);
    set->Rotation.X = Single(rx);
    set->Rotation.Y = Single(ry);
    set->Rotation.Z = Single(rz);
    set->Rotation.Xlock = ToFlag(rxl->isChecked());
    set->Rotation.Ylock = ToFlag(ryl->isChecked());
    set->Rotation.Zlock = ToFlag(rzl->isChecked());
    set->Scale.X = Single(sx);
    set->Scale.Y = Single(sy);
    set->Scale.Z = Single(sz);
    set->Scale.Xlock = ToFlag(sxl->isChecked());
    set->Scale.Ylock = ToFlag(syl->isChecked());
    set->Scale.Zlock = ToFlag(szl->isChecked());
    set->Uniform = ToFlag(UniformDistribution->isChecked());
    set->Seed = Single(Seed);
    set->XYvariance = Single(XYVar);
    set->ScalingAmount = Single(ScalingAmount);
    QRadioButton* const water[] = {IgnoreWater, AvoidWater, FloatOnWater, SinkInWater, AvoidLand};
    for (std::int16_t i = 0; i < 5; ++i) {
        if (water[i]->isChecked()) set->EffectOfWater = i;
    }
    set->HeightA = Single(HeightA);
    set->HeightB = Single(HeightB);
    set->HeightC = Single(HeightC);
    set->HeightD = Single(HeightD);
    set->SlopeA = Single(SlopeA);
    set->SlopeB = Single(SlopeB);
    set->SlopeC = Single(SlopeC);
    set->SlopeD = Single(SlopeD);
    set->SeparationMin = Single(SeparationMin);
    set->SeparationMax = Single(SeparationMax);
    // The list shows the label as stored, not the one the set had when the list was filled.
    if (QListWidgetItem* item = ObjectsList->item(ShownObject() - 1)) {
        const QString name = QString::fromStdString(set->Name);
        if (item->text() != name) item->setText(name);
    }
    if (hooks.plotShapes) hooks.plotShapes();
}

void frmObjects::SetObjectList() {
    std::vector<QString> entries;
    entries.reserve(app_.scene.Library.size());
    for (const LibraryObject& object : app_.scene.Library) {
        entries.push_back(QString::fromStdString(UpperAscii(object.Group) + " - " + object.Name));
    }
    std::sort(entries.begin(), entries.end());
    const QString typed = ObjectName->currentText();
    {
        const QSignalBlocker blocker(ObjectName);
        ObjectName->clear();
        for (const QString& entry : entries) ObjectName->addItem(entry);
        const int match = ObjectName->findText(typed);
        ObjectName->setCurrentIndex(match);
        ObjectName->setEditText(typed);
    }
    FillSetNames();
}

void frmObjects::FillSetNames() {
    const QSignalBlocker blocker(ObjectsList);
    ObjectsList->clear();
    for (const SceneObject& set : app_.scene.Objects) {
        ObjectsList->addItem(QString::fromStdString(set.Name));
    }
    ObjectsList->setCurrentRow(Shown() ? ShownObject() - 1 : -1);
}

void frmObjects::SetFlightPathsList() {
    const QString current = lstFlightPath->currentText();
    const QSignalBlocker blocker(lstFlightPath);
    lstFlightPath->clear();
    for (const FlightPath& path : app_.scene.FlightPaths) {
        lstFlightPath->addItem(QString::fromStdString(path.Name));
    }
    const int match = lstFlightPath->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    lstFlightPath->setCurrentIndex(match);
    lstFlightPath->setEditText(current);
}

void frmObjects::ReLoadForm() {
    if (!Shown()) {
        ObjectNumber->setText("0");
        cmdDeleteObject->setEnabled(false);
        SetWide(false);
    }
    FillSetNames();
    if (!Shown()) return;
    SetFlightPathsList();
    UpdateForm();
    SetEnabled();
}

void frmObjects::SetShape() {
    const int shape = shpType->currentIndex() + 1;
    if (shape == kPoint || shape == kFlightPath) {
        IgnoreWater->setChecked(true);
        Density->setText("1");
    }
    SetEnabled();
}

void frmObjects::SetEnabled() {
    const int shape = shpType->currentIndex() + 1;
    const bool point = shape == kPoint;
    const bool imageMap = shape == kImageMap;
    const bool flightPath = shape == kFlightPath;
    const bool area = !point && !imageMap && !flightPath;
    SetVisible(hasFlightPath_, flightPath);
    SetVisible(hasCoord1_, point || area);
    SetVisible(hasCoord2_, area || flightPath);
    const bool distributed = area || imageMap;
    SetEnabledGroup(hasProbDistrib_, distributed);
    SetEnabledGroup(hasWater_, distributed);
    SetEnabledGroup(hasDupes_, distributed);
}

void frmObjects::ListClick() {
    const int row = ObjectsList->currentRow();
    if (row < 0) return;
    StoreForm();
    SetWide(true);
    cmdDeleteObject->setEnabled(true);
    ObjectNumber->setText(QString::number(row + 1));
    if (hooks.objectClickMode) hooks.objectClickMode();
    SetFlightPathsList();
    UpdateForm();
    SetShape();
}

void frmObjects::AddObjectClick() {
    const std::int32_t index = AddObjectSet(app_.scene);
    ObjectsList->addItem(QString::fromStdString(Element(app_.scene.Objects, index).Name));
    ObjectsList->setCurrentRow(index - 1);
    SetShape();
}

void frmObjects::DeleteObjectClick() {
    const std::int32_t index = ShownObject();
    if (!Shown()) return;
    const Answer answer =
        app_.ui.Ask("Are you sure you want to remove the selected Object from the scene?",
                    Buttons::YesNo, MessageIcon::Question, "Arbolith", Answer::No);
    if (answer != Answer::Yes) return;
    SceneState& scene = app_.scene;
    ObjectNumber->setText("0");
    const auto position = static_cast<std::size_t>(index - 1);
    scene.Objects.erase(scene.Objects.begin() + static_cast<std::ptrdiff_t>(position));
    // Candidate points of the image map belong to sets by index; keep them with their sets.
    if (position < scene.ImageMapPoints.size()) {
        scene.ImageMapPoints.erase(scene.ImageMapPoints.begin() +
                                   static_cast<std::ptrdiff_t>(position));
    }
    // Placed copies name their sets by index, which has just shifted.
    InvalidatePlacement(scene);
    {
        const QSignalBlocker blocker(ObjectsList);
        delete ObjectsList->takeItem(index - 1);
        ObjectsList->setCurrentRow(-1);
    }
    cmdDeleteObject->setEnabled(false);
    SetWide(false);
    if (hooks.plotShapes) hooks.plotShapes();
}

void frmObjects::MarkerColClick() {
    std::optional<Colour> chosen;
    if (hooks.chooseColour) {
        chosen = hooks.chooseColour(markerColour_);
    } else {
        const QColor colour = QColorDialog::getColor(ToQColor(markerColour_), this);
        if (colour.isValid()) chosen = Rgb(colour.red(), colour.green(), colour.blue());
    }
    if (chosen) SetMarkerColour(*chosen);
}

void frmObjects::PlotOnTerrainClick() {
    StoreForm();
    const ImageMapPicture* picture = hooks.imageMap ? hooks.imageMap() : nullptr;
    const PlacementResult placed = PlaceObjects(app_.scene, app_.ui, picture);
    // An aborted run marks nothing: the copies so far are only part of the scene.
    if (placed.status == PlacementResult::Status::Cancelled ||
        placed.status == PlacementResult::Status::Failed) {
        return;
    }
    if (hooks.markPlaced) hooks.markPlaced(PlacedMarks(app_.scene), MarkPenWidth(app_.scene.MapZoom));
}

void frmObjects::showEvent(QShowEvent* event) {
    ToolWindow::showEvent(event);
    if (watchingFrame_ || !SubWindow()) return;
    watchingFrame_ = true;
    connect(SubWindow(), &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                const bool wasActive = before.testFlag(Qt::WindowActive);
                const bool isActive = now.testFlag(Qt::WindowActive);
                if (!wasActive && isActive) Activated();
                if (wasActive && !isActive) Deactivated();
            });
}

void frmObjects::Activated() { InvalidatePlacement(app_.scene); }

void frmObjects::Deactivated() {
    StoreForm();
    InvalidatePlacement(app_.scene);
}

} // namespace arbolith
