/*
 * The Render Settings window holds six render-type options and eleven render-option boxes. Create
 * Script reads the boxes, stores the checked type in scene.CurrentRenderType and hands over to
 * StartRender. StartRender commits pending edits, registers the expected image, log and end
 * callback with the main window's launcher, writes the script with CreateScript and then clears
 * the expectation. RenderBackground takes the same path with the Background type and Auto-Render
 * forced on. "Send All To Queue" fills the queue and, when it is done and the farm is enabled,
 * submits the queued passes through the FarmWatcher.
 */
#include "ui/frmRender.h"

#include "core/paths.h"
#include "core/ui.h"
#include "farm/farm_options.h"
#include "render/pov_launcher.h"
#include "render/pov_text.h"
#include "render/render_commands.h"
#include "render/scene_script.h"
#include "terrain/heightfield_export.h"
#include "ui/farm_watcher.h"
#include "ui/frmMain.h"
#include "ui/frmParameters.h"
#include "ui/frmRenders.h"
#include "ui/named_controls.h"
#include "ui/render_launcher.h"
#include "ui/scene_document.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace arbolith {

namespace {} // namespace

frmRender::frmRender(AppContext& app, frmMain& main, QWidget* parent)
    : ToolWindow(app, "Render", OnClose::Hide, parent), main_(main) {
    setObjectName("frmRender");
    setWindowTitle("Render Settings");
    BuildControls();
    farm_ = new FarmWatcher(app_, main_, this);
    connect(RenderButton, &QPushButton::clicked, this, [this] { RenderButtonClick(); });
    connect(QueueButton, &QPushButton::clicked, this, [this] { QueueButtonClick(); });
    connect(RenderQueueButton, &QPushButton::clicked, this, [this] { RenderQueueButtonClick(); });
    connect(ExportTargaButton, &QPushButton::clicked, this, [this] { ExportTargaButtonClick(); });
}

void frmRender::BuildControls() {
    auto* types = new QGroupBox("Type of Render", this);
    POVRayOnly = NamedOption(types, "POVRayOnly", "Full POV-Ray Scene");
    WholeScene = NamedOption(types, "WholeScene", "Whole Scene");
    ObjectsMask = NamedOption(types, "ObjectsMask", "Objects Mask");
    ShadowsMask = NamedOption(types, "ShadowsMask", "Shadows Mask");
    FalseShadowsMask = NamedOption(types, "FalseShadowsMask", "False-Shadows Mask");
    Background = NamedOption(types, "Background", "Background");
    Background->setToolTip("The landscape the passes are merged onto, rendered by POV-Ray: "
                           "terrain, sky, water, fog and clouds without the objects (\"-R0\")");
    // Full POV-Ray Scene is the starting choice.
    POVRayOnly->setChecked(true);
    auto* typesLayout = new QVBoxLayout(types);
    typesLayout->addWidget(POVRayOnly);
    // The label sets the five composite passes apart from the full scene.
    typesLayout->addWidget(new QLabel("Terragen Composite:", types));
    for (QRadioButton* option :
         {WholeScene, ObjectsMask, ShadowsMask, FalseShadowsMask, Background}) {
        typesLayout->addWidget(option);
    }
    typesLayout->addStretch();

    auto* options = new QGroupBox("Render Options", this);
    drawTerrain = NamedCheck(options, "drawTerrain", "Draw Terrain", true);
    drawWater = NamedCheck(options, "drawWater", "Draw Water", true);
    drawSky = NamedCheck(options, "drawSky", "Draw Sky", true);
    drawClouds = NamedCheck(options, "drawClouds", "Clouds", true);
    drawFog = NamedCheck(options, "drawFog", "Fog Layers", true);
    drawObjects = NamedCheck(options, "drawObjects", "Objects", true);
    CloseObjects = NamedCheck(options, "CloseObjects", "Near Objects Only", false);
    Mosaic = NamedCheck(options, "Mosaic", "Mosaic Display", true);
    AntiAlias1 = NamedCheck(options, "AntiAlias1", "Anti-Aliasing", false);
    SmallPreview = NamedCheck(options, "SmallPreview", "Small Preview", false);
    AutoRender = NamedCheck(options, "AutoRender", "Auto-Render", true);
    auto* optionsLayout = new QGridLayout(options);
    int row = 0;
    // Seven boxes fill column 0 and four fill column 1, each column counting rows from 0.
    for (QCheckBox* box :
         {drawTerrain, drawWater, drawSky, drawClouds, drawFog, drawObjects, CloseObjects}) {
        optionsLayout->addWidget(box, row++, 0);
    }
    row = 0;
    for (QCheckBox* box : {Mosaic, AntiAlias1, SmallPreview, AutoRender}) {
        optionsLayout->addWidget(box, row++, 1);
    }

    RenderButton = NamedButton(this, "RenderButton", "Create Script");
    RenderButton->setDefault(true);
    QueueButton = NamedButton(this, "QueueButton", "Send All To Queue");
    RenderQueueButton = NamedButton(this, "RenderQueueButton", "Render Queue");
    ExportTargaButton = NamedButton(this, "ExportTargaButton", "Export Targa File");

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(RenderButton);
    buttons->addWidget(QueueButton);
    buttons->addWidget(RenderQueueButton);
    buttons->addWidget(ExportTargaButton);
    buttons->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(types, 0, 0);
    layout->addWidget(options, 0, 1);
    layout->addLayout(buttons, 0, 2);
    // With a fixed size the window follows the layout's size hint and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmRender::GetRenderType() {
    const std::pair<QRadioButton*, RenderType> choices[] = {
        {POVRayOnly, RenderType::POVRayOnly},
        {WholeScene, RenderType::WholeScene},
        {ObjectsMask, RenderType::ObjectsMask},
        {ShadowsMask, RenderType::ShadowsMask},
        {FalseShadowsMask, RenderType::FalseShadowsMask},
        {Background, RenderType::Background}};
    // With no option checked CurrentRenderType keeps its value; if several were checked, the last
    // in this list would win.
    for (const auto& [option, type] : choices) {
        if (option->isChecked()) app_.scene.CurrentRenderType = type;
    }
}

RenderOptions frmRender::Options() const {
    RenderOptions options;
    options.DrawTerrain = drawTerrain->isChecked();
    options.DrawWater = drawWater->isChecked();
    options.DrawSky = drawSky->isChecked();
    options.Clouds = drawClouds->isChecked();
    options.FogLayers = drawFog->isChecked();
    options.Objects = drawObjects->isChecked();
    options.NearObjectsOnly = CloseObjects->isChecked();
    options.MosaicDisplay = Mosaic->isChecked();
    options.AntiAliasing = AntiAlias1->isChecked();
    options.SmallPreview = SmallPreview->isChecked();
    options.AutoRender = AutoRender->isChecked();
    return options;
}

void frmRender::RenderButtonClick() {
    const RenderOptions options = Options();
    // The type goes into the scene, where the script writing reads it.
    GetRenderType();
    StartRender(options, [this](const RenderEnded& ended) { OnRenderEnded(ended); });
}

void frmRender::RenderBackground(std::function<void(const RenderEnded&)> ended) {
    RenderOptions options = Options();
    // The script is rendered even with Auto-Render off, and the selected option stays as it is
    // because the type is set on the scene directly.
    options.AutoRender = true;
    app_.scene.CurrentRenderType = RenderType::Background;
    StartRender(options, std::move(ended));
}

void frmRender::StartRender(const RenderOptions& options,
                            std::function<void(const RenderEnded&)> ended) {
    SceneState& scene = app_.scene;
    // Values still being edited reach the scene before the pass name and script are derived from
    // it.
    app_.document.CommitPendingEdits();
    const std::string scenes = JoinPath(scene.ProgramFolder, "Scenes");
    const std::string pass = PassName(scene, -1);
    RenderLauncher& launcher = *main_.Launcher();
    // For a pass named P, the image and log expected are P.tga and P.log in the Scenes folder
    // under the program folder; ended is attached to them.
    launcher.ExpectImage(JoinPath(scenes, pass + ".tga"), JoinPath(scenes, pass + ".log"),
                         std::move(ended));
    CreateScript(scene, options, app_.settings, launcher, app_.ui, main_.PlacementImageMap());
    // The expectation is set only for the span of the CreateScript call above.
    launcher.ExpectImage({}, {});
}

void frmRender::QueueButtonClick() {
    SceneState& scene = app_.scene;
    const RenderOptions options = Options();
    app_.document.CommitPendingEdits();
    // The farm is used only when queue writing reports Done and the farm options are enabled.
    if (SendAllToQueue(scene, options, app_.settings, app_.ui, main_.PlacementImageMap()).Done() &&
        LoadFarmOptions(app_.settings).Enabled) {
        farm_->SubmitQueuedPasses();
    }
}

void frmRender::RenderQueueButtonClick() {
    main_.ShowRendersWindow();
    // The Renders window is shown before the queue starts, so its progress is visible.
    main_.Renders()->RenderQueueClick();
}

void frmRender::ExportTargaButtonClick() { ExportTarga(app_.scene, app_.ui); }

void frmRender::OnRenderEnded(const RenderEnded& ended) {
    Ui& ui = app_.ui;
    // The user ended it in the Renders window; nothing to report.
    if (ended.cancelled) return;
    if (ended.succeeded) {
        const Answer answer =
            ui.Ask("POV-Ray has finished rendering:\r" + ended.imagePath +
                       "\r\rDo you want to see the image?",
                   Buttons::YesNo, MessageIcon::Question, "Arbolith", Answer::Yes);
        // Answering No leaves the image unopened.
        if (answer == Answer::Yes) main_.ShowImage(ended.imagePath);
        return;
    }
    // A render that neither was cancelled nor succeeded goes to the main window's failure report.
    main_.ReportFailedRender(ended);
}

} // namespace arbolith
