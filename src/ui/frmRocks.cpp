/*
 * Builds the "Rock & Boulder Generator" window and turns its controls into a BoulderParams for
 * GenerateBoulder. BuildControls creates every field and slider with its default value, and Params
 * reads them all back. CreateBoulderButtonClick is wired to the button in the constructor. It
 * gathers the render and preview options and lets frmMain expect a preview when Auto-Preview is
 * on. It then generates the rock and announces a library change only when a rock was made.
 */
#include "ui/frmRocks.h"

#include "boulders/generate_boulder.h"
#include "core/number_text.h"
#include "ui/frmMain.h"
#include "ui/frmParameters.h"
#include "ui/frmRender.h"
#include "ui/preview_settings.h"
#include "ui/render_launcher.h"
#include "ui/scene_document.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace arbolith {

namespace {

// Makes a named line edit holding the given text, with a fixed width in pixels so the grid does
// not stretch it.
QLineEdit* Field(QWidget* parent, const char* name, const char* text, int width) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setFixedWidth(width);
    return field;
}

// Every slider here runs over whole steps from 0 to 20: the arrow keys move 1 and Page Up/Down
// move 2. Ticks go to the right of a vertical slider and below a horizontal one.
QSlider* Slider(QWidget* parent, const char* name, Qt::Orientation orientation, int value) {
    auto* slider = new QSlider(orientation, parent);
    slider->setObjectName(name);
    slider->setRange(0, 20);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    slider->setValue(value);
    slider->setTickPosition(orientation == Qt::Vertical ? QSlider::TicksRight
                                                        : QSlider::TicksBelow);
    return slider;
}

// A frame with a size and a strength slider, each between its two end captions.
QGroupBox* SliderFrame(QWidget* parent, const char* title, QSlider*& size, const char* sizeName,
                       int sizeValue, QSlider*& strength, const char* strengthName,
                       int strengthValue) {
    // The two slider pointers are handed back through the reference parameters, so the caller's
    // members are set while the frame is built.
    auto* frame = new QGroupBox(title, parent);
    size = Slider(frame, sizeName, Qt::Horizontal, sizeValue);
    strength = Slider(frame, strengthName, Qt::Horizontal, strengthValue);
    auto* layout = new QGridLayout(frame);
    layout->addWidget(new QLabel("Small", frame), 0, 0);
    layout->addWidget(size, 0, 1);
    layout->addWidget(new QLabel("Large", frame), 0, 2);
    layout->addWidget(new QLabel("Weak", frame), 1, 0);
    layout->addWidget(strength, 1, 1);
    layout->addWidget(new QLabel("Strong", frame), 1, 2);
    return frame;
}

float Number(const QLineEdit* field) { return LeadingSingle(field->text().toStdString()); }

} // namespace

frmRocks::frmRocks(AppContext& app, frmMain& main, QWidget* parent)
    : ToolWindow(app, "Rocks", OnClose::Destroy, parent), main_(main) {
    setObjectName("frmRocks");
    setWindowTitle("Rock & Boulder Generator");
    BuildControls();
    // The button is connected only after BuildControls, which creates it.
    connect(CreateBoulderButton, &QPushButton::clicked, this,
            [this] { CreateBoulderButtonClick(); });
}

void frmRocks::BuildControls() {
    // The defaults are a 3 m cube, 25 lumps and dimples, a ratio of 4 out of 20, dimple size 10
    // with strength 20, and lump size and strength 10.
    bName = Field(this, "bName", "", 160);
    bScaleX = Field(this, "bScaleX", "3", 50);
    bScaleY = Field(this, "bScaleY", "3", 50);
    bScaleZ = Field(this, "bScaleZ", "3", 50);
    bDents = Field(this, "bDents", "25", 50);
    DimpleLumpRatio = Slider(this, "DimpleLumpRatio", Qt::Vertical, 4);
    // 0 (only dimples) sits at the top under "More Dimples"; a plain vertical slider would put
    // it at the bottom, beside "More Lumps". The keys and the wheel follow the handle.
    DimpleLumpRatio->setInvertedAppearance(true);
    DimpleLumpRatio->setInvertedControls(true);
    AutoPreview = new QCheckBox("Auto-Preview", this);
    AutoPreview->setObjectName("AutoPreview");
    AutoPreview->setChecked(true);
    CreateBoulderButton = new QPushButton("Generate Boulder", this);
    CreateBoulderButton->setObjectName("CreateBoulderButton");
    CreateBoulderButton->setDefault(true);

    auto* size = new QGroupBox("Size (m)", this);
    auto* sizeLayout = new QGridLayout(size);
    int column = 0;
    // The column advances after each field, so X, Y and Z land in columns 0, 1 and 2, with their
    // captions above them in row 0.
    for (auto [caption, field] : {std::pair{"X", bScaleX}, {"Y", bScaleY}, {"Z", bScaleZ}}) {
        sizeLayout->addWidget(new QLabel(caption, size), 0, column, Qt::AlignHCenter);
        sizeLayout->addWidget(field, 1, column++);
    }

    auto* ratio = new QVBoxLayout;
    // The slider gets stretch factor 1 and the captions 0, so only the slider grows to fill the
    // height of rows 0 to 4.
    ratio->addWidget(new QLabel("More Dimples ", this), 0, Qt::AlignHCenter);
    ratio->addWidget(DimpleLumpRatio, 1, Qt::AlignHCenter);
    ratio->addWidget(new QLabel("More Lumps ", this), 0, Qt::AlignHCenter);

    auto* dimples = SliderFrame(this, " Dimples", DimpleSize, "DimpleSize", 10, DimpleStrength,
                                "DimpleStrength", 20);
    auto* lumps =
        SliderFrame(this, " Lumps", LumpSize, "LumpSize", 10, LumpStrength, "LumpStrength", 10);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Name:", this), 0, 0);
    layout->addWidget(bName, 0, 1, 1, 2);
    layout->addWidget(size, 1, 0, 1, 3);
    // A label without a buddy shows its ampersand as it is.
    layout->addWidget(new QLabel("Total number of Lumps & Dimples:", this), 2, 0, 1, 2);
    layout->addWidget(bDents, 2, 2);
    layout->addWidget(dimples, 3, 0, 1, 3);
    layout->addWidget(lumps, 4, 0, 1, 3);
    // The ratio column sits in column 3 spanning rows 0 to 4, beside all the other controls.
    layout->addLayout(ratio, 0, 3, 5, 1);
    layout->addWidget(AutoPreview, 5, 0, 1, 2);
    layout->addWidget(CreateBoulderButton, 5, 2, 1, 2);
    // SetFixedSize pins the window to the layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

BoulderParams frmRocks::Params() const {
    BoulderParams params;
    params.Name = bName->text().toStdString();
    params.ScaleX = Number(bScaleX);
    params.ScaleY = Number(bScaleY);
    params.ScaleZ = Number(bScaleZ);
    params.Dents = LeadingDouble(bDents->text().toStdString());
    // The slider values are whole numbers from 0 to 20, the range set in Slider.
    params.DimpleLumpRatio = DimpleLumpRatio->value();
    params.DimpleSize = DimpleSize->value();
    params.DimpleStrength = DimpleStrength->value();
    params.LumpSize = LumpSize->value();
    params.LumpStrength = LumpStrength->value();
    params.AutoPreview = AutoPreview->isChecked();
    return params;
}

void frmRocks::CreateBoulderButtonClick() {
    // The render options come from frmMain's render window and the preview options from the stored
    // settings; both are held as local const values for the whole generation.
    const RenderOptions render = main_.Render()->Options();
    const PreviewOptions preview = StoredPreviewOptions(app_.settings);
    RenderLauncher& launcher = *main_.Launcher();
    // Only a rock that is previewed takes the place of a preview still rendering.
    if (AutoPreview->isChecked()) main_.ExpectPreviewRender();
    // The callback passed in BoulderPreview commits the document's pending edits whenever
    // GenerateBoulder calls it.
    const std::int32_t rock =
        GenerateBoulder(app_.scene, Params(),
                        BoulderPreview{render, preview, app_.settings, launcher,
                                       [this] { app_.document.CommitPendingEdits(); }},
                        app_.ui);
    // ExpectImage is called with two empty arguments once GenerateBoulder returns, whatever it
    // returned.
    launcher.ExpectImage({}, {});
    // A result of 0 or less announces nothing, so followers of the library part react only to a
    // positive rock id.
    if (rock > 0) app_.document.AnnouncePartChanged(ScenePart::Library);
}

} // namespace arbolith
