#include "ui/ImageMapCanvas.h"

#include "placement/image_map.h"

#include <QMouseEvent>
#include <QPainter>

namespace arbolith {

namespace {

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QPen Pen(Colour colour, int width) {
    return QPen(ToQColor(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

ImageMapCanvas::ImageMapCanvas(QWidget* parent)
    : QWidget(parent),
      image_(ImageMapPicture::kWidth, ImageMapPicture::kHeight, QImage::Format_RGB32) {
    setObjectName("ImageMap");
    setFixedSize(image_.size());
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    image_.fill(Qt::black);
}

void ImageMapCanvas::SetPicture(const ImageMapPicture& picture) {
    for (int row = 0; row < ImageMapPicture::kHeight; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(row));
        for (int column = 0; column < ImageMapPicture::kWidth; ++column) {
            const Colour c = picture.at(column, row);
            line[column] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
        }
    }
    update();
}

void ImageMapCanvas::ReadPicture(ImageMapPicture& picture) const {
    for (int row = 0; row < ImageMapPicture::kHeight; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(row));
        for (int column = 0; column < ImageMapPicture::kWidth; ++column) {
            const QRgb p = line[column];
            picture.set(column, row, Rgb(qRed(p), qGreen(p), qBlue(p)));
        }
    }
}

void ImageMapCanvas::DrawDot(QPointF at, Colour colour, int width) {
    QPainter painter(&image_);
    painter.setPen(Pen(colour, width));
    painter.drawPoint(at);
    update();
}

void ImageMapCanvas::DrawStroke(QPoint from, QPoint to, Colour colour, int width) {
    QPainter painter(&image_);
    painter.setPen(Pen(colour, width));
    painter.drawLine(from, to);
    // The line may leave out its end point; the next stroke starts there.
    painter.drawPoint(to);
    update();
}

void ImageMapCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void ImageMapCanvas::mousePressEvent(QMouseEvent* event) {
    if (MouseDown) MouseDown(event);
}

void ImageMapCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (MouseMove) MouseMove(event);
}

} // namespace arbolith
