/*
 * Edits the scene's object sets: a list of the sets, a panel with every field of the one chosen
 * set, and buttons to add, delete and place copies on the terrain. The chosen set is kept only as
 * the 1-based number in ObjectNumber's text, with 0 meaning none, and Shown() checks it against
 * the scene each time. UpdateForm writes a set into the fields and StoreForm reads them back,
 * announcing an edit only when the set changed. Scene notifications rebuild through ReLoadForm or
 * SetObjectList, and other windows take part only through the hooks callbacks, each checked before
 * use.
 */
#include "ui/frmObjects.h"

#include "core/library_type.h"
#include "core/number_text.h"
#include "core/scene_defaults.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "placement/image_map.h"
#include "placement/place_objects.h"
#include "placement/placement_report.h"
#include "ui/code_choice.h"
#include "ui/field_caption.h"
#include "ui/number_fields.h"
#include "ui/scene_document.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace arbolith {

namespace {

// The whole name is also the tool tip, for names longer than the list is wide.
void AddSetItem(QListWidget& list, const std::string& name) {
    // Constructing the item with the list as parent appends it to the list, which owns it.
    auto* item = new QListWidgetItem(QString::fromStdString(name), &list);
    item->setToolTip(item->text());
}

} // namespace

namespace {

QColor ToQColor(Colour colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

// The shape list offers every shape, in the order of their numbers.
int ShapeEntry(ObjectShape shape) {
    // EntryOfKind places a shape within Point..FlightPath and ShapeOfEntry counts back from Point,
    // so the combo's entries must follow the shapes' order.
    return EntryOfKind(shape, ObjectShape::Point, ObjectShape::FlightPath);
}
ObjectShape ShapeOfEntry(int entry) { return KindOfEntry(entry, ObjectShape::Point); }

// Hidden groups are fields that do not apply to a shape; SetEnabled uses disabling instead for
// groups that stay in view.
void SetVisible(const std::vector<QWidget*>& group, bool visible) {
    for (QWidget* widget : group) widget->setVisible(visible);
}
void SetEnabledGroup(const std::vector<QWidget*>& group, bool enabled) {
    for (QWidget* widget : group) widget->setEnabled(enabled);
}

} // namespace

frmObjects::frmObjects(AppContext& app, QWidget* parent)
    : ToolWindow(app, "Objects", OnClose::Hide, parent) {
    setObjectName("frmObjects");
    setWindowTitle("Objects List");
    BuildControls();
    Connect();
    // Red until a set's own marker colour is shown.
    SetMarkerColour(Rgb(255, 0, 0));
    // Starts narrow, with the set's fields hidden until a set is chosen.
    SetWide(false);
    // Fills the library type choices and the list of sets.
    SetObjectList();
    FollowScene(app_.document, this, {ScenePart::ObjectSets}, [this] { ReLoadForm(); });
    // The list of library objects is offered anew whenever the library changes.
    connect(&app_.document, &SceneDocument::partChanged, this, [this](ScenePart part) {
        if (part == ScenePart::Library) SetObjectList();
        // Another painting gives the shown set another number of copies.
        if (part == ScenePart::ImageMap) ShowImageMapCopies();
    });
    // A field still being edited (or a choice not yet left) counts before any save or render.
    connect(&app_.document, &SceneDocument::storeFormsRequested, this, [this] {
        // Only a visible window reads its fields back into the shown set.
        if (isVisible()) StoreForm();
    });
}

void frmObjects::Connect() {
    // Also fires from setCurrentRow in AddObjectClick, which relies on it to show the new set; the
    // list rebuilds block it.
    connect(ObjectsList, &QListWidget::currentRowChanged, this, [this] { ListClick(); });
    connect(cmdAddObject, &QPushButton::clicked, this, [this] { AddObjectClick(); });
    connect(cmdDeleteObject, &QPushButton::clicked, this, [this] { DeleteObjectClick(); });
    connect(cmdPlot, &QPushButton::clicked, this, [this] { PlotOnTerrainClick(); });
    connect(MarkerCol, &QPushButton::clicked, this, [this] { MarkerColClick(); });
    // Connected before the StoreForm connection for shpType below, and Qt calls slots in the order
    // they were connected, so SetShape's resets of water option and density are already in the
    // fields when they are stored.
    connect(shpType, &QComboBox::activated, this, [this] { SetShape(); });
    // Unlike clicked, toggled also fires on a programmatic setChecked, so UpdateForm's change of
    // the box re-enables the height fields too.
    connect(LockHeight, &QCheckBox::toggled, this, [this] { LockHeightClick(); });
    // A field left, a box ticked or a choice made is stored at once.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        if (box->objectName().isEmpty()) continue; // the combo boxes' own text boxes
        connect(box, &QLineEdit::editingFinished, this,
                [this, box] { StoreForm(FieldCaption(box)); });
    }
    // Every check box and radio button, LockHeight included, stores the form when the user clicks
    // it.
    for (QAbstractButton* box : findChildren<QAbstractButton*>()) {
        if (!box->isCheckable()) continue;
        connect(box, &QAbstractButton::clicked, this,
                [this, box] { StoreForm(FieldCaption(box)); });
    }
    // activated fires only on a user's choice, never on the list rebuilds below.
    for (QComboBox* list : {ObjectName, lstFlightPath}) {
        connect(list, &QComboBox::activated, this, [this, list] { StoreForm(FieldCaption(list)); });
    }
    connect(shpType, &QComboBox::activated, this, [this] { StoreForm(FieldCaption(shpType)); });
}

std::int32_t frmObjects::ShownObject() const {
    // toInt gives 0 for empty or non-numeric text, which Shown() treats as no set.
    return static_cast<std::int32_t>(ObjectNumber->text().toInt());
}

// isVisibleTo(this) tells the panel's own state even while the whole window is hidden.
bool frmObjects::IsWide() const { return fraFields->isVisibleTo(this); }

SceneObject* frmObjects::Shown() {
    const std::int32_t index = ShownObject();
    // A scene load replaces the sets under the window; an index past the new list shows nothing.
    if (index < 1 || index > app_.scene.ObjectCount()) return nullptr;
    // Element takes the 1-based index that the check above has just bounded.
    return &Element(app_.scene.Objects, index);
}

void frmObjects::SetMarkerColour(Colour colour) {
    // The button only shows this value; StoreForm copies it into the set.
    markerColour_ = colour;
    // With a border of its own the button is drawn flat in exactly this colour; a background
    // alone leaves the style's shaded bevel over it, and paint must match what is shown.
    MarkerCol->setStyleSheet(QString("QPushButton { background-color: %1; border: 1px solid "
                                     "palette(shadow); }")
                                 .arg(ToQColor(colour).name()));
}

void frmObjects::LockHeightClick() {
    // Ticked disables pz1 and pz2 and enables ZOffset; unticked does the reverse.
    const bool locked = LockHeight->isChecked();
    pz1->setEnabled(!locked);
    pz2->setEnabled(!locked);
    ZOffset->setEnabled(locked);
}

void frmObjects::SetWide(bool wide) {
    // Every set chosen or added calls this: only a change of width may resize the window (or
    // move it clear of the map), else it would jump about under the user's pointer.
    if (fraFields->isVisibleTo(this) == wide) return;
    fraFields->setVisible(wide);
    // The form is refitted to its new layout, then its sub-window frame is refitted too.
    adjustSize();
    if (SubWindow()) SubWindow()->adjustSize();
    // Other code hears of the new size through hooks.resized, when it is set.
    if (hooks.resized) hooks.resized();
}

void frmObjects::UpdateForm() {
    const SceneObject* set = Shown();
    // Nothing is loaded for no set or for an index past the scene's sets.
    if (!set) return;
    Description->setText(QString::fromStdString(set->Name));
    const QString type = QString::fromStdString(set->Type);
    // A type missing from the library list leaves the current entry as it is, but the edit text
    // still shows the stored type.
    const int entry = ObjectName->findText(type);
    if (entry >= 0) ObjectName->setCurrentIndex(entry);
    ObjectName->setEditText(type);
    shpType->setCurrentIndex(ShapeEntry(set->Shape));
    Density->setText(General(set->Density));
    SetMarkerColour(set->MarkerColour);
    // Any level above 0 ticks the box; StoreForm writes back only 1 or 0, so a stored 2 becomes 1
    // on the next store.
    OnorOff->setChecked(set->QualityLevel > 0);
    lstFlightPath->setEditText(QString::fromStdString(set->FlightPath));
    px1->setText(General(set->Coord1.X));
    py1->setText(General(set->Coord1.Y));
    pz1->setText(General(set->Coord1.Z));
    px2->setText(General(set->Coord2.X));
    py2->setText(General(set->Coord2.Y));
    pz2->setText(General(set->Coord2.Z));
    LockHeight->setChecked(IsSet(set->Coord1.Zlock));
    // Called directly because toggled does not fire when the box already had this state.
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
    CheckOptionOfKind(WaterOptions(), set->EffectOfWater, WaterEffect::Ignore);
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
    // Storing right after loading passes the set through the same reading rules, so for example a
    // negative density becomes its absolute value; an edit is announced only if that changed
    // anything.
    StoreForm();
}

void frmObjects::SetCoord1(float x, float y, float z) {
    // The fields are written first, so StoreForm reads these coordinates just like typed values.
    px1->setText(QString::fromStdString(NumberToText(x)));
    py1->setText(QString::fromStdString(NumberToText(y)));
    pz1->setText(QString::fromStdString(NumberToText(z)));
    StoreForm();
}

void frmObjects::SetCoord2(float x, float y, std::optional<float> z) {
    px2->setText(QString::fromStdString(NumberToText(x)));
    py2->setText(QString::fromStdString(NumberToText(y)));
    // Without a z the height field keeps what it held.
    if (z) pz2->setText(QString::fromStdString(NumberToText(*z)));
    StoreForm();
}

void frmObjects::StoreForm(const std::string& field) {
    SceneObject* set = Shown();
    if (!set) return;
    // Kept to compare against once every field has been read.
    const SceneObject before = *set;
    set->Name = Description->text().toStdString();
    set->Type = ObjectName->currentText().toStdString();
    set->Shape = ShapeOfEntry(shpType->currentIndex());
    // The absolute value is kept: typing -30 stores 30.
    set->Density = std::fabs(Single(Density, set->Density));
    set->MarkerColour = markerColour_;
    // Only 1 or 0 is ever written.
    set->QualityLevel = OnorOff->isChecked() ? 1 : 0;
    set->FlightPath = lstFlightPath->currentText().toStdString();
    set->Coord1.X = Single(px1, set->Coord1.X);
    set->Coord1.Y = Single(py1, set->Coord1.Y);
    set->Coord1.Z = Single(pz1, set->Coord1.Z);
    set->Coord2.X = Single(px2, set->Coord2.X);
    set->Coord2.Y = Single(py2, set->Coord2.Y);
    set->Coord2.Z = Single(pz2, set->Coord2.Z);
    set->Coord1.Zlock = ToFlag(LockHeight->isChecked());
    set->ZOffset = Single(ZOffset, set->ZOffset);
    set->Rotation.X = Single(rx, set->Rotation.X);
    set->Rotation.Y = Single(ry, set->Rotation.Y);
    set->Rotation.Z = Single(rz, set->Rotation.Z);
    set->Rotation.Xlock = ToFlag(rxl->isChecked());
    set->Rotation.Ylock = ToFlag(ryl->isChecked());
    set->Rotation.Zlock = ToFlag(rzl->isChecked());
    set->Scale.X = Single(sx, set->Scale.X);
    set->Scale.Y = Single(sy, set->Scale.Y);
    set->Scale.Z = Single(sz, set->Scale.Z);
    set->Scale.Xlock = ToFlag(sxl->isChecked());
    set->Scale.Ylock = ToFlag(syl->isChecked());
    set->Scale.Zlock = ToFlag(szl->isChecked());
    set->Uniform = ToFlag(UniformDistribution->isChecked());
    set->Seed = Single(Seed, set->Seed);
    set->XYvariance = Single(XYVar, set->XYvariance);
    set->ScalingAmount = Single(ScalingAmount, set->ScalingAmount);
    set->EffectOfWater =
        KindOfCheckedOption(WaterOptions(), WaterEffect::Ignore, set->EffectOfWater);
    set->HeightA = Single(HeightA, set->HeightA);
    set->HeightB = Single(HeightB, set->HeightB);
    set->HeightC = Single(HeightC, set->HeightC);
    set->HeightD = Single(HeightD, set->HeightD);
    set->SlopeA = Single(SlopeA, set->SlopeA);
    set->SlopeB = Single(SlopeB, set->SlopeB);
    set->SlopeC = Single(SlopeC, set->SlopeC);
    set->SlopeD = Single(SlopeD, set->SlopeD);
    set->SeparationMin = Single(SeparationMin, set->SeparationMin);
    set->SeparationMax = Single(SeparationMax, set->SeparationMax);
    // The list shows the label as stored, not the one the set had when the list was filled.
    if (QListWidgetItem* item = ObjectsList->item(ShownObject() - 1)) {
        // The row is ShownObject() - 1 because the list counts from 0 and the set number from 1;
        // only a changed label rewrites the row and its tool tip.
        const QString name = QString::fromStdString(set->Name);
        if (item->text() != name) {
            item->setText(name);
            item->setToolTip(name);
        }
    }
    // The map shapes and copy counts refresh on every store, even when nothing changed.
    if (hooks.plotShapes) hooks.plotShapes();
    ShowImageMapCopies();
    // An unchanged set announces nothing.
    if (*set == before) return;
    // Without a field name the whole set is announced as changed, labelled "Object Set" plus its
    // name. With one, it becomes a field edit such as "Marker Colour of Pines".
    if (field.empty()) {
        app_.document.AnnouncePartChanged(ScenePart::ObjectSets,
                                          SceneEdit{"Object Set " + set->Name, this, false});
    } else {
        app_.document.AnnounceFieldEdit(ScenePart::ObjectSets, field + " of " + set->Name, this);
    }
}

void frmObjects::SetObjectList() {
    // Types come from LibraryTypeName of each library object and are sorted by QString comparison.
    std::vector<QString> entries;
    entries.reserve(app_.scene.Library.size());
    for (const LibraryObject& object : app_.scene.Library) {
        entries.push_back(QString::fromStdString(LibraryTypeName(object)));
    }
    std::sort(entries.begin(), entries.end());
    // The current text, typed or chosen, is kept across the rebuild.
    const QString typed = ObjectName->currentText();
    {
        // Signals are blocked while the combo is cleared and refilled, so the rebuild does not
        // look like a change.
        const QSignalBlocker blocker(ObjectName);
        ObjectName->clear();
        for (const QString& entry : entries) ObjectName->addItem(entry);
        const int match = ObjectName->findText(typed);
        // findText gives -1 for text not in the new list, leaving no entry chosen while
        // setEditText still shows the typed name.
        ObjectName->setCurrentIndex(match);
        ObjectName->setEditText(typed);
    }
    FillSetNames();
}

void frmObjects::FillSetNames() {
    // Blocking stops currentRowChanged from running ListClick, which would store and reload the
    // form in the middle of the rebuild.
    const QSignalBlocker blocker(ObjectsList);
    ObjectsList->clear();
    for (const SceneObject& set : app_.scene.Objects) {
        AddSetItem(*ObjectsList, set.Name);
    }
    // Selects the shown set's row again, or none when no valid set is shown.
    ObjectsList->setCurrentRow(Shown() ? ShownObject() - 1 : -1);
}

void frmObjects::SetFlightPathsList() {
    const QString current = lstFlightPath->currentText();
    const QSignalBlocker blocker(lstFlightPath);
    lstFlightPath->clear();
    for (const FlightPath& path : app_.scene.FlightPaths) {
        lstFlightPath->addItem(QString::fromStdString(path.Name));
    }
    // Matching is exact and case-sensitive; a path name no longer in the scene gives -1, yet the
    // edit text keeps it.
    const int match = lstFlightPath->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    lstFlightPath->setCurrentIndex(match);
    lstFlightPath->setEditText(current);
}

void frmObjects::ReLoadForm() {
    // After the sets were replaced or shrank, an out-of-range number is reset to 0 and the panel
    // closes.
    if (!Shown()) {
        ObjectNumber->setText("0");
        cmdDeleteObject->setEnabled(false);
        SetWide(false);
    }
    FillSetNames();
    // With no set shown, only the list is refreshed.
    if (!Shown()) return;
    SetFlightPathsList();
    UpdateForm();
    SetEnabled();
}

std::array<QAbstractButton*, 5> frmObjects::WaterOptions() const {
    // UpdateForm and StoreForm both use this array, so one order serves both checking a button and
    // reading the choice back.
    return {IgnoreWater, AvoidWater, FloatOnWater, SinkInWater, AvoidLand};
}

void frmObjects::SetShape() {
    const ObjectShape shape = ShapeOfEntry(shpType->currentIndex());
    // Point and flight path shapes get Ignore water and a density of 1 in the fields; SetEnabled
    // then disables those groups for them.
    if (shape == ObjectShape::Point || shape == ObjectShape::FlightPath) {
        IgnoreWater->setChecked(true);
        Density->setText("1");
    }
    SetEnabled();
}

void frmObjects::SetEnabled() {
    // Point shows only the first corner, FlightPath the path and the second corner, and ImageMap
    // neither corner. Any other shape counts as an area with both corners. Only areas and image
    // maps enable the distribution, water and duplicate groups.
    const ObjectShape shape = ShapeOfEntry(shpType->currentIndex());
    const bool point = shape == ObjectShape::Point;
    const bool imageMap = shape == ObjectShape::ImageMap;
    const bool flightPath = shape == ObjectShape::FlightPath;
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
    // The row is -1 when the list is cleared or its selection removed.
    if (row < 0) return;
    // Stores the fields into the previous set before ObjectNumber moves on; the reverse order
    // would write the old fields onto the newly chosen set.
    StoreForm();
    SetWide(true);
    cmdDeleteObject->setEnabled(true);
    // The row counts from 0 and ObjectNumber from 1: row 0 shows set 1.
    ObjectNumber->setText(QString::number(row + 1));
    if (hooks.objectClickMode) hooks.objectClickMode();
    SetFlightPathsList();
    UpdateForm();
    // Runs after UpdateForm, so its shape-specific resets and enabling follow the newly loaded
    // shape.
    SetShape();
}

void frmObjects::AddObjectClick() {
    // Keeps the current set's edits before the new one is shown.
    StoreForm();
    // AddObjectSet returns the new set's 1-based index.
    const std::int32_t index = AddObjectSet(app_.scene);
    AddSetItem(*ObjectsList, Element(app_.scene.Objects, index).Name);
    // Not blocked: currentRowChanged runs ListClick, which stores, widens and loads the new set.
    ObjectsList->setCurrentRow(index - 1);
    SetShape();
    app_.document.AnnouncePartChanged(ScenePart::ObjectSets, SceneEdit{"Add Object", this, false});
}

void frmObjects::DeleteObjectClick() {
    // Read before the Shown() check, which only confirms it is in range.
    const std::int32_t index = ShownObject();
    if (!Shown()) return;
    const Answer answer =
        app_.ui.Ask("Are you sure you want to remove the selected Object from the scene?",
                    Buttons::YesNo, MessageIcon::Question, "Arbolith", Answer::No);
    if (answer != Answer::Yes) return;
    SceneState& scene = app_.scene;
    // Cleared before the erase, so Shown() finds no set while the list and the scene shift.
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
        // takeItem hands the item over, so it is deleted here; with signals blocked, the row
        // change does not run ListClick.
        delete ObjectsList->takeItem(index - 1);
        ObjectsList->setCurrentRow(-1);
    }
    cmdDeleteObject->setEnabled(false);
    SetWide(false);
    if (hooks.plotShapes) hooks.plotShapes();
    app_.document.AnnouncePartChanged(ScenePart::ObjectSets,
                                      SceneEdit{"Delete Object", this, false});
}

void frmObjects::MarkerColClick() {
    // chooseColour, when set, takes the place of the colour dialog; an empty result, or the
    // invalid colour a cancelled dialog returns, changes nothing.
    std::optional<Colour> chosen;
    if (hooks.chooseColour) {
        chosen = hooks.chooseColour(markerColour_);
    } else {
        const QColor colour = QColorDialog::getColor(ToQColor(markerColour_), this);
        if (colour.isValid()) chosen = Rgb(colour.red(), colour.green(), colour.blue());
    }
    if (!chosen) return;
    SetMarkerColour(*chosen);
    // The explicit field name labels the edit "Marker Colour of" plus the set's name.
    StoreForm("Marker Colour");
}

void frmObjects::PlotOnTerrainClick() {
    // The fields stored and the camera read for the preview's view are one step.
    const SceneEditGroup step(app_.document, "Plot on Terrain");
    StoreForm();
    const ImageMapPicture* picture = hooks.imageMap ? hooks.imageMap() : nullptr;
    // The picture is null when there is no imageMap hook; PlaceObjects receives it as it is.
    const PlacementResult placed =
        PlaceObjects(app_.scene, app_.ui, picture, MostPlacedCopies(app_.settings));
    ReportPlacement(app_.ui, placed);
    // An aborted run marks nothing: the copies so far are only part of the scene.
    if (!placed.Done()) return;
    // Marks are drawn with a pen width that follows the map's zoom.
    if (hooks.markPlaced)
        hooks.markPlaced(PlacedMarks(app_.scene), MarkPenWidth(app_.scene.MapZoom));
}

void frmObjects::showEvent(QShowEvent* event) {
    ToolWindow::showEvent(event);
    // Connects only once, and only after the window has a sub-window frame to watch.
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

void frmObjects::Activated() {
    // Placement is invalidated each time this window comes to the front.
    InvalidatePlacement(app_.scene);
    // The painting may have changed while another window was in front.
    ShowImageMapCopies();
}

void frmObjects::ShowImageMapCopies() {
    const SceneObject* set = Shown();
    // Only an image map set with a picture available gets a copy count.
    const bool imageMap = set && set->Shape == ObjectShape::ImageMap;
    lblDensity->setText(imageMap ? "Copies per painted pixel:" : "Number of Copies:");
    Density->setToolTip(imageMap ? "Specifies number of copies of Object on each pixel painted "
                                   "in the Marker Colour on the image map"
                                 : "Specifies number of copies of Object (not applicable to "
                                   "Point shape)");
    const ImageMapPicture* picture = hooks.imageMap ? hooks.imageMap() : nullptr;
    if (!imageMap || !picture) {
        lblImageMapCopies->hide();
        return;
    }
    const ImageMapCopies copies = CountImageMapCopies(app_.scene, *picture, *set);
    // The English locale groups thousands with commas, so 12345 reads "12,345".
    const QLocale numbers(QLocale::English);
    // Reads "about" when the count is approximate and "up to" otherwise.
    lblImageMapCopies->setText(
        QString("Plot on Terrain: %1 %2 copies (%3 painted pixels × %4)")
            .arg(copies.Approximate ? "about" : "up to",
                 numbers.toString(static_cast<qlonglong>(copies.Copies)),
                 numbers.toString(static_cast<qlonglong>(copies.PaintedCells)),
                 General(set->Density)));
    lblImageMapCopies->show();
}

void frmObjects::Deactivated() {
    // Fields still being edited are stored when another window takes the front, before placement
    // is invalidated.
    StoreForm();
    InvalidatePlacement(app_.scene);
}

} // namespace arbolith
