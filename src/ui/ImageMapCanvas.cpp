/*
 * Shows an image-map painting over terrain shading, kept as two images of the same size: an opaque
 * shading layer and a paint layer with alpha. SetPicture fills both from ImageMapPicture grids,
 * and ReadPicture copies the paint layer back out. The pen methods change only the paint layer, so
 * the shading stays as set until the next SetPicture. paintEvent and Image stack the two layers
 * the same way. Mouse presses and moves go to the MouseDown and MouseMove callbacks when they are
 * set.
 */
#include "ui/ImageMapCanvas.h"

#include "placement/image_map.h"

#include <QMouseEvent>
#include <QPainter>

namespace arbolith {

namespace {

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QPen Pen(Colour colour, int width) {
    // Round caps make a wide dot round and round off stroke ends, so strokes that join end to end
    // leave no notches.
    return QPen(ToQColor(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

ImageMapCanvas::ImageMapCanvas(QWidget* parent)
    : QWidget(parent),
      shading_(ImageMapPicture::kWidth, ImageMapPicture::kHeight, QImage::Format_RGB32),
      paint_(ImageMapPicture::kWidth, ImageMapPicture::kHeight, QImage::Format_ARGB32) {
    setObjectName("ImageMap");
    // The widget is exactly the image size, so mouse positions in widget pixels are also image
    // pixels.
    setFixedSize(shading_.size());
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    shading_.fill(Qt::black);
    paint_.fill(Qt::transparent);
}

void ImageMapCanvas::SetPicture(const ImageMapPicture& shading, const ImageMapPicture& paint) {
    for (int row = 0; row < ImageMapPicture::kHeight; ++row) {
        // Both formats store one 32-bit QRgb per pixel, so a scan line can be written as an array
        // of QRgb.
        auto* under = reinterpret_cast<QRgb*>(shading_.scanLine(row));
        auto* over = reinterpret_cast<QRgb*>(paint_.scanLine(row));
        for (int column = 0; column < ImageMapPicture::kWidth; ++column) {
            const Colour s = shading.at(column, row);
            under[column] = qRgb(RedOf(s), GreenOf(s), BlueOf(s));
            const Colour p = paint.at(column, row);
            // An unpainted pixel becomes fully transparent, so the shading shows through it. Any
            // other colour is written fully opaque.
            over[column] =
                p == kUnpainted ? qRgba(0, 0, 0, 0) : qRgb(RedOf(p), GreenOf(p), BlueOf(p));
        }
    }
    update();
}

void ImageMapCanvas::ReadPicture(ImageMapPicture& paint) const {
    for (int row = 0; row < ImageMapPicture::kHeight; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(paint_.constScanLine(row));
        for (int column = 0; column < ImageMapPicture::kWidth; ++column) {
            const QRgb p = line[column];
            // This undoes SetPicture's mapping: alpha 0 reads back as kUnpainted, and any other
            // pixel reads back as its RGB colour.
            paint.set(column, row, qAlpha(p) == 0 ? kUnpainted : Rgb(qRed(p), qGreen(p), qBlue(p)));
        }
    }
}

QImage ImageMapCanvas::Image() const {
    QImage shown = shading_.copy();
    QPainter painter(&shown);
    // The paint is blended onto a copy, so the shading layer itself is left unchanged.
    painter.drawImage(0, 0, paint_);
    return shown;
}

void ImageMapCanvas::DrawDot(QPointF at, Colour colour, int width) {
    QPainter painter(&paint_);
    painter.setPen(Pen(colour, width));
    painter.drawPoint(at);
    update();
}

void ImageMapCanvas::DrawStroke(QPoint from, QPoint to, Colour colour, int width) {
    QPainter painter(&paint_);
    painter.setPen(Pen(colour, width));
    painter.drawLine(from, to);
    // The line may leave out its end point; the next stroke starts there.
    painter.drawPoint(to);
    update();
}

void ImageMapCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, shading_);
    painter.drawImage(0, 0, paint_);
}

void ImageMapCanvas::mousePressEvent(QMouseEvent* event) {
    if (MouseDown) MouseDown(event);
}

void ImageMapCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (MouseMove) MouseMove(event);
}

} // namespace arbolith
