/*
 * Builds and runs the Landscape Settings window: a world panel for sun, colours, season and water,
 * and two layer panels for fog and cloud that are made from LayerPanelLayout tables. UpdateForm
 * copies app_.scene into the controls and StoreForm copies them back. currentFog_ and
 * currentCloud_ hold the 1-based selected layer, or 0 for none, and decide which layer the layer
 * fields show and store. Each user change goes through CommitField, which stores the whole form
 * and announces an edit only when the saved scene really changed. Add and delete store the form
 * first, then change the layer vectors, rebuild the lists and announce one step.
 */
#include "ui/frmPOVWorld.h"

#include "core/number_text.h"
#include "core/scene_defaults.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "ui/code_choice.h"
#include "ui/colour_button.h"
#include "ui/field_caption.h"
#include "ui/layer_panel_layout.h"
#include "ui/named_controls.h"
#include "ui/number_fields.h"
#include "ui/scene_document.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace arbolith {

namespace {

// This is the dynamic property name. The fog and cloud values mark every control of one layer
// panel, so EnableTagged can switch them together and CommitField can tell which layer an edit
// belongs to.
constexpr const char* kTag = "Tag";
constexpr const char* kFogTag = "fogDisable";
constexpr const char* kCloudTag = "cloudDisable";

// A checked box stores kTrue and an unchecked one kFalse.
Flag FlagOf(const QCheckBox* box) { return box->isChecked() ? kTrue : kFalse; }
float SliderValue(const QSlider* slider) { return static_cast<float>(slider->value()); }
// Layer values are singles; a slider shows the nearest whole number it can hold.
void SetSlider(QSlider* slider, float value) {
    // Only the user's moves are edits.
    const QSignalBlocker quiet(slider);
    // std::lround rounds half away from zero, so 4.5 shows as 5 and 2.4 as 2. QSlider clamps
    // values to its range, so 95 on a 0 to 80 slider shows as 80, and the next store writes 80.
    slider->setValue(static_cast<int>(std::lround(value)));
}

// This returns the same pointer with its own type, so a constructor call can be wrapped and
// assigned directly.
template <typename W> W* Tagged(W* widget, const char* tag) {
    widget->setProperty(kTag, QString::fromUtf8(tag));
    return widget;
}

// A 70-pixel numeric field that starts with the given text; it sets no length limit.
QLineEdit* Box(QWidget* parent, const char* name, const char* text) {
    auto* box = new QLineEdit(QString::fromUtf8(text), parent);
    box->setObjectName(name);
    box->setMaximumWidth(70);
    return box;
}

// The page step is twice the single step, and there is a tick at every step. For the cloud
// coverage slider (maximum 80, step 5, value 50) PageUp moves by 10 and the marks are 5 apart. The
// start value is set before Connect runs, so it commits nothing.
QSlider* Slider(QWidget* parent, const char* name, int maximum, int step, int value) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(0, maximum);
    slider->setSingleStep(step);
    slider->setPageStep(2 * step);
    slider->setTickInterval(step);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(value);
    slider->setMinimumWidth(110);
    return slider;
}

// SingleSelection keeps SelectedPosition's result to a single layer.
QListWidget* List(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMaximumHeight(90);
    return list;
}

// The 1-based position of the selected entry; 0 when none is selected.
std::int32_t SelectedPosition(const QListWidget* list) {
    // With the third row selected, row() gives 2 and the result is 3; with nothing selected it is
    // 0.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? 0 : list->row(selected.first()) + 1;
}

// The one control of a panel with that name, made by the panel's builder.
template <typename W> W* Named(QWidget* panel, const char* name) {
    // findChild searches recursively and returns null if the layout table never made a control of
    // that name and type.
    return panel->findChild<W*>(QString::fromUtf8(name));
}

// With a label, the label takes column 0 and the widget column 1; without one, the widget spans
// both columns.
void AddRow(QGridLayout* layout, int row, const char* label, QWidget* widget) {
    if (label) layout->addWidget(new QLabel(QString::fromUtf8(label)), row, 0);
    layout->addWidget(widget, row, label ? 1 : 0, 1, label ? 1 : 2);
}

// The fog and cloud panels: a list of layers with Add and Del, the layer type, its colour and its
// fields, each control named and tagged as the layout says.
QGroupBox* BuildLayerPanel(QWidget* parent, FileDialogs& dialogs, const LayerPanelLayout& panel) {
    auto* group = new QGroupBox(panel.title, parent);
    auto* layout = new QGridLayout(group);
    QListWidget* list = List(group, panel.listName);
    QPushButton* add = NamedButton(group, panel.addName, "Add");
    QPushButton* remove = NamedButton(group, panel.deleteName, "Del");

    // The controls are made in tab order: list, buttons, type, colour, then the fields.
    auto* type = Tagged(new QGroupBox(panel.typeTitle, group), panel.tag);
    // The layout table decides whether the type options stand in a column (fog) or a row (cloud).
    QBoxLayout* typeLayout = panel.typeDirection == Qt::Vertical
                                 ? static_cast<QBoxLayout*>(new QVBoxLayout(type))
                                 : static_cast<QBoxLayout*>(new QHBoxLayout(type));
    std::vector<QRadioButton*> options;
    for (const LayerOption& option : panel.types)
        options.push_back(NamedOption(type, option.name, option.caption));
    // checkedType must index panel.types: fog's 1 starts on Ground Fog and cloud's 0 on the first
    // cloud option.
    options[panel.checkedType]->setChecked(true);
    for (QRadioButton* option : options) typeLayout->addWidget(option);

    // The colour button and every field are tagged, so they are disabled and enabled together with
    // the type options.
    auto* colour = Tagged(
        new ColourButton(panel.colour.caption, panel.colour.initial, dialogs, group), panel.tag);
    colour->setObjectName(panel.colour.name);
    std::vector<QWidget*> fields;
    // fields[k] is made from panel.fields[k], and the layout loop below relies on that shared
    // index.
    for (const LayerField& field : panel.fields) {
        QWidget* control = nullptr;
        switch (field.kind) {
        case LayerField::Number:
            // Number fields start empty; UpdateForm fills them once a layer is selected.
            control = Box(group, field.name, "");
            break;
        case LayerField::Check:
            control = NamedCheck(group, field.name, field.caption, true);
            break;
        case LayerField::Slider:
            control = Slider(group, field.name, field.maximum, field.step, field.value);
            break;
        }
        fields.push_back(Tagged(control, panel.tag));
    }

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addWidget(list, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(type, 1, 0, 1, 2);
    layout->addWidget(colour, 2, 0, 1, 2);
    auto* rows = new QGridLayout;
    int row = 0;
    // Consecutive sharesRow fields share one row. In the cloud table, Wind X and Y become the
    // single row "Wind X: [ ] Y: [ ]".
    for (std::size_t k = 0; k < panel.fields.size(); ++k) {
        const LayerField& field = panel.fields[k];
        if (field.sharesRow) {
            // Fields that share a row sit side by side, each after its own caption.
            auto* shared = new QWidget(group);
            auto* sharedLayout = new QHBoxLayout(shared);
            sharedLayout->setContentsMargins(0, 0, 0, 0);
            for (; k < panel.fields.size() && panel.fields[k].sharesRow; ++k) {
                sharedLayout->addWidget(new QLabel(panel.fields[k].caption, shared));
                sharedLayout->addWidget(fields[k]);
            }
            // The inner loop stops on the first field that doesn't share a row; stepping back one
            // lets the outer ++k land on that field instead of skipping it.
            --k;
            AddRow(rows, row++, nullptr, shared);
        } else {
            // A check box carries its own caption, so it spans the row with no label.
            AddRow(rows, row++, field.kind == LayerField::Check ? nullptr : field.caption,
                   fields[k]);
        }
    }
    layout->addLayout(rows, 3, 0, 1, 2);
    // A stretch below the fields keeps the panel's rows at the top when the window is taller.
    layout->setRowStretch(4, 1);
    return group;
}

} // namespace

// The window is built and connected first, and both layer panels are disabled until a layer is
// selected. On each World change from elsewhere, SetLists clears the selections before UpdateForm,
// so no stale layer number is shown or stored.
frmPOVWorld::frmPOVWorld(AppContext& app, QWidget* parent)
    : ToolWindow(app, "POVWorld", OnClose::Hide, parent) {
    setObjectName("frmPOVWorld");
    setWindowTitle("Landscape Settings");
    BuildControls();
    Connect();
    EnableTagged(kFogTag, false);
    EnableTagged(kCloudTag, false);
    FollowScene(app_.document, this, {ScenePart::World}, [this] {
        SetLists();
        UpdateForm();
    });
    // Only a visible window stores when all forms are asked to store.
    connect(&app_.document, &SceneDocument::storeFormsRequested, this, [this] {
        if (isVisible()) StoreForm();
    });
}

void frmPOVWorld::BuildControls() {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(BuildWorldPanel());
    layout->addWidget(BuildFogPanel());
    layout->addWidget(BuildCloudPanel());
}

QWidget* frmPOVWorld::BuildWorldPanel() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* sun = new QGroupBox("Sun", panel);
    auto* sunLayout = new QGridLayout(sun);
    // The sun starts at heading 90 and altitude 45.
    SunHead = Box(sun, "SunHead", "90");
    SunAlt = Box(sun, "SunAlt", "45");
    AddRow(sunLayout, 0, "Heading", SunHead);
    AddRow(sunLayout, 1, "Altitude:", SunAlt);
    column->addWidget(sun);

    auto* lights = new QGroupBox("Colours", panel);
    auto* lightsLayout = new QVBoxLayout(lights);
    // These are the initial colours each button shows before a scene is loaded.
    SunColour = new ColourButton("Direct (Sun)", Rgb(255, 255, 253), app_.dialogs, lights);
    AmbientColour = new ColourButton("Ambient", Rgb(240, 240, 255), app_.dialogs, lights);
    BackColour = new ColourButton("Sky", Rgb(80, 160, 255), app_.dialogs, lights);
    GroundColour = new ColourButton("Terrain", Rgb(0, 128, 0), app_.dialogs, lights);
    SunColour->setObjectName("SunColour");
    AmbientColour->setObjectName("AmbientColour");
    BackColour->setObjectName("BackColour");
    GroundColour->setObjectName("GroundColour");
    for (ColourButton* button : {SunColour, AmbientColour, BackColour, GroundColour}) {
        lightsLayout->addWidget(button);
    }
    column->addWidget(lights);

    auto* season = new QGroupBox("Season", panel);
    auto* seasonLayout = new QVBoxLayout(season);
    SeasonBox = new QComboBox(season);
    SeasonBox->setObjectName("SeasonBox");
    // The seasons run Spring to Winter, the same span UpdateForm gives EntryOfKind, and Summer
    // (index 1) is shown at first.
    SeasonBox->addItems({"Spring", "Summer", "Autumn", "Winter"});
    SeasonBox->setCurrentIndex(1);
    ReverseLight = NamedCheck(season, "ReverseLight", "Use reverse light", true);
    seasonLayout->addWidget(SeasonBox);
    seasonLayout->addWidget(ReverseLight);
    column->addWidget(season);

    auto* water = new QGroupBox("Water", panel);
    auto* waterLayout = new QGridLayout(water);
    WaterLevelBox = Box(water, "WaterLevelBox", "0");
    WaterColour = new ColourButton("Colour", Rgb(0, 96, 112), app_.dialogs, water);
    WaterColour->setObjectName("WaterColour");
    InifiniteWater = NamedCheck(water, "InifiniteWater", "Infinite Plane", false);
    // Wave Size runs from 0 to 10 and starts at 5; Swirliness uses the same range and starts at 0.
    waveHeight = Slider(water, "waveHeight", 10, 1, 5);
    waveSwirliness = Slider(water, "waveSwirliness", 10, 1, 0);
    AddRow(waterLayout, 0, "Level:", WaterLevelBox);
    AddRow(waterLayout, 1, nullptr, WaterColour);
    AddRow(waterLayout, 2, nullptr, InifiniteWater);
    AddRow(waterLayout, 3, "Wave Size", waveHeight);
    AddRow(waterLayout, 4, "Swirliness", waveSwirliness);
    column->addWidget(water);
    column->addStretch(1);
    return panel;
}

QWidget* frmPOVWorld::BuildFogPanel() {
    // The table is static, so it is built once; its names are the ones the Named lookups below
    // depend on.
    static const LayerPanelLayout fog = {
        "Fog/Haze",
        "lstFog",
        "fogNew",
        "fogDelete",
        kFogTag,
        "Fog Type",
        Qt::Vertical,
        {{"fogConstant", "Constant"}, {"fogGround", "Ground Fog"}},
        1,
        {"fogColour", "Fog Colour", Rgb(224, 224, 255)},
        {{LayerField::Number, "fogBase", "Base"},
         {LayerField::Number, "fogHeight", "Half-Height"},
         {LayerField::Number, "fogDensity", "Density"},
         {LayerField::Check, "fogOn", "On"},
         {LayerField::Slider, "fogTransparency", "Transparency", 10, 1, 0},
         {LayerField::Slider, "fogTurbulence", "Turbulence", 10, 1, 0},
         {LayerField::Slider, "fogSwirliness", "Swirliness", 10, 1, 0}},
    };
    // BuildLayerPanel returns only the group, so each member pointer is found again by the name
    // the table gave it.
    QGroupBox* group = BuildLayerPanel(this, app_.dialogs, fog);
    lstFog = Named<QListWidget>(group, "lstFog");
    fogNew = Named<QPushButton>(group, "fogNew");
    fogDelete = Named<QPushButton>(group, "fogDelete");
    fogConstant = Named<QRadioButton>(group, "fogConstant");
    fogGround = Named<QRadioButton>(group, "fogGround");
    fogColour = Named<ColourButton>(group, "fogColour");
    fogBase = Named<QLineEdit>(group, "fogBase");
    fogHeight = Named<QLineEdit>(group, "fogHeight");
    fogDensity = Named<QLineEdit>(group, "fogDensity");
    fogOn = Named<QCheckBox>(group, "fogOn");
    fogTransparency = Named<QSlider>(group, "fogTransparency");
    fogTurbulence = Named<QSlider>(group, "fogTurbulence");
    fogSwirliness = Named<QSlider>(group, "fogSwirliness");
    return group;
}

QWidget* frmPOVWorld::BuildCloudPanel() {
    // The cloud types stand in a row, and checkedType 0 starts on cloudStratus. The trailing true
    // on both wind fields sets sharesRow, so they share one row.
    static const LayerPanelLayout cloud = {
        "Cloud Layers",
        "lstCloud",
        "cloudNew",
        "cloudDelete",
        kCloudTag,
        "Cloud Type",
        Qt::Horizontal,
        {{"cloudStratus", "A"}, {"cloudCirrus", "B"}, {"cloudCumulus", "C"}},
        0,
        {"cloudColour", "Cloud Colour", Rgb(224, 224, 224)},
        {{LayerField::Number, "cloudHeight", "Height"},
         {LayerField::Number, "cloudxWind", "Wind X:", 0, 0, 0, true},
         {LayerField::Number, "cloudYWind", "Y:", 0, 0, 0, true},
         {LayerField::Check, "cloudOn", "On"},
         {LayerField::Slider, "cloudCoverage", "Coverage", 80, 5, 50},
         {LayerField::Slider, "cloudTransparency", "Transparency", 10, 1, 0},
         {LayerField::Slider, "cloudTurbulence", "Turbulence", 10, 1, 0},
         {LayerField::Slider, "cloudSwirliness", "Swirliness", 10, 1, 0}},
    };
    QGroupBox* group = BuildLayerPanel(this, app_.dialogs, cloud);
    lstCloud = Named<QListWidget>(group, "lstCloud");
    cloudNew = Named<QPushButton>(group, "cloudNew");
    cloudDelete = Named<QPushButton>(group, "cloudDelete");
    cloudStratus = Named<QRadioButton>(group, "cloudStratus");
    cloudCirrus = Named<QRadioButton>(group, "cloudCirrus");
    cloudCumulus = Named<QRadioButton>(group, "cloudCumulus");
    cloudColour = Named<ColourButton>(group, "cloudColour");
    cloudHeight = Named<QLineEdit>(group, "cloudHeight");
    cloudxWind = Named<QLineEdit>(group, "cloudxWind");
    cloudYWind = Named<QLineEdit>(group, "cloudYWind");
    cloudOn = Named<QCheckBox>(group, "cloudOn");
    cloudCoverage = Named<QSlider>(group, "cloudCoverage");
    cloudTransparency = Named<QSlider>(group, "cloudTransparency");
    cloudTurbulence = Named<QSlider>(group, "cloudTurbulence");
    cloudSwirliness = Named<QSlider>(group, "cloudSwirliness");
    return group;
}

void frmPOVWorld::Connect() {
    // Selecting a layer stores the form under the old layer number, then shows the new one.
    connect(lstFog, &QListWidget::itemSelectionChanged, this, [this] { ListClick(); });
    connect(lstCloud, &QListWidget::itemSelectionChanged, this, [this] { ListClick(); });
    connect(fogNew, &QPushButton::clicked, this, [this] { AddFog(); });
    connect(cloudNew, &QPushButton::clicked, this, [this] { AddCloud(); });
    connect(fogDelete, &QPushButton::clicked, this, [this] { DeleteFog(); });
    connect(cloudDelete, &QPushButton::clicked, this, [this] { DeleteCloud(); });
    // Every change the user makes is the scene's at once; the terrain map shades the water.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        connect(box, &QLineEdit::editingFinished, this, [this, box] { CommitField(box); });
    }
    for (QSlider* slider : findChildren<QSlider*>()) {
        // valueChanged fires at each step of a drag, so each step commits. SetSlider blocks
        // signals, so a slider that only shows a value commits nothing.
        connect(slider, &QSlider::valueChanged, this, [this, slider] { CommitField(slider); });
    }
    for (QCheckBox* box : findChildren<QCheckBox*>()) {
        // clicked is emitted for the user's clicks but not for setChecked, so UpdateForm's refresh
        // does not commit.
        connect(box, &QCheckBox::clicked, this, [this, box] { CommitField(box); });
    }
    for (QRadioButton* option : findChildren<QRadioButton*>()) {
        connect(option, &QRadioButton::clicked, this, [this, option] { CommitField(option); });
    }
    for (ColourButton* colour : findChildren<ColourButton*>()) {
        connect(colour, &ColourButton::Chosen, this, [this, colour] { CommitField(colour); });
    }
    // activated fires only when the user picks an entry, not for setCurrentIndex in UpdateForm.
    connect(SeasonBox, &QComboBox::activated, this, [this] { CommitField(SeasonBox); });
}

void frmPOVWorld::CommitField(const QWidget* field) {
    // The whole form is stored, and the scene before and after is compared. An edit that leaves
    // the saved scene as it was, such as retyping the same number, announces nothing. A fog field
    // with Fog 2 selected is announced as its caption followed by "of Fog 2".
    const SavedScene before = app_.scene.Saved();
    StoreForm();
    if (app_.scene.Saved() == before) return;
    // Fields of a fog or cloud layer are told apart by the layer they belong to.
    std::string what = FieldCaption(field);
    if (field->property(kTag).toString() == kFogTag)
        what += " of Fog " + std::to_string(currentFog_);
    if (field->property(kTag).toString() == kCloudTag)
        what += " of Layer " + std::to_string(currentCloud_);
    app_.document.AnnounceFieldEdit(ScenePart::World, what, this);
}

void frmPOVWorld::AnnounceStep(const std::string& what, const SavedScene& before) {
    if (app_.scene.Saved() == before) return;
    // A step is announced as a whole-part change, unlike CommitField's field edit, and only when
    // the saved scene differs from before.
    app_.document.AnnouncePartChanged(ScenePart::World, SceneEdit{what, this, false});
}

void frmPOVWorld::EnableTagged(const char* tag, bool enabled) {
    const QString wanted = QString::fromUtf8(tag);
    // Every descendant is checked, so any control tagged by BuildLayerPanel is reached however
    // deeply it is nested.
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (widget->property(kTag).toString() == wanted) widget->setEnabled(enabled);
    }
}

void frmPOVWorld::StoreFog() {
    // With no layer selected (0) or a number past the end, nothing is stored; otherwise the
    // layer's index is currentFog_ - 1.
    if (currentFog_ < 1 || currentFog_ > app_.scene.FogCount()) return;
    FogLayer& layer = app_.scene.FogLayers[static_cast<std::size_t>(currentFog_ - 1)];
    layer.Type = fogGround->isChecked() ? FogType::Ground : FogType::Constant;
    layer.Colour = fogColour->Value();
    // Single is given the layer's current value as its second argument along with the field.
    layer.Base = Single(fogBase, layer.Base);
    layer.HalfHeight = Single(fogHeight, layer.HalfHeight);
    layer.Thickness = Single(fogDensity, layer.Thickness);
    layer.On = FlagOf(fogOn);
    layer.Transparency = SliderValue(fogTransparency);
    layer.Turbulence = SliderValue(fogTurbulence);
    layer.Swirliness = SliderValue(fogSwirliness);
}

void frmPOVWorld::StoreCloud() {
    if (currentCloud_ < 1 || currentCloud_ > app_.scene.CloudCount()) return;
    CloudLayer& layer = app_.scene.CloudLayers[static_cast<std::size_t>(currentCloud_ - 1)];
    // The checks run Cumulus, then Cirrus, and Stratus is taken when neither is checked.
    layer.Type = cloudCumulus->isChecked()  ? CloudType::Cumulus
                 : cloudCirrus->isChecked() ? CloudType::Cirrus
                                            : CloudType::Stratus;
    layer.Colour = cloudColour->Value();
    layer.Height = Single(cloudHeight, layer.Height);
    layer.WindX = Single(cloudxWind, layer.WindX);
    layer.WindY = Single(cloudYWind, layer.WindY);
    layer.On = FlagOf(cloudOn);
    layer.Coverage = SliderValue(cloudCoverage);
    layer.Transparency = SliderValue(cloudTransparency);
    layer.Turbulence = SliderValue(cloudTurbulence);
    layer.Swirliness = SliderValue(cloudSwirliness);
}

void frmPOVWorld::StoreForm() {
    // Layer fields are stored first, using the layer numbers from the last UpdateForm, then the
    // world fields.
    StoreFog();
    StoreCloud();
    SceneState& scene = app_.scene;
    scene.SunHead = Single(SunHead, scene.SunHead);
    scene.SunAltitude = Single(SunAlt, scene.SunAltitude);
    scene.SunColour = SunColour->Value();
    scene.AmbientColour = AmbientColour->Value();
    scene.SkyColour = BackColour->Value();
    scene.TerrainColour = GroundColour->Value();
    scene.Season = KindOfEntry(SeasonBox->currentIndex(), SeasonOfYear::Spring);
    scene.UseReverseLight = FlagOf(ReverseLight);
    scene.Waterlevel = Single(WaterLevelBox, scene.Waterlevel);
    scene.WaterColour = WaterColour->Value();
    scene.InfiniteWater = FlagOf(InifiniteWater);
    scene.WaterWaveHeight = SliderValue(waveHeight);
    scene.WaterSwirliness = SliderValue(waveSwirliness);
}

void frmPOVWorld::ShowFog() {
    // The caller must ensure 1 <= currentFog_ <= FogCount(); UpdateForm checks this before
    // calling.
    const FogLayer& layer = app_.scene.FogLayers[static_cast<std::size_t>(currentFog_ - 1)];
    (layer.Type == FogType::Constant ? fogConstant : fogGround)->setChecked(true);
    fogColour->SetValue(layer.Colour);
    fogBase->setText(General(layer.Base));
    fogHeight->setText(General(layer.HalfHeight));
    fogDensity->setText(General(layer.Thickness));
    fogOn->setChecked(IsSet(layer.On));
    SetSlider(fogTransparency, layer.Transparency);
    SetSlider(fogTurbulence, layer.Turbulence);
    SetSlider(fogSwirliness, layer.Swirliness);
}

void frmPOVWorld::ShowCloud() {
    const CloudLayer& layer = app_.scene.CloudLayers[static_cast<std::size_t>(currentCloud_ - 1)];
    QRadioButton* type = layer.Type == CloudType::Cumulus  ? cloudCumulus
                         : layer.Type == CloudType::Cirrus ? cloudCirrus
                                                           : cloudStratus;
    type->setChecked(true);
    cloudColour->SetValue(layer.Colour);
    cloudHeight->setText(General(layer.Height));
    cloudxWind->setText(General(layer.WindX));
    cloudYWind->setText(General(layer.WindY));
    cloudOn->setChecked(IsSet(layer.On));
    SetSlider(cloudCoverage, layer.Coverage);
    SetSlider(cloudTransparency, layer.Transparency);
    SetSlider(cloudTurbulence, layer.Turbulence);
    SetSlider(cloudSwirliness, layer.Swirliness);
}

void frmPOVWorld::UpdateForm() {
    const SceneState& scene = app_.scene;
    // If row 3 is selected but the scene now has two fog layers, currentFog_ becomes 0 and the fog
    // panel is disabled. The panel's fields keep their last text but cannot be edited.
    currentFog_ = SelectedPosition(lstFog);
    currentCloud_ = SelectedPosition(lstCloud);
    // A list that no longer matches the scene (it was changed elsewhere) selects nothing.
    if (currentFog_ > scene.FogCount()) currentFog_ = 0;
    if (currentCloud_ > scene.CloudCount()) currentCloud_ = 0;
    EnableTagged(kFogTag, currentFog_ > 0);
    EnableTagged(kCloudTag, currentCloud_ > 0);
    if (currentFog_ > 0) ShowFog();
    if (currentCloud_ > 0) ShowCloud();

    SunHead->setText(General(scene.SunHead));
    SunAlt->setText(General(scene.SunAltitude));
    SunColour->SetValue(scene.SunColour);
    AmbientColour->SetValue(scene.AmbientColour);
    BackColour->SetValue(scene.SkyColour);
    GroundColour->SetValue(scene.TerrainColour);
    SeasonBox->setCurrentIndex(
        EntryOfKind(scene.Season, SeasonOfYear::Spring, SeasonOfYear::Winter));
    ReverseLight->setChecked(IsSet(scene.UseReverseLight));
    WaterLevelBox->setText(General(scene.Waterlevel));
    WaterColour->SetValue(scene.WaterColour);
    InifiniteWater->setChecked(IsSet(scene.InfiniteWater));
    SetSlider(waveHeight, scene.WaterWaveHeight);
    SetSlider(waveSwirliness, scene.WaterSwirliness);
}

void frmPOVWorld::SetLists() {
    // Refilling must not run the list click: the shown layer numbers may no longer be valid.
    const QSignalBlocker fogBlock(lstFog);
    const QSignalBlocker cloudBlock(lstCloud);
    lstFog->clear();
    lstCloud->clear();
    for (std::int32_t n = 1; n <= app_.scene.FogCount(); ++n) {
        lstFog->addItem("Fog " + QString::number(n));
    }
    for (std::int32_t n = 1; n <= app_.scene.CloudCount(); ++n) {
        lstCloud->addItem("Layer " + QString::number(n));
    }
    // The lists are left with no current row and the layer numbers set to 0, so a later UpdateForm
    // shows no layer until the user selects one.
    lstFog->setCurrentRow(-1);
    lstCloud->setCurrentRow(-1);
    currentFog_ = 0;
    currentCloud_ = 0;
}

void frmPOVWorld::ListClick() {
    // The store must come first: currentFog_ still names the layer that was shown, so its edits
    // land there before UpdateForm reads the new selection.
    StoreForm();
    UpdateForm();
}

void frmPOVWorld::AddFog() {
    // Pending edits are stored before the before-snapshot is taken, so they are not counted as
    // part of the add step.
    StoreForm();
    UpdateForm();
    const SavedScene before = app_.scene.Saved();
    AddFogLayer(app_.scene);
    SetLists();
    // Selecting the new last row is not blocked, so ListClick runs and shows the new layer before
    // the step is announced.
    lstFog->setCurrentRow(lstFog->count() - 1);
    AnnounceStep("Add Fog Layer", before);
}

void frmPOVWorld::AddCloud() {
    StoreForm();
    UpdateForm();
    const SavedScene before = app_.scene.Saved();
    AddCloudLayer(app_.scene);
    SetLists();
    lstCloud->setCurrentRow(lstCloud->count() - 1);
    AnnounceStep("Add Cloud Layer", before);
}

void frmPOVWorld::DeleteFog() {
    StoreForm();
    UpdateForm();
    // With no fog layer selected there is nothing to delete, and no question is asked.
    if (currentFog_ < 1) return;
    if (app_.ui.Ask("Delete this Fog Layer?", Buttons::YesNo) != Answer::Yes) return;
    const SavedScene before = app_.scene.Saved();
    auto& layers = app_.scene.FogLayers;
    // For a selected layer 2, index 1 is erased; the list is then rebuilt, with no selection and
    // the fog panel disabled.
    layers.erase(layers.begin() + (currentFog_ - 1));
    SetLists();
    UpdateForm();
    AnnounceStep("Delete Fog Layer", before);
}

void frmPOVWorld::DeleteCloud() {
    StoreForm();
    UpdateForm();
    // With no cloud layer selected the delete does nothing, without asking.
    if (currentCloud_ < 1) return;
    if (app_.ui.Ask("Delete this Cloud Layer?", Buttons::YesNo) != Answer::Yes) return;
    const SavedScene before = app_.scene.Saved();
    auto& layers = app_.scene.CloudLayers;
    layers.erase(layers.begin() + (currentCloud_ - 1));
    SetLists();
    UpdateForm();
    AnnounceStep("Delete Cloud Layer", before);
}

void frmPOVWorld::Closing() {
    // Storing and then refreshing leaves the controls showing exactly what the scene kept.
    StoreForm();
    UpdateForm();
}

} // namespace arbolith
