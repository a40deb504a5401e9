#pragma once
// Paints the line preview's polylines and points onto a picture. The window's coordinate
// system is 1000 units wide with 0 at the centre and y upward; its height in units follows the
// picture's shape.

#include "core/records.h"
#include "preview/preview_lines.h"

#include <QImage>
#include <QPointF>

#include <optional>

namespace arbolith {

struct PreviewScale {
    double PixelsPerUnit = 1;
    double CentreX = 0, CentreY = 0;
};

// None for a picture too small to scale (the previous scale then stays).
std::optional<PreviewScale> ScaleFor(int width, int height);
QPointF ToPixel(const PreviewScale& scale, const PreviewPoint& p);

// Clears the picture to the background and draws the lines and dots.
void PaintPreview(QImage& image, const PreviewPicture& picture, const PreviewScale& scale);
// One point of the given pen width (a round dot when wider than a pixel).
void PaintPreviewDot(QImage& image, const QPointF& at, Colour colour, int width);

QColor PreviewColour(Colour c);

} // namespace arbolith
