/*
 * A dialog for choosing a square crop of an elevation raster before import. It shades a preview
 * into a grey image, fits that image into a fixed 320-pixel picture and draws the crop square over
 * it. Mouse drags, the wheel and three spin boxes all lead into frmElevationCrop::SetCrop, which
 * keeps crop_, the boxes and the picture in step. SquareAt builds each new square from a centre
 * and a side. The updating_ flag stops the boxes' own change signals from feeding back while
 * SetCrop is filling them in.
 */
#include "ui/frmElevationCrop.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace arbolith {

namespace {

// Grey shades from the lowest to the highest height; no-data points in red.
QImage ShadedImage(const ElevationRaster& preview) {
    // The image is at least 1 x 1, so an empty preview still yields a valid image.
    QImage image(std::max(1, preview.Width), std::max(1, preview.Height), QImage::Format_RGB32);
    image.fill(Qt::black);
    float low = 0;
    float high = 0;
    // The height range covers only values that are not NaN; the first such value seeds both low
    // and high.
    bool any = false;
    for (const float h : preview.Heights) {
        if (std::isnan(h)) continue;
        low = any ? std::min(low, h) : h;
        high = any ? std::max(high, h) : h;
        any = true;
    }
    // When every height is equal, or all are no-data, the range is 1, which avoids a division by
    // zero.
    const float range = high > low ? high - low : 1;
    for (int y = 0; y < preview.Height; ++y) {
        for (int x = 0; x < preview.Width; ++x) {
            const float h = preview.at(x, y);
            if (std::isnan(h)) {
                image.setPixel(x, y, qRgb(200, 0, 0));
                continue;
            }
            // The lowest height maps to 40 and the highest to 255. For example, with low 100 and
            // high 300, a height of 200 gives 40 + 215 * 100 / 200 = 147.
            const int g = static_cast<int>(40 + 215 * (h - low) / range);
            image.setPixel(x, y, qRgb(g, g, g));
        }
    }
    return image;
}

constexpr int kPictureSide = 320;

} // namespace

CropPicture::CropPicture(const ElevationRaster& preview, int sourceWidth, int sourceHeight,
                         QWidget* parent)
    : QWidget(parent), image_(ShadedImage(preview)), sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight) {
    setObjectName("picCrop");
    setFixedSize(kPictureSide, kPictureSide);
    setCursor(Qt::SizeAllCursor);
}

void CropPicture::SetCrop(const CropRect& crop) {
    crop_ = crop;
    update();
}

// Both sides use the smaller scale, so the whole raster fits and is centred. A 640 x 320 source
// gives scale 0.5, a 320 x 160 image and a top margin of 80.
QRectF CropPicture::ImageRect() const {
    // The raster's shape, fitted into the picture.
    const double scale = std::min(static_cast<double>(width()) / sourceWidth_,
                                  static_cast<double>(height()) / sourceHeight_);
    const double w = sourceWidth_ * scale;
    const double h = sourceHeight_ * scale;
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

// This inverts ImageRect. Points in the margins map to negative or past-the-edge source
// coordinates.
QPointF CropPicture::ToSource(QPointF at) const {
    const QRectF r = ImageRect();
    return {(at.x() - r.left()) * sourceWidth_ / r.width(),
            (at.y() - r.top()) * sourceHeight_ / r.height()};
}

void CropPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRectF r = ImageRect();
    painter.drawImage(r, image_);
    // The crop is held in source pixels and scaled with the same factors as the image.
    const double sx = r.width() / sourceWidth_;
    const double sy = r.height() / sourceHeight_;
    const QRectF square(r.left() + crop_.X * sx, r.top() + crop_.Y * sy, crop_.W * sx,
                        crop_.H * sy);
    painter.setPen(QPen(QColor(255, 220, 0), 2));
    painter.drawRect(square);
}

void CropPicture::mousePressEvent(QMouseEvent* event) {
    // A press with any button moves the square, but a drag moves it only while the left button is
    // held.
    if (Dragged) Dragged(ToSource(event->position()));
}

void CropPicture::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && Dragged) Dragged(ToSource(event->position()));
}

void CropPicture::wheelEvent(QWheelEvent* event) {
    // One wheel notch is 120 units. Smaller deltas truncate to 0 and are ignored.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0 && Wheeled) Wheeled(steps);
}

frmElevationCrop::frmElevationCrop(const std::string& path, const ElevationRaster& preview,
                                   int sourceWidth, int sourceHeight, QWidget* parent)
    : QDialog(parent), sourceWidth_(sourceWidth), sourceHeight_(sourceHeight) {
    setObjectName("frmElevationCrop");
    setWindowTitle("Import Elevation Data");
    picCrop = new CropPicture(preview, sourceWidth, sourceHeight, this);
    lblSource = new QLabel(QString("%1\n%2 x %3 points; the square becomes the 257 x 257 terrain.")
                               .arg(QFileInfo(QString::fromStdString(path)).fileName())
                               .arg(sourceWidth)
                               .arg(sourceHeight),
                           this);
    lblSource->setObjectName("lblSource");
    // Each box recomputes the square through FromBoxes whenever its value changes.
    const auto box = [this](const char* name, int low, int high) {
        auto* spin = new QSpinBox(this);
        spin->setObjectName(name);
        spin->setRange(low, high);
        connect(spin, &QSpinBox::valueChanged, this, [this] { FromBoxes(); });
        return spin;
    };
    const int shorter = std::min(sourceWidth, sourceHeight);
    // Left stops at width - 2 and size starts at 2, so some square of at least 2 always fits. A
    // 1000 x 600 source allows Left 0 to 998, Top 0 to 598 and Size 2 to 600.
    txtCropX = box("txtCropX", 0, std::max(0, sourceWidth - 2));
    txtCropY = box("txtCropY", 0, std::max(0, sourceHeight - 2));
    txtCropSize = box("txtCropSize", 2, std::max(2, shorter));

    auto* form = new QFormLayout;
    form->addRow("Left (pixels):", txtCropX);
    form->addRow("Top (pixels):", txtCropY);
    form->addRow("Size (pixels):", txtCropSize);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    cmdOK = buttons->button(QDialogButtonBox::Ok);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = buttons->button(QDialogButtonBox::Cancel);
    cmdCancel->setObjectName("cmdCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(lblSource);
    side->addLayout(form);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picCrop);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    // A drag puts the square's centre under the pointer and keeps its size.
    picCrop->Dragged = [this](QPointF at) {
        SetCrop(SquareAt(at.x(), at.y(), crop_.W, sourceWidth_, sourceHeight_));
    };
    picCrop->Wheeled = [this](int steps) {
        // A tenth of the shorter side per notch, about the current centre.
        const int change = std::max(1, std::min(sourceWidth_, sourceHeight_) / 10) * steps;
        SetCrop(SquareAt(crop_.X + crop_.W / 2.0, crop_.Y + crop_.H / 2.0, crop_.W + change,
                         sourceWidth_, sourceHeight_));
    };
    SetCrop(LargestCentredSquare(sourceWidth, sourceHeight));
}

void frmElevationCrop::SetCrop(const CropRect& crop) {
    crop_ = crop;
    // While the boxes are being set, their signals reach FromBoxes and return at once. Without
    // this, each setValue would rebuild the square from boxes that are only partly updated.
    updating_ = true;
    txtCropX->setValue(crop.X);
    txtCropY->setValue(crop.Y);
    txtCropSize->setValue(crop.W);
    updating_ = false;
    picCrop->SetCrop(crop);
}

void frmElevationCrop::FromBoxes() {
    if (updating_) return;
    // Typed numbers are kept where they fit; the square is moved back inside otherwise.
    const int side = txtCropSize->value();
    // Left and top are turned into a centre for SquareAt. For example, Left 100 with Size 200
    // gives a centre x of 200.
    SetCrop(SquareAt(txtCropX->value() + side / 2.0, txtCropY->value() + side / 2.0, side,
                     sourceWidth_, sourceHeight_));
}

} // namespace arbolith
