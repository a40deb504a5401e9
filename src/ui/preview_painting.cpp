/*
 * Maps preview points from the 1000-unit window coordinates to pixels and paints polylines and
 * dots onto a QImage with round-capped pens. ScaleFor yields the scale that ToPixel, and so
 * PaintPreview, uses.
 */
#include "ui/preview_painting.h"

#include <QPainter>
#include <QPolygonF>

namespace arbolith {

namespace {

constexpr double kWindowUnits = 1000;

QPen PreviewPen(Colour colour, int width) {
    // Wide pens end and join round, so that shaded scan lines close up without notches.
    return QPen(PreviewColour(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

QColor PreviewColour(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

std::optional<PreviewScale> ScaleFor(int width, int height) {
    if (width < 1 || height < 1) return std::nullopt;
    // The scale comes from the width alone, so units are square and the view's height in units is
    // height / PixelsPerUnit; e.g. 480 by 360 gives 0.48 pixels per unit, centre (240, 180) and
    // 750 units of height.
    return PreviewScale{width / kWindowUnits, width / 2.0, height / 2.0};
}

QPointF ToPixel(const PreviewScale& scale, const PreviewPoint& p) {
    // y is subtracted because image rows grow downward while preview y points up; e.g. (100, 100)
    // at that scale lands on pixel (288, 132).
    return {scale.CentreX + p.x * scale.PixelsPerUnit, scale.CentreY - p.y * scale.PixelsPerUnit};
}

void PaintPreview(QImage& image, const PreviewPicture& picture, const PreviewScale& scale) {
    image.fill(PreviewColour(picture.Background));
    QPainter painter(&image);
    QPolygonF polygon;
    for (const PreviewPolyline& line : picture.Lines) {
        // One QPolygonF is reused for every line and resized to each line's point count.
        polygon.resize(static_cast<qsizetype>(line.Points.size()));
        for (std::size_t i = 0; i < line.Points.size(); ++i)
            polygon[static_cast<qsizetype>(i)] = ToPixel(scale, line.Points[i]);
        painter.setPen(PreviewPen(line.LineColour, line.Width));
        painter.drawPolyline(polygon);
    }
    // All dots share one colour and width, so they go out in a single drawPoints call after the
    // lines.
    if (picture.Dots.empty()) return;
    polygon.resize(static_cast<qsizetype>(picture.Dots.size()));
    for (std::size_t i = 0; i < picture.Dots.size(); ++i)
        polygon[static_cast<qsizetype>(i)] = ToPixel(scale, picture.Dots[i]);
    painter.setPen(PreviewPen(picture.DotColour, picture.DotWidth));
    painter.drawPoints(polygon);
}

void PaintPreviewDot(QImage& image, const QPointF& at, Colour colour, int width) {
    QPainter painter(&image);
    painter.setPen(PreviewPen(colour, width));
    painter.drawPoint(at);
}

} // namespace arbolith
