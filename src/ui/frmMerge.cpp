/*
 * Edits the scene's haze and shadow compositing values, previews the merge of the render passes as
 * small thumbnails, and starts the full merge. Field edits go through CommitField into app_.scene
 * by way of GetMergeValues. Scene changes to the world or camera come back through
 * UpdateMergeValues. Both merge buttons first commit pending edits and then pass through
 * BackgroundReady, which may render a missing background and rerun the click afterwards. The
 * preview fills merge_ and settings_, which ShowSizes and ShowThumbnails display; zeroing
 * merge_.MergeLastIndex after any change of options or viewport makes the next preview read the
 * thumbnails again.
 */
#include "ui/frmMerge.h"

#include "core/number_text.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "ui/colour_button.h"
#include "ui/field_caption.h"
#include "ui/frmMain.h"
#include "ui/frmParameters.h"
#include "ui/frmRender.h"
#include "ui/merge_view_shape.h"
#include "ui/named_controls.h"
#include "ui/number_fields.h"
#include "ui/render_launcher.h"
#include "ui/scene_document.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace arbolith {

namespace {

// Makes a named line edit holding the given text, at most 60 pixels wide and owned by parent.
QLineEdit* Box(QWidget* parent, const char* name, const char* text) {
    auto* box = new QLineEdit(QString::fromUtf8(text), parent);
    box->setObjectName(name);
    box->setMaximumWidth(60);
    return box;
}

// Makes a framed label of exactly the thumbnail size; its white background is what shows until a
// pixmap is set.
QLabel* Picture(QWidget* parent, const char* name) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setFixedSize(kThumbnailWidth, kThumbnailHeight);
    picture->setFrameShape(QFrame::Box);
    picture->setStyleSheet("background: white");
    return picture;
}

// Makes a named plain label whose text ShowSizes later replaces.
QLabel* Value(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    return label;
}

// A thumbnail buffer (pixel (column j, row i) at i * 96 + j) as a picture.
QPixmap Thumbnail(const std::vector<PixelBGR>& buffer) {
    // The image is filled white before any copying, so pixels the buffer does not supply stay
    // white.
    QImage image(kThumbnailWidth, kThumbnailHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A buffer shorter than kThumbnailPixels, such as an empty one before any preview, is not read
    // at all, so the picture stays plain white instead of being read past its end.
    if (buffer.size() >= static_cast<std::size_t>(kThumbnailPixels)) {
        for (int i = 0; i < kThumbnailHeight; ++i) {
            for (int j = 0; j < kThumbnailWidth; ++j) {
                const PixelBGR& p = buffer[static_cast<std::size_t>(i * kThumbnailWidth + j)];
                // setPixel takes the column first; picking each channel by name for qRgb undoes
                // the buffer's blue-green-red order.
                image.setPixel(j, i, qRgb(p.R, p.G, p.B));
            }
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

frmMerge::frmMerge(AppContext& app, frmMain& main, QWidget* parent)
    : ToolWindow(app, "Merge", OnClose::Hide, parent), main_(main) {
    setObjectName("frmMerge");
    setWindowTitle("Merge Images");
    // The labels' first values until an image was read.
    settings_.ImageWidth = 300;
    settings_.ImageHeight = 200;
    // SizeViewport fits settings_.View to the 300 by 200 image at zoom 1 and returns the zoom it
    // settled on, which becomes the current zoom.
    settings_.Zoom = SizeViewport(settings_.View, 1, settings_.ImageWidth, settings_.ImageHeight);
    // Set after SizeViewport, so this value stands whatever the sizing put there.
    settings_.View.Left = 0;
    BuildControls();
    // Connect uses the widgets that BuildControls creates, so these two calls must stay in this
    // order.
    Connect();
    merge_.MergeLastIndex = 0; // thumbnails not loaded
    // The view shape follows the camera's image size.
    FollowScene(app_.document, this, {ScenePart::World, ScenePart::Camera},
                [this] { UpdateMergeValues(); });
    // When the document asks every form to store, only a visible window copies its fields into the
    // scene; a hidden one leaves the scene's values alone.
    connect(&app_.document, &SceneDocument::storeFormsRequested, this, [this] {
        if (isVisible()) GetMergeValues();
    });
}

Qt::WindowFlags frmMerge::FrameFlags() const {
    // CustomizeWindowHint drops Qt's default decorations, so the frame shows only the title,
    // system menu, minimise and close buttons listed here, with no maximise button.
    return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
}

void frmMerge::BuildControls() {
    auto* layout = new QHBoxLayout(this);
    // The fixed size constraint makes the window take its layout's size hint and keeps the user
    // from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(BuildValuesPanel());
    layout->addWidget(BuildThumbnailPanel());
}

QWidget* frmMerge::BuildValuesPanel() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    // Haze group: the colour button spans both columns, then the half-height and density rows
    // follow.
    auto* haze = new QGroupBox("Haze", panel);
    auto* hazeLayout = new QGridLayout(haze);
    // The colours, texts and ticks given here are what shows until UpdateMergeValues writes the
    // scene's values into them.
    HazeColour = new ColourButton("Haze Colour", 0xFFE0E0, app_.dialogs, haze);
    HazeColour->setObjectName("HazeColour");
    Halfheight = Box(haze, "Halfheight", "25");
    HazeDensity = Box(haze, "HazeDensity", "20");
    hazeLayout->addWidget(HazeColour, 0, 0, 1, 2);
    hazeLayout->addWidget(new QLabel("Half-Height:", haze), 1, 0);
    hazeLayout->addWidget(Halfheight, 1, 1);
    hazeLayout->addWidget(new QLabel("Density:", haze), 2, 0);
    hazeLayout->addWidget(HazeDensity, 2, 1);
    column->addWidget(haze);

    // A three-column grid, so the percent sign sits to the right of the lightness box.
    auto* shadows = new QGroupBox("Shadows", panel);
    auto* shadowLayout = new QGridLayout(shadows);
    ShadowColour = new ColourButton("Shadow Colour", 0xE0E0E0, app_.dialogs, shadows);
    ShadowColour->setObjectName("ShadowColour");
    ShadowLightness = Box(shadows, "ShadowLightness", "50");
    WaterShadows = NamedCheck(shadows, "WaterShadows", "Shadows on Water", true);
    shadowLayout->addWidget(ShadowColour, 0, 0, 1, 3);
    shadowLayout->addWidget(new QLabel("Shadow Lightness:", shadows), 1, 0);
    shadowLayout->addWidget(ShadowLightness, 1, 1);
    shadowLayout->addWidget(new QLabel("%", shadows), 1, 2);
    shadowLayout->addWidget(WaterShadows, 2, 0, 1, 3);
    column->addWidget(shadows);

    // Ticked, the merge takes its background from the bitmap; unticked (also by
    // UseTargaBackground), from the rendered pass.
    TGbmp = NamedCheck(panel, "TGbmp", "Use BMP file", true);
    column->addWidget(TGbmp);
    PreviewButton = new QPushButton("Create Preview", panel);
    PreviewButton->setObjectName("PreviewButton");
    MergeFiles = new QPushButton("Generate Final Merged Image", panel);
    MergeFiles->setObjectName("MergeFiles");
    column->addWidget(PreviewButton);
    column->addWidget(MergeFiles);
    column->addStretch(1);
    return panel;
}

// Six thumbnail pictures in two rows of three, then a third row spanning all columns with the view
// shape beside the width, height and zoom values.
QWidget* frmMerge::BuildThumbnailPanel() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    picTerragen = Picture(panel, "picTerragen");
    picPOVFull = Picture(panel, "picPOVFull");
    picPOVMask = Picture(panel, "picPOVMask");
    picPOVshadows = Picture(panel, "picPOVshadows");
    picPOVFalseShadows = Picture(panel, "picPOVFalseShadows");
    picOutput = Picture(panel, "picOutput");
    FalseShadows = NamedCheck(panel, "FalseShadows", "Include", false);

    // Stacks a caption, an optional extra widget and a picture; the trailing stretch keeps them at
    // the top of their grid cell.
    const auto labelled = [panel](const char* caption, QWidget* picture, QWidget* extra) {
        auto* box = new QWidget(panel);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QLabel(QString::fromUtf8(caption), box));
        if (extra) layout->addWidget(extra);
        layout->addWidget(picture);
        layout->addStretch(1);
        return box;
    };
    grid->addWidget(labelled("Terragen Image", picTerragen, nullptr), 0, 0);
    grid->addWidget(labelled("Objects", picPOVFull, nullptr), 0, 1);
    grid->addWidget(labelled("Objects Mask", picPOVMask, nullptr), 0, 2);
    grid->addWidget(labelled("Shadows Mask", picPOVshadows, nullptr), 1, 0);
    // The only cell with an extra widget: the FalseShadows box sits between this caption and its
    // picture.
    grid->addWidget(labelled("False Shadows Mask", picPOVFalseShadows, FalseShadows), 1, 1);
    grid->addWidget(labelled("Preview", picOutput, nullptr), 1, 2);

    // The shape draws settings_.View; after each change to it, this window calls update() on the
    // shape so it repaints.
    ViewShape = new MergeViewShape(settings_.View, panel);
    // These start with the 300, 200 and 1 that the constructor puts into settings_.
    xLabel = Value(panel, "xLabel", "300");
    yLabel = Value(panel, "yLabel", "200");
    zoomLabel = Value(panel, "zoomLabel", "1");
    auto* sizes = new QGridLayout;
    sizes->addWidget(new QLabel("Width", panel), 0, 0);
    sizes->addWidget(xLabel, 0, 1);
    sizes->addWidget(new QLabel("Height", panel), 1, 0);
    sizes->addWidget(yLabel, 1, 1);
    sizes->addWidget(new QLabel("Zoom", panel), 2, 0);
    auto* zoom = new QHBoxLayout;
    zoom->addWidget(zoomLabel);
    zoom->addWidget(new QLabel(":1", panel));
    zoom->addStretch(1);
    sizes->addLayout(zoom, 2, 1);
    auto* view = new QHBoxLayout;
    view->addWidget(ViewShape);
    view->addLayout(sizes);
    view->addStretch(1);
    grid->addLayout(view, 2, 0, 1, 3);
    return panel;
}

void frmMerge::Connect() {
    // The merge's settings are the scene's at once: a field left, a box ticked, a colour chosen.
    for (QLineEdit* field : {ShadowLightness, Halfheight, HazeDensity}) {
        // editingFinished fires on Return or on leaving the field, not on each key, so each edit
        // is committed once.
        connect(field, &QLineEdit::editingFinished, this,
                [this, field] { CommitField(FieldCaption(field)); });
    }
    // clicked fires only on user action, not on setChecked, so writing the scene into the box
    // cannot loop back into a commit.
    connect(WaterShadows, &QCheckBox::clicked, this,
            [this] { CommitField(FieldCaption(WaterShadows)); });
    connect(HazeColour, &ColourButton::Chosen, this,
            [this] { CommitField(FieldCaption(HazeColour)); });
    connect(ShadowColour, &ColourButton::Chosen, this,
            [this] { CommitField(FieldCaption(ShadowColour)); });
    // Another set of passes takes part: the next preview reads the thumbnails again.
    connect(FalseShadows, &QCheckBox::clicked, this, [this] { merge_.MergeLastIndex = 0; });
    connect(TGbmp, &QCheckBox::clicked, this, [this] { merge_.MergeLastIndex = 0; });
    connect(PreviewButton, &QPushButton::clicked, this, [this] { PreviewButtonClick(); });
    connect(MergeFiles, &QPushButton::clicked, this, [this] { MergeFilesClick(); });
    // The shape reports a drag as Moved and the final release as Released, with the zoom step and
    // whether the left button was used.
    connect(ViewShape, &MergeViewShape::Moved, this,
            [this](double x, double y) { ViewportMoved(x, y); });
    connect(
        ViewShape, &MergeViewShape::Released, this,
        [this](double x, double y, int step, bool left) { ViewportReleased(x, y, step, left); });
}

// Compares the scene's saved form before and after the fields are copied in, and announces a world
// edit only when something changed. For example, leaving the Half-Height box at "25" when the
// scene already holds 25 leaves Saved() equal, so no edit is announced.
void frmMerge::CommitField(const std::string& field) {
    const SavedScene before = app_.scene.Saved();
    GetMergeValues();
    if (app_.scene.Saved() != before)
        app_.document.AnnounceFieldEdit(ScenePart::World, field, this);
}

void frmMerge::GetMergeValues() {
    SceneState& scene = app_.scene;
    // Each numeric field is read through Single with the scene's present value as the second
    // argument; the colours and the tick are copied as they are.
    scene.ShadowLightness = Single(ShadowLightness, scene.ShadowLightness);
    scene.ShadowColour = ShadowColour->Value();
    scene.WaterShadows = ToFlag(WaterShadows->isChecked());
    scene.HazeColour = HazeColour->Value();
    scene.HalfHeight = Single(Halfheight, scene.HalfHeight);
    scene.FogDensity = Single(HazeDensity, scene.FogDensity);
}

void frmMerge::UpdateMergeValues() {
    const SceneState& scene = app_.scene;
    // setText and setChecked emit neither editingFinished nor clicked, so writing the scene into
    // the window does not commit it back.
    ShadowLightness->setText(General(scene.ShadowLightness));
    ShadowColour->SetValue(scene.ShadowColour);
    WaterShadows->setChecked(IsSet(scene.WaterShadows));
    HazeColour->SetValue(scene.HazeColour);
    Halfheight->setText(General(scene.HalfHeight));
    HazeDensity->setText(General(scene.FogDensity));
}

// Reads the tick directly, so it reflects UseTargaBackground's change at once.
bool frmMerge::UsesBitmapBackground() const { return TGbmp->isChecked(); }

MergeOptions frmMerge::Options() const {
    // Only these two options come from the window; the preview also keeps them in
    // settings_.Options.
    MergeOptions options;
    options.IncludeFalseShadows = FalseShadows->isChecked();
    options.UseBitmapBackground = TGbmp->isChecked();
    return options;
}

void frmMerge::UseTargaBackground() {
    // setChecked does not emit clicked, so the thumbnails are marked for rereading here rather
    // than by the TGbmp connection.
    TGbmp->setChecked(false);
    merge_.MergeLastIndex = 0;
}

bool frmMerge::BackgroundReady(const std::function<void()>& then) {
    const SceneState& scene = app_.scene;
    // An empty result from MissingBackground means the background for the current options exists,
    // and the caller may go on at once.
    const std::string missing = MissingBackground(-1, -1, scene, Options());
    if (missing.empty()) return true;
    Ui& ui = app_.ui;
    // The "-R0" pass is checked on its own, so a missing bitmap can fall back to it without
    // rendering.
    const std::string targa = PassFileName(scene, "-R0", -1);
    const bool targaThere = std::filesystem::exists(targa);
    if (targaThere) {
        // Only the bitmap is missing; the rendered pass beside it is the same view.
        if (ui.Ask("There is no bitmap background:\r" + missing +
                       "\r\rMerge onto the background pass instead?\r" + targa,
                   Buttons::YesNo, MessageIcon::Question, "Merge Images",
                   Answer::Yes) != Answer::Yes) {
            return false;
        }
        // The caller goes on at once, now merging onto the existing pass.
        UseTargaBackground();
        return true;
    }
    // When the missing file is the pass itself, its name is already given above, so the sentence
    // just ends with a full stop.
    const std::string question =
        "The background to merge onto is missing:\r" + missing +
        "\r\rIt is the Terragen image of the view. Without Terragen, POV-Ray can render it: the "
        "same view with terrain, sky, water, fog and clouds and no objects (render type "
        "\"Background\")" +
        (missing == targa ? std::string(".") : ", written to\r" + targa) +
        "\r\rRender the background with POV-Ray now?";
    if (ui.Ask(question, Buttons::YesNo, MessageIcon::Question, "Merge Images", Answer::Yes) !=
        Answer::Yes) {
        return false;
    }
    // The rendered pass takes the bitmap's place, so the bitmap option is switched off before the
    // render starts.
    UseTargaBackground();
    // then is copied into the callback, which outlives this call. A cancelled render does nothing,
    // a failed one is reported, and only a successful one reruns the caller's action.
    main_.Render()->RenderBackground([this, then](const RenderEnded& ended) {
        if (ended.cancelled) return;
        if (!ended.succeeded) {
            main_.ReportFailedRender(ended);
            return;
        }
        then();
    });
    // Returns false even though a render has started: the caller stops now, and the callback
    // repeats its work once the background exists.
    return false;
}

void frmMerge::PreviewButtonClick() {
    // Edits still open in any form reach the scene before the background check and the preview
    // read it.
    app_.document.CommitPendingEdits();
    // Passes itself as the continuation, so a preview held up by a missing background is built
    // once the background render succeeds.
    if (!BackgroundReady([this] { PreviewButtonClick(); })) return;
    GetMergeValues();
    settings_.Options = Options();
    // CreatePreview fills merge_'s buffers and may change settings_'s sizes and zoom. Sizes and
    // thumbnails are shown even when it returns false, so whatever was read stays visible.
    const bool shown = CreatePreview(merge_, app_.scene, settings_, &loader_, app_.ui);
    ShowSizes();
    ShowThumbnails();
    if (!shown) return;
    picOutput->setPixmap(Thumbnail(merge_.OutputRow));
    // The view shape is enabled and filled red only after a preview has succeeded.
    ViewShape->setEnabled(true);
    ViewShape->SetFill(QColor(0xFF, 0, 0));
}

void frmMerge::MergeFilesClick() {
    app_.document.CommitPendingEdits();
    // Same pattern as the preview: a background rendered on request reruns this click.
    if (!BackgroundReady([this] { MergeFilesClick(); })) return;
    GetMergeValues();
    // The full merge works in buffers of its own, so that the preview's thumbnails stay valid.
    MergeState merge;
    // A merge that stopped has said why; a finished one shows its result.
    if (arbolith::MergeFiles(-1, -1, merge, app_.scene, Options(), &loader_, app_.ui))
        main_.ShowImage(PassFileName(app_.scene, "-Final", -1));
}

// Each picture is built from its own buffer in merge_; an empty buffer shows white.
void frmMerge::ShowThumbnails() {
    picTerragen->setPixmap(Thumbnail(merge_.BackgroundRow));
    picPOVFull->setPixmap(Thumbnail(merge_.ObjectsRow));
    picPOVMask->setPixmap(Thumbnail(merge_.ObjectsMaskRow));
    picPOVshadows->setPixmap(Thumbnail(merge_.ShadowMaskRow));
    picPOVFalseShadows->setPixmap(Thumbnail(merge_.FalseShadowMaskRow));
}

void frmMerge::ShowSizes() {
    // settings_ holds the image size and zoom as CreatePreview or ViewportReleased last left them.
    xLabel->setText(QString::number(settings_.ImageWidth));
    yLabel->setText(QString::number(settings_.ImageHeight));
    zoomLabel->setText(QString::number(settings_.Zoom));
    ViewShape->update();
}

void frmMerge::ViewportMoved(double x, double y) {
    // During a drag only the window's centre moves and the shape repaints; zoom and thumbnails are
    // settled on release.
    CentreViewport(settings_.View, x, y);
    ViewShape->update();
}

void frmMerge::ViewportReleased(double x, double y, int zoomStep, bool leftButton) {
    // The left button recentres. Any other button changes the zoom by zoomStep, but a zero or
    // negative step is ignored at zoom 1: zoom 3 with step 1 gives 4, while zoom 1 with step -1
    // stays 1 before SizeViewport.
    if (leftButton) {
        CentreViewport(settings_.View, x, y);
    } else if (zoomStep > 0 || settings_.Zoom > 1) {
        settings_.Zoom += zoomStep;
    }
    // SizeViewport refits the window to the image at the new zoom and returns the zoom that is
    // kept.
    settings_.Zoom =
        SizeViewport(settings_.View, settings_.Zoom, settings_.ImageWidth, settings_.ImageHeight);
    // The window into the image moved or resized, so the next preview reads the thumbnails again.
    merge_.MergeLastIndex = 0;
    ShowSizes();
}

// Copies the fields into the scene without the comparison and announcement that CommitField makes.
void frmMerge::Closing() { GetMergeValues(); }

} // namespace arbolith
