/*
 * A paint program over a shaded terrain picture that serves as the placement engine's image map.
 * It keeps two pictures: shading_, built by ShadeTerrain and shown under the paint, and picture_,
 * the paint the engine reads; ShowPicture hands both to the canvas. Painting, erasing, clearing
 * and trajectory marks change picture_, set paintChanged_, mark the scene's surface map as loaded
 * and invalidate placements. SavePaintingWith writes the paint only while paintChanged_ is set.
 * Scene replacement reshades and reloads the map, terrain changes reshade under the kept paint,
 * and image-map changes from other senders reload it.
 */
#include "ui/frmImageMap.h"

#include "core/dialog_folders.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "placement/image_map_file.h"
#include "placement/image_map_shading.h"
#include "placement/pick_random.h"
#include "placement/place_objects.h"
#include "placement/trajectory_marks.h"
#include "platform/qt_picture_loader.h"
#include "ui/ImageMapCanvas.h"
#include "ui/colour_button.h"
#include "ui/file_dialogs.h"
#include "ui/named_controls.h"
#include "ui/scene_document.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace arbolith {

namespace {

// Bitmaps from other systems often carry an upper-case extension; the pattern takes any case.
constexpr const char* kImportFilter = "Windows Bitmap Files (bmp)|*.[bB][mM][pP]";
constexpr const char* kExportFilter = "Bitmap Files(*.bmp)|*.bmp";
// Each spray step scatters kSprayDots dots, each within kSprayReach pixels of the pointer in x and
// in y.
constexpr int kSprayDots = 5;
constexpr int kSprayReach = 16;

// Flooring rather than truncating sends a position such as -0.5 to pixel -1, outside the picture,
// instead of pixel 0.
QPoint PixelAt(const QMouseEvent* event) {
    const QPointF at = event->position();
    return QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
}

QGroupBox* OptionFrame(QWidget* parent, const char* caption,
                       std::initializer_list<QRadioButton*> options) {
    auto* frame = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(frame);
    for (QRadioButton* option : options) layout->addWidget(option);
    return frame;
}

QLabel* ReadOutLabel(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setMinimumWidth(90);
    return label;
}

} // namespace

frmImageMap::frmImageMap(AppContext& app, QWidget* parent)
    : ToolWindow(app, "ImageMap", OnClose::Hide, parent) {
    setObjectName("frmImageMap");
    setWindowTitle("Object Placement Image Map");
    BuildControls();
    shading_ = ShadeTerrain(app_.scene);
    ShowPicture();
    // Reshades before loading, so the new scene's map is shown over the new scene's terrain.
    connect(&app_.document, &SceneDocument::sceneReplaced, this, [this] {
        TerrainChanged();
        LoadSurfaceMap();
    });
    connect(&app_.document, &SceneDocument::partChanged, this, [this](ScenePart part) {
        if (part == ScenePart::Terrain) TerrainChanged();
        // A map imported here is already shown.
        if (part == ScenePart::ImageMap && app_.document.CurrentEdit().from != this)
            LoadSurfaceMap();
    });
}

void frmImageMap::BuildControls() {
    ImageMap = new ImageMapCanvas(this);
    ImageMap->MouseDown = [this](QMouseEvent* event) { ImageMap_MouseDown(event); };
    ImageMap->MouseMove = [this](QMouseEvent* event) { ImageMap_MouseMove(event); };
    // The pen starts red.
    PenColour = new ColourButton("Pen Colour", Rgb(255, 0, 0), app_.dialogs, this);
    PenColour->setObjectName("PenColour");
    lineThin = NamedOption(this, "lineThin", "Thin");
    lineMedium = NamedOption(this, "lineMedium", "Medium");
    lineThick = NamedOption(this, "lineThick", "Thick");
    pentypeLine = NamedOption(this, "pentypeLine", "Line");
    pentypeSpray = NamedOption(this, "pentypeSpray", "Spray");
    colRed = ReadOutLabel(this, "colRed", "Red:");
    colGreen = ReadOutLabel(this, "colGreen", "Green:");
    colBlue = ReadOutLabel(this, "colBlue", "Blue:");
    LoadButton = NamedButton(this, "LoadButton", "Import");
    SaveImage = NamedButton(this, "SaveImage", "Export");
    ClearButton = NamedButton(this, "ClearButton", "Clear");
    lblImportFit = new QLabel(this);
    lblImportFit->setObjectName("lblImportFit");
    lblImportFit->setWordWrap(true);
    lblImportFit->setMaximumWidth(110);
    // Room for the longest text from the start, so that an import never resizes the window.
    lblImportFit->setMinimumHeight(3 * lblImportFit->fontMetrics().lineSpacing());
    connect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
    connect(SaveImage, &QPushButton::clicked, this, [this] { SaveImageClick(); });
    connect(ClearButton, &QPushButton::clicked, this, [this] { ClearButtonClick(); });

    auto* controls = new QVBoxLayout;
    controls->addWidget(PenColour);
    controls->addWidget(OptionFrame(this, "Line Thickness", {lineThin, lineMedium, lineThick}));
    controls->addWidget(OptionFrame(this, "Pen Type", {pentypeLine, pentypeSpray}));
    // Checked once each frame holds its own options, which exclude only each other.
    lineThin->setChecked(true);
    pentypeLine->setChecked(true);
    for (QLabel* label : {colRed, colGreen, colBlue}) controls->addWidget(label);
    controls->addStretch();
    controls->addWidget(lblImportFit);
    for (QPushButton* button : {LoadButton, SaveImage, ClearButton}) controls->addWidget(button);

    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(ImageMap, 0, Qt::AlignTop);
    layout->addLayout(controls);
}

Qt::WindowFlags frmImageMap::FrameFlags() const {
    // The picture has a fixed size; the frame offers no maximise button. A sub-window shows its
    // close box only with the system menu hint.
    return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
}

// Pen widths in pixels are Thin 1, Medium 4 and Thick 8; Thin is also the fallback.
int frmImageMap::PenWidth() const {
    if (lineThick->isChecked()) return 8;
    if (lineMedium->isChecked()) return 4;
    return 1;
}

// The marks go into picture_, so they count as paint: the engine reads them and a scene save
// writes them.
void frmImageMap::PlotTrajectory(const Trajectory& trajectory) {
    PlotTrajectoryOnImageMap(trajectory, PenColour->Value(), picture_);
    paintChanged_ = true;
    ShowPicture();
    app_.scene.SurfaceMapLoaded = kTrue;
    InvalidatePlacement(app_.scene);
}

void frmImageMap::ShowPicture() { ImageMap->SetPicture(shading_, picture_); }

void frmImageMap::Painted() {
    // The canvas has drawn into its own picture; copying it back keeps picture_ matching what is
    // shown.
    ImageMap->ReadPicture(picture_);
    paintChanged_ = true;
    app_.scene.SurfaceMapLoaded = kTrue;
    InvalidatePlacement(app_.scene);
}

void frmImageMap::OverLayTerrain(bool clearFirst) {
    // The busy cursor covers only the shading of the whole terrain.
    app_.ui.SetBusy(true);
    shading_ = ShadeTerrain(app_.scene);
    // Clearing also empties the import-fit note, since no imported picture remains.
    if (clearFirst) {
        lblImportFit->clear();
        picture_ = ImageMapPicture{};
        paintChanged_ = true;
    }
    app_.ui.SetBusy(false);
    InvalidatePlacement(app_.scene);
    ShowPicture();
}

void frmImageMap::PlotTerrainPoint(int x, int y) {
    // x and y are terrain points; MouseMove flips the canvas row before calling this.
    ErasePaintAt(app_.scene, picture_, x, y);
    paintChanged_ = true;
    InvalidatePlacement(app_.scene);
    ShowPicture();
}

void frmImageMap::TerrainChanged() { OverLayTerrain(false); }

void frmImageMap::LoadSurfaceMap() {
    lblImportFit->clear();
    QtPictureLoader loader;
    arbolith::LoadSurfaceMap(app_.scene, loader, app_.ui, picture_);
    // The map just loaded matches its file, or there is none, so a save has nothing new to write.
    paintChanged_ = false;
    ShowPicture();
}

bool frmImageMap::ImportPicture(const std::string& path) {
    QtPictureLoader loader;
    // No busy cursor here: the import may ask how to fit the picture.
    const ImageMapImport imported = ImportImageMap(app_.scene, loader, path, picture_, app_.ui);
    // A file that is no picture changes nothing and is not worth a message.
    if (!imported.Done()) return false;
    lblImportFit->setText(QString::fromStdString(imported.Summary()));
    // A scaled map no longer matches its file; saving the scene keeps the map as shown.
    paintChanged_ = imported.Fitted == ImageMapFit::Scale;
    ShowPicture();
    return true;
}

bool frmImageMap::SavePaintingWith(const std::string& scenePath) {
    // Unchanged paint needs no file and counts as success.
    if (!paintChanged_) return true;
    // On failure paintChanged_ stays set, so the next save tries again.
    if (!SavePaintingBeside(app_.scene, picture_, scenePath, app_.ui)) return false;
    paintChanged_ = false;
    return true;
}

void frmImageMap::LoadButtonClick() {
    // Painted maps are kept beside their scenes.
    const std::string path =
        app_.dialogs.OpenFile("Import Image Map", kImportFilter,
                              DialogStartFolder(app_.settings, app_.scene.ProgramFolder, "Scenes"));
    RememberDialogFolder(app_.settings, "Scenes", path);
    // The announcement names this window as its sender, so the partChanged handler skips reloading
    // the map that was just imported.
    if (!path.empty() && ImportPicture(path)) {
        app_.document.AnnouncePartChanged(ScenePart::ImageMap,
                                          SceneEdit{"Import Image Map", this, false});
    }
}

void frmImageMap::SaveImageClick() {
    const std::string path = app_.dialogs.SaveFile("Export Image Map", kExportFilter, "");
    // A picture that cannot be written leaves the command without a word, as a cancel does.
    if (!path.empty()) ExportImageMap(PictureForFile(shading_, picture_), path);
}

void frmImageMap::ClearButtonClick() {
    // No is the default answer, so a stray Enter keeps the painting.
    const Answer answer = app_.ui.Ask(
        "Are you sure you want to clear the whole terrain (all Object positions will be lost)?",
        Buttons::YesNo, MessageIcon::Question, "Arbolith", Answer::No);
    // Clearing reshades the terrain too and removes all paint.
    if (answer == Answer::Yes) OverLayTerrain(true);
}

void frmImageMap::ImageMap_MouseDown(QMouseEvent* event) {
    // Any button: the painting is what the engine reads from now on.
    app_.scene.SurfaceMapLoaded = kTrue;
    InvalidatePlacement(app_.scene);
    // Only the left button starts drawing; the right button erases while the mouse is dragged, in
    // MouseMove.
    if (event->button() != Qt::LeftButton) return;
    lastPoint_ = PixelAt(event);
    // Starts a stroke: lastPoint_ is where the next line segment begins.
    ImageMap->DrawDot(lastPoint_, PenColour->Value(), PenWidth());
    Painted();
}

void frmImageMap::ImageMap_MouseMove(QMouseEvent* event) {
    const QPoint at = PixelAt(event);
    if (event->buttons() & Qt::LeftButton) {
        // Spraying scatters dots around the pointer and leaves lastPoint_ where it was.
        if (pentypeSpray->isChecked()) {
            Spray(at);
        } else {
            ImageMap->DrawStroke(lastPoint_, at, PenColour->Value(), PenWidth());
            lastPoint_ = at;
        }
        Painted();
    } else if (event->buttons() & Qt::RightButton) {
        // Canvas rows grow downward and terrain rows grow upward. With TerrainPointsY of 256, for
        // example, pixel row 0 becomes terrain row 255.
        PlotTerrainPoint(at.x(), app_.scene.TerrainPointsY - 1 - at.y());
    } else if (event->buttons() == Qt::NoButton) {
        ReadOut(at);
    }
}

void frmImageMap::Spray(QPoint at) {
    // Plain uniform draws: the seeded chain of the placements is left alone.
    for (int dot = 0; dot < kSprayDots; ++dot) {
        // dx = 2 * 16 * u - 16, so a draw u of 0.25 gives -8; flooring turns the result into a
        // whole-pixel offset.
        const double dx = 2.0 * kSprayReach * UniformRandom(app_.scene) - kSprayReach;
        const double dy = 2.0 * kSprayReach * UniformRandom(app_.scene) - kSprayReach;
        const QPoint spot(at.x() + static_cast<int>(std::floor(dx)),
                          at.y() + static_cast<int>(std::floor(dy)));
        ImageMap->DrawDot(spot, PenColour->Value(), PenWidth());
    }
}

void frmImageMap::ReadOut(QPoint at) {
    // Positions dragged beyond the picture's edge are ignored.
    if (!ImageMapPicture::Contains(at.x(), at.y())) return;
    const Colour painted = picture_.at(at.x(), at.y());
    // Unpainted cells report their shading colour, so the read-out shows the colour that is seen.
    const Colour c = painted == kUnpainted ? shading_.at(at.x(), at.y()) : painted;
    colRed->setText(" Red: " + QString::number(RedOf(c)));
    colGreen->setText(" Green: " + QString::number(GreenOf(c)));
    colBlue->setText(" Blue: " + QString::number(BlueOf(c)));
}

} // namespace arbolith
