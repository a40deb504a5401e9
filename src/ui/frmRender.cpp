#include "ui/frmRender.h"

#include "ui/frmMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace arbolith {

namespace {

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QRadioButton* Option(QWidget* parent, const char* name, const char* caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    return option;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

frmRender::frmRender(AppContext& app, frmMain& main, QWidget* parent)
    : ToolWindow(app, "Render", OnClose::Hide, parent), main_(main) {
    setObjectName("frmRender");
    setWindowTitle("Render Settings");
    BuildControls();
    connect(RenderButton, &QPushButton::clicked, this, [this] { RenderButtonClick(); });
    connect(QueueButton, &QPushButton::clicked, this, [this] { QueueButtonClick(); });
    connect(ExportTargaButton, &QPushButton::clicked, this, [this] { ExportTargaButtonClick(); });
}

void frmRender::BuildControls() {
    auto* types = new QGroupBox("Type of Render", this);
    POVRayOnly = Option(types, "POVRayOnly", "Full POV-Ray Scene");
    WholeScene = Option(types, "WholeScene", "Whole Scene");
    ObjectsMask = Option(types, "ObjectsMask", "Objects Mask");
    ShadowsMask = Option(types, "ShadowsMask", "Shadows Mask");
    FalseShadowsMask = Option(types, "FalseShadowsMask", "False-Shadows Mask");
    POVRayOnly->setChecked(true);
    auto* typesLayout = new QVBoxLayout(types);
    typesLayout->addWidget(POVRayOnly);
    typesLayout->addWidget(new QLabel("Terragen Composite:", types));
    for (QRadioButton* option : {WholeScene, ObjectsMask, ShadowsMask, FalseShadowsMask}) {
        typesLayout->addWidget(option);
    }
    typesLayout->addStretch();

    auto* options = new QGroupBox("Render Options", this);
    drawTerrain = Check(options, "drawTerrain", "Draw Terrain", true);
    drawWater = Check(options, "drawWater", "Draw Water", true);
    drawSky = Check(options, "drawSky", "Draw Sky", true);
    drawClouds = Check(options, "drawClouds", "Clouds", true);
    drawFog = Check(options, "drawFog", "Fog Layers", true);
    drawObjects = Check(options, "drawObjects", "Objects", true);
    CloseObjects = Check(options, "CloseObjects", "Near Objects Only", false);
    Mosaic = Check(options, "Mosaic", "Mosaic Display", true);
    AntiAlias1 = Check(options, "AntiAlias1", "Anti-Aliasing", false);
    SmallPreview = Check(options, "SmallPreview", "Small Preview", false);
    AutoRender = Check(options, "AutoRender", "Auto-Render", true);
    auto* optionsLayout = new QGridLayout(options);
    int row = 0;
    for (QCheckBox* box :
         {drawTerrain, drawWater, drawSky, drawClouds, drawFog, drawObjects, CloseObjects}) {
        optionsLayout->addWidget(box, row++, 0);
    }
    row = 0;
    for (QCheckBox* box : {Mosaic, AntiAlias1, SmallPreview, AutoRender}) {
        optionsLayout->addWidget(box, row++, 1);
    }

    RenderButton = Button(this, "RenderButton", "Create Script");
    RenderButton->setDefault(true);
    QueueButton = Button(this, "QueueButton", "Send All To Queue");
    ExportTargaButton = Button(this, "ExportTargaButton", "Export Targa File");

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(RenderButton);
    buttons->addWidget(QueueButton);
    buttons->addWidget(ExportTargaButton);
    buttons->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(types, 0, 0);
    layout->addWidget(options, 0, 1);
    layout->addLayout(buttons, 0, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmRender::GetRenderType() {
    const std::pair<QRadioButton*, RenderType> choices[] = {
        {POVRayOnly, arbolith::POVRayOnly},   {WholeScene, arbolith::WholeScene},
        {ObjectsMask, arbolith::ObjectsMask}, {ShadowsMask, arbolith::ShadowsMask},
        {FalseShadowsMask, arbolith::FalseShadowsMask}};
    for (const auto& [option, type] : choices) {
        if (option->isChecked()) app_.scene.CurrentRenderType = type;
    }
}

void frmRender::RenderButtonClick() {}
void frmRender::QueueButtonClick() {}
void frmRender::ExportTargaButtonClick() {}

} // namespace arbolith
