/*
 * Builds the Camera window and keeps its boxes, the scene's camera fields and the lens values
 * consistent with each other. Choosing a film or lens fills the negative size and focal length,
 * and SetZoom derives the zoom from them. Every text write to the zoom box refreshes the angles of
 * view from zoomTag_, the full-precision zoom shared by the lens methods. Each key release in a
 * box copies the form into the scene, re-derives direction, target or lens, and announces one undo
 * step only if the saved scene changed. Camera changes reported by the document come back through
 * UpdateParameters.
 */
#include "ui/frmParameters.h"

#include "camera/lens_model.h"
#include "core/number_text.h"
#include "core/scene_state.h"
#include "terrain/directions.h"
#include "ui/field_caption.h"
#include "ui/number_fields.h"
#include "ui/scene_document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cmath>

namespace arbolith {

namespace {

// Lens values keep full precision; only the scene's fields are singles.
double Double(const QLineEdit* box) { return LeadingDouble(box->text().toStdString()); }

// Every box is capped at 90 pixels wide; read-only boxes show derived values (aspect, angles of
// view) that the user cannot type into.
QLineEdit* Box(QWidget* parent, const char* name, const char* text, bool readOnly = false) {
    auto* box = new QLineEdit(QString::fromUtf8(text), parent);
    box->setObjectName(name);
    box->setReadOnly(readOnly);
    box->setMaximumWidth(90);
    return box;
}

// One labelled row of boxes in a group.
QGroupBox* Group(QWidget* parent, const char* title,
                 std::initializer_list<std::pair<const char*, QWidget*>> rows) {
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QGridLayout(group);
    int row = 0;
    // A row with a null label puts its widget across both columns; the Lock height checkbox is
    // laid out this way, spanning columns 0 and 1.
    for (const auto& [label, widget] : rows) {
        if (label) layout->addWidget(new QLabel(label, group), row, 0);
        layout->addWidget(widget, row, label ? 1 : 0, 1, label ? 1 : 2);
        ++row;
    }
    return group;
}

} // namespace

frmParameters::frmParameters(AppContext& app, QWidget* parent)
    : ToolWindow(app, "Parameters", OnClose::Hide, parent) {
    setObjectName("frmParameters");
    setWindowTitle("Camera");
    BuildControls();
    Connect();

    // Loading: the first film and the typed lens, each with its click handling.
    FilmFormat->setCurrentIndex(0);
    FilmFormatClick();
    LensType->setCurrentIndex(0);
    LensTypeClick();
    // The window exists once per run, so this is the first load: its defaults become the scene's.
    GetParameters();
    // Heading and pitch are not typed defaults: they are computed from the default camera and
    // target and written back into the scene and boxes.
    UpdateCameraDirection();
    connect(&app_.document, &SceneDocument::storeFormsRequested, this, [this] { GetParameters(); });
    // Only the box text changes here; zoomTag_ keeps what the lens chain computed, and the scene
    // takes the text at the next GetParameters.
    TerragenZoom->setText(General(1.414));
    FollowScene(app_.document, this, {ScenePart::Camera}, [this] { UpdateParameters(); });
}

void frmParameters::BuildControls() {
    CamX = Box(this, "CamX", "0");
    CamY = Box(this, "CamY", "0");
    CamZ = Box(this, "CamZ", "20");
    TarX = Box(this, "TarX", "128");
    TarY = Box(this, "TarY", "128");
    TarZ = Box(this, "TarZ", "0");
    CamHead = Box(this, "CamHead", "0");
    CamPitch = Box(this, "CamPitch", "0");
    CamBank = Box(this, "CamBank", "0");
    CamBank->setToolTip("Locked Temporarily in this Version (Having problems with POV-Ray!)");
    TerragenZoom = Box(this, "TerragenZoom", "1.414");
    ImageWidth = Box(this, "ImageWidth", "600");
    ImageHeight = Box(this, "ImageHeight", "350");
    AspectRatio = Box(this, "AspectRatio", "4:3", true);
    LockHeight = new QCheckBox("Lock height", this);
    LockHeight->setObjectName("LockHeight");
    FOVh = Box(this, "FOVh", "", true);
    FOVv = Box(this, "FOVv", "", true);
    FOVd = Box(this, "FOVd", "", true);
    FilmFormat = new QComboBox(this);
    FilmFormat->setObjectName("FilmFormat");
    // Each film's ItemValue is stored as item data; FilmFormatClick reads it back through
    // currentData.
    for (const auto& film : FilmFormats()) FilmFormat->addItem(film.Name, film.ItemValue);
    NegativeX = Box(this, "NegativeX", "900");
    NegativeY = Box(this, "NegativeY", "600");
    LensType = new QComboBox(this);
    LensType->setObjectName("LensType");
    for (const auto& lens : LensTypes()) LensType->addItem(lens.Name);
    FocalLength = Box(this, "FocalLength", "25.462");

    auto* negative = new QWidget(this);
    auto* negativeLayout = new QHBoxLayout(negative);
    negativeLayout->setContentsMargins(0, 0, 0, 0);
    negativeLayout->addWidget(NegativeX);
    negativeLayout->addWidget(new QLabel("x", negative));
    negativeLayout->addWidget(NegativeY);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Group(this, "Camera", {{"X:", CamX}, {"Y:", CamY}, {"Z:", CamZ}}), 0, 0);
    layout->addWidget(Group(this, "Target", {{"X:", TarX}, {"Y:", TarY}, {"Z:", TarZ}}), 0, 1);
    layout->addWidget(
        Group(this, "Direction", {{"Heading:", CamHead}, {"Pitch:", CamPitch}, {"Bank:", CamBank}}),
        0, 2);
    layout->addWidget(Group(this, "Image",
                            {{"Width:", ImageWidth},
                             {"Height:", ImageHeight},
                             {nullptr, LockHeight},
                             {"Aspect:", AspectRatio}}),
                      1, 0);
    layout->addWidget(Group(this, "Angle of View",
                            {{"Zoom:", TerragenZoom},
                             {"Horizontal:", FOVh},
                             {"Vertical:", FOVv},
                             {"Diagonal:", FOVd}}),
                      1, 1);
    auto* lens = Group(this, "Lens",
                       {{"Equivalent Film", FilmFormat},
                        {"Film Negative Size (mm):", negative},
                        {"Lens Type:", LensType},
                        {"Lens Focal Length (mm):", FocalLength}});
    layout->addWidget(lens, 1, 2);
    // The window is fixed to the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmParameters::Connect() {
    connect(FilmFormat, &QComboBox::activated, this, [this] {
        // The snapshot is taken before the click handling so AnnounceIfChanged can tell whether
        // the choice changed the scene at all.
        const SavedScene before = app_.scene.Saved();
        FilmFormatClick();
        AnnounceIfChanged(before, "Equivalent Film");
    });
    connect(LensType, &QComboBox::activated, this, [this] {
        const SavedScene before = app_.scene.Saved();
        LensTypeClick();
        AnnounceIfChanged(before, "Lens Type");
    });
    // textChanged also fires on programmatic setText, so every zoom the code writes refreshes the
    // angles, and every width write re-runs the locked height and aspect.
    connect(TerragenZoom, &QLineEdit::textChanged, this, [this] { ShowAngles(); });
    connect(ImageWidth, &QLineEdit::textChanged, this, [this] { SetHeight(); });
    connect(ImageHeight, &QLineEdit::textChanged, this, [this] { SetAspect(); });
    connect(LockHeight, &QCheckBox::clicked, this, [this] {
        // A locked height follows the width, so its box is disabled rather than left editable.
        ImageHeight->setEnabled(!LockHeight->isChecked());
        SetHeight();
    });
    // The window sees every key before its controls do.
    for (QLineEdit* box : findChildren<QLineEdit*>()) box->installEventFilter(this);
}

bool frmParameters::HeightLocked() const { return LockHeight->isChecked(); }

// A negative typed with a minus sign is used by its magnitude.
double frmParameters::NegativeWidth() const { return std::fabs(Double(NegativeX)); }
double frmParameters::NegativeHeight() const { return std::fabs(Double(NegativeY)); }

void frmParameters::FilmFormatClick() {
    const std::int32_t value = FilmFormat->currentData().toInt();
    NegativeX->setText(QString::fromStdString(FormatNumber(FilmX(value), "0.00")));
    NegativeY->setText(QString::fromStdString(FormatNumber(FilmY(value), "0.00")));
    // A custom lens keeps its typed focal length across a film change; named lenses are recomputed
    // for the new negative width.
    if (LensType->currentText() != "(Custom)") SetLensType();
    SetZoom();
}

void frmParameters::LensTypeClick() {
    SetLensType();
    SetZoom();
}

void frmParameters::SetLensType() {
    const int index = LensType->currentIndex();
    // The index is -1 only when the combo has no current item.
    if (index < 0) return;
    const auto focal =
        LensFocalLength(LensTypes()[static_cast<std::size_t>(index)], NegativeWidth());
    if (focal) FocalLength->setText(QString::fromStdString(FormatNumber(*focal, "0")));
}

void frmParameters::SetZoom() {
    // Height and aspect go first because a film change alters the negative ratio that a locked
    // height follows.
    SetHeight();
    const auto zoom = ZoomFromFocalLength(Double(FocalLength), NegativeWidth());
    if (!zoom) return;
    // The tag must be set before the text, since the zoom box's textChanged runs ShowAngles, which
    // reads zoomTag_.
    zoomTag_ = *zoom;
    TerragenZoom->setText(QString::fromStdString(ZoomText(*zoom)));
}

void frmParameters::SetHeight() {
    if (LockHeight->isChecked()) {
        const auto height =
            LockedImageHeight(Single(ImageWidth), NegativeWidth(), NegativeHeight());
        if (height) ImageHeight->setText(General(*height));
    }
    SetAspect();
}

void frmParameters::SetAspect() {
    const auto aspect = AspectText(Single(ImageWidth), Single(ImageHeight));
    if (aspect) AspectRatio->setText(QString::fromStdString(*aspect));
}

void frmParameters::ShowAngles() {
    // A zero tag means no zoom has been computed or typed yet, so the angle boxes keep their old
    // text.
    if (zoomTag_ == 0) return;
    const auto angles = AnglesFromZoom(zoomTag_, Single(ImageWidth), Single(ImageHeight));
    if (!angles) return;
    FOVh->setText(QString::fromStdString(AngleText(angles->Horizontal)));
    FOVv->setText(QString::fromStdString(AngleText(angles->Vertical)));
    FOVd->setText(QString::fromStdString(AngleText(angles->Diagonal)));
}

void frmParameters::SelectCustomLens() {
    // Only the choice changes: the lens click handling would recompute the zoom from the old
    // focal length and overwrite what the user is typing.
    const QSignalBlocker blocker(LensType);
    LensType->setCurrentIndex(0);
}

void frmParameters::ZoomTyped() {
    // The typed zoom becomes the tag at full precision, and the focal length follows it; SetZoom
    // is not called, so the zoom box is not rewritten under the cursor.
    zoomTag_ = Double(TerragenZoom);
    SelectCustomLens();
    FocalLength->setText(General(FocalLengthFromZoom(zoomTag_, NegativeWidth())));
    ShowAngles();
}

void frmParameters::FocalLengthTyped() {
    SelectCustomLens();
    // Here the focal length is the input and the zoom the output, the reverse of ZoomTyped.
    SetZoom();
}

bool frmParameters::eventFilter(QObject* watched, QEvent* event) {
    // Only key releases are handled, when the box already holds the new text; other events go to
    // the base class.
    if (event->type() != QEvent::KeyRelease) return ToolWindow::eventFilter(watched, event);
    const SavedScene before = app_.scene.Saved();
    // The form goes into the scene first, because the derivations below read camera, target and
    // direction from the scene.
    GetParameters();
    if (watched == CamX || watched == CamY || watched == CamZ || watched == TarX ||
        watched == TarY || watched == TarZ) {
        UpdateCameraDirection();
    } else if (watched == CamHead || watched == CamPitch) {
        // Heading or pitch typed: the target is moved around the camera; bank does not affect the
        // target.
        UpdateCameraTarget();
    } else if (watched == TerragenZoom) {
        ZoomTyped();
    } else if (watched == FocalLength) {
        FocalLengthTyped();
    }
    // The watched box's caption names the undo step, so a typed zoom is announced under the zoom
    // field even though the focal length changed too.
    AnnounceIfChanged(before, FieldCaption(static_cast<const QWidget*>(watched)));
    // Returning false lets the key still reach the box.
    return false;
}

void frmParameters::AnnounceIfChanged(const SavedScene& before, const std::string& field) {
    // Read again so that values written by the derivations, such as a recomputed zoom, reach the
    // scene before the comparison; a key that changed nothing (an arrow, Shift) announces nothing.
    GetParameters();
    if (app_.scene.Saved() == before) return;
    // Typing into one field makes one undo step, however many keys it took.
    app_.document.AnnounceFieldEdit(ScenePart::Camera, field, this);
}

void frmParameters::UpdateCameraDirection() {
    SceneState& scene = app_.scene;
    const ViewAngles angles = AnglesFromTarget(ToDoubleVector(scene.Camera),
                                               ToDoubleVector(scene.Target), scene.Direction.Z);
    // Bank is passed in and written back, but its box is not rewritten here.
    scene.Direction.X = static_cast<float>(angles.Heading);
    scene.Direction.Y = static_cast<float>(angles.Pitch);
    scene.Direction.Z = static_cast<float>(angles.Bank);
    CamHead->setText(General(scene.Direction.X));
    CamPitch->setText(General(scene.Direction.Y));
}

void frmParameters::UpdateCameraTarget() {
    SceneState& scene = app_.scene;
    const LockedVectorD target =
        TargetFromAngles(ToDoubleVector(scene.Camera), scene.Direction.X, scene.Direction.Y);
    scene.Target.X = static_cast<float>(target.X);
    scene.Target.Y = static_cast<float>(target.Y);
    scene.Target.Z = static_cast<float>(target.Z);
    TarX->setText(General(scene.Target.X));
    TarY->setText(General(scene.Target.Y));
    TarZ->setText(General(scene.Target.Z));
}

void frmParameters::GetParameters() {
    SceneState& scene = app_.scene;
    scene.Camera.X = Single(CamX, scene.Camera.X);
    scene.Camera.Y = Single(CamY, scene.Camera.Y);
    scene.Camera.Z = Single(CamZ, scene.Camera.Z);
    scene.Target.X = Single(TarX, scene.Target.X);
    scene.Target.Y = Single(TarY, scene.Target.Y);
    scene.Target.Z = Single(TarZ, scene.Target.Z);
    scene.Direction.X = Single(CamHead, scene.Direction.X);
    scene.Direction.Y = Single(CamPitch, scene.Direction.Y);
    scene.Direction.Z = Single(CamBank, scene.Direction.Z);
    scene.ImageWidth = Single(ImageWidth, scene.ImageWidth);
    scene.ImageHeight = Single(ImageHeight, scene.ImageHeight);
    // The diagonal has no box; it is always derived from width and height.
    scene.ImageDiagonal = arbolith::ImageDiagonal(scene.ImageWidth, scene.ImageHeight);
    // The scene keeps the zoom as shown, as a single, while zoomTag_ keeps the double the angles
    // use.
    scene.CameraZoom = Single(TerragenZoom, scene.CameraZoom);
}

void frmParameters::UpdateParameters() {
    SceneState& scene = app_.scene;
    CamX->setText(General(scene.Camera.X));
    CamY->setText(General(scene.Camera.Y));
    CamZ->setText(General(scene.Camera.Z));
    TarX->setText(General(scene.Target.X));
    TarY->setText(General(scene.Target.Y));
    TarZ->setText(General(scene.Target.Z));
    CamHead->setText(General(scene.Direction.X));
    CamPitch->setText(General(scene.Direction.Y));
    CamBank->setText(General(scene.Direction.Z));
    ImageWidth->setText(General(scene.ImageWidth));
    ImageHeight->setText(General(scene.ImageHeight));
    scene.ImageDiagonal = arbolith::ImageDiagonal(scene.ImageWidth, scene.ImageHeight);
    // A zoom that the lens does not already stand for (a loaded scene) is taken as typed, so that
    // the focal length and the angles of view describe the zoom shown.
    if (ZoomText(scene.CameraZoom) != ZoomText(zoomTag_) &&
        NumberToText(scene.CameraZoom) != NumberToText(zoomTag_)) {
        TerragenZoom->setText(General(scene.CameraZoom));
        ZoomTyped();
    } else {
        TerragenZoom->setText(General(scene.CameraZoom));
    }
}

} // namespace arbolith
