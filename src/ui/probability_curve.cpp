#include "ui/probability_curve.h"

#include <QPainter>

namespace arbolith {

// Draws a fixed trapezoid labelled a to d, with its flat top labelled 1, scaled to the widget's
// size. The minimum size keeps it at least 120 by 80.
ProbabilityCurve::ProbabilityCurve(QWidget* parent) : QWidget(parent) {
    setObjectName("picCurve");
    setMinimumSize(sizeHint());
}

void ProbabilityCurve::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int left = 8, right = width() - 8, bottom = height() - 18, top = 10;
    // The span between the 8-pixel margins is cut into five integer steps: a sits half a step in,
    // b one step after it, c two steps after b, and d one more. E.g. width 120 gives step 20 and
    // a, b, c, d at 18, 38, 78, 98.
    const int step = (right - left) / 5;
    const int a = left + step / 2, b = a + step, c = b + 2 * step, d = c + step;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(left, bottom, right, bottom);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    // Probability 1 between b and c, falling to 0 at a and d.
    const QPoint points[] = {{left, bottom}, {a, bottom}, {b, top},
                             {c, top},       {d, bottom}, {right, bottom}};
    painter.drawPolyline(points, 6);
    painter.setPen(palette().color(QPalette::WindowText));
    const char* const names[] = {"a", "b", "c", "d"};
    const int xs[] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        painter.drawText(QRect(xs[i] - 8, bottom + 2, 16, 14), Qt::AlignCenter, names[i]);
    }
    // The "1" is centred in the 10-pixel band above top, at the level of the curve's flat part.
    painter.drawText(QRect(left, 0, right - left, top), Qt::AlignCenter, "1");
}

} // namespace arbolith
