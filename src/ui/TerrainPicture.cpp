/*
 * Shows the terrain map as a 257-pixel-square image, filled from a TerrainMapImage and drawn first
 * on each paint. The MapOverlays lines and marks are drawn over it only while shown. They are
 * never written into the image, so changing them leaves the picture and its painted points alone.
 * PaintPoint, by contrast, writes into the image itself. Shown renders the whole widget, overlays
 * included. Mouse releases and moves go to the MouseUp and MouseMove callbacks when they are set.
 */
#include "ui/TerrainPicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace arbolith {

namespace {

// Colours are stored as 0x00BBGGRR, so 0x00C000 is green and 0x00FFFF is yellow.
QColor FromBgr(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

const QColor kCrossHair = FromBgr(0x00C000);
const QColor kCamera = FromBgr(0x8080FF);
const QColor kSetMark = FromBgr(0x00FFFF);
const QColor kFrameFill = FromBgr(0x80C0FF);

// Lines that are not visible are skipped. The brush is reset because the painter is shared with
// DrawMark, which may leave a fill set.
void DrawLine(QPainter& painter, const MapLine& line, const QPen& pen) {
    if (!line.Visible) return;
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(line.X1, line.Y1), QPointF(line.X2, line.Y2));
}

void DrawMark(QPainter& painter, const MapMark& mark, const QColor& colour,
              const QBrush& fill = Qt::NoBrush) {
    // Hidden marks draw nothing. Any shape other than Rectangle is drawn as an ellipse inside the
    // same box.
    if (mark.Shape == MapMark::Kind::Hidden) return;
    painter.setPen(QPen(colour, 1));
    // Area shapes are hatched so they read differently from outlines.
    painter.setBrush(mark.Look == MapMark::Style::Area ? QBrush(colour, Qt::BDiagPattern) : fill);
    const QRectF box(mark.Left, mark.Top, mark.Width, mark.Height);
    if (mark.Shape == MapMark::Kind::Rectangle) {
        painter.drawRect(box);
    } else {
        painter.drawEllipse(box);
    }
}

} // namespace

TerrainPicture::TerrainPicture(QWidget* parent)
    : QWidget(parent),
      picture_(TerrainMapImage::kSize, TerrainMapImage::kSize, QImage::Format_RGB32) {
    setObjectName("picTerrain");
    // Fixing the widget at the image size makes widget coordinates equal image pixels.
    setFixedSize(TerrainMapImage::kSize, TerrainMapImage::kSize);
    setMouseTracking(true);
    // Before the first SetPicture, the widget shows the same dark blue as a cleared
    // TerrainMapImage.
    picture_.fill(FromBgr(TerrainMapImage::kBackground));
}

void TerrainPicture::SetPicture(const TerrainMapImage& image) {
    for (int row = 0; row < TerrainMapImage::kSize; ++row) {
        auto* line = reinterpret_cast<QRgb*>(picture_.scanLine(row));
        for (int column = 0; column < TerrainMapImage::kSize; ++column) {
            const Colour c = image.at(column, row);
            line[column] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
        }
    }
    update();
}

void TerrainPicture::PaintPoint(int column, int row, Colour colour, int width) {
    // A single pixel is set directly and skipped when it falls outside the image. Wider points go
    // through QPainter, which clips them.
    if (width <= 1) {
        if (picture_.rect().contains(column, row))
            picture_.setPixelColor(column, row, FromBgr(colour));
    } else {
        QPainter painter(&picture_);
        painter.setPen(Qt::NoPen);
        painter.setBrush(FromBgr(colour));
        // The square is centred by integer halving. Width 3 at (10,10) covers 9..11. Width 4
        // covers 8..11, one pixel more up and to the left.
        painter.drawRect(QRect(column - width / 2, row - width / 2, width, width));
    }
    update();
}

void TerrainPicture::SetOverlays(const MapOverlays& overlays, bool visible) {
    overlays_ = overlays;
    overlaysShown_ = visible;
    update();
}

QImage TerrainPicture::Shown() const {
    QImage image(size(), QImage::Format_RGB32);
    // render is not const, hence the cast. It runs paintEvent into the image, so overlays appear
    // only when they are shown.
    const_cast<TerrainPicture*>(this)->render(&image);
    return image;
}

void TerrainPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The drawing order below decides what covers what: the map is drawn first, and marks drawn
    // later lie over earlier lines.
    painter.drawImage(0, 0, picture_);
    if (!overlaysShown_) return;
    const MapOverlays& o = overlays_;
    DrawLine(painter, o.LineX, QPen(kCrossHair, 1, Qt::DotLine));
    DrawLine(painter, o.LineY, QPen(kCrossHair, 1, Qt::DotLine));
    DrawLine(painter, o.CamLineCentre, QPen(kCamera, 2, Qt::DashDotLine));
    DrawLine(painter, o.CamLine1, QPen(kCamera, 1, Qt::DashLine));
    DrawLine(painter, o.CamLine2, QPen(kCamera, 1, Qt::DashLine));
    DrawMark(painter, o.CircleMarker, kSetMark);
    DrawLine(painter, o.Point1, QPen(kSetMark, 1));
    for (const MapLine& line : o.sqLine) DrawLine(painter, line, QPen(kSetMark, 1));
    DrawLine(painter, o.FrameLine, QPen(kSetMark, 1, Qt::DotLine));
    // The frame marker is filled with kFrameFill unless it has the Area style, which hatches it
    // instead.
    DrawMark(painter, o.FrameMarker, kSetMark, QBrush(kFrameFill));
}

void TerrainPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (MouseUp) MouseUp(event);
}

void TerrainPicture::mouseMoveEvent(QMouseEvent* event) {
    if (MouseMove) MouseMove(event);
}

} // namespace arbolith
