/*
 * A small fixed-size box draws a viewport as a rectangle whose position and size are percentages
 * of the box. Mouse drags and releases are turned into percentage coordinates and sent out as
 * Moved and Released signals for the owner to act on.
 */
#include "ui/merge_view_shape.h"

#include <QMouseEvent>
#include <QPainter>

namespace arbolith {

MergeViewShape::MergeViewShape(Viewport& view, QWidget* parent)
    : QWidget(parent), view_(view), fill_(Qt::black) {
    setObjectName("ViewShape");
    setFixedSize(120, 80);
    setEnabled(false); // until the first preview
}

void MergeViewShape::SetFill(QColor colour) {
    fill_ = colour;
    update();
}

double MergeViewShape::PercentX(double x) const { return x * 100.0 / width(); }
double MergeViewShape::PercentY(double y) const { return y * 100.0 / height(); }

void MergeViewShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // For example, Left 25 in the 120-pixel-wide box starts the rectangle at x 30.
    const QRectF port(view_.Left * width() / 100.0, view_.Top * height() / 100.0,
                      view_.Width * width() / 100.0, view_.Height * height() / 100.0);
    // While disabled, before the first preview, the rectangle is hatched instead of solid.
    painter.setBrush(isEnabled() ? QBrush(fill_) : QBrush(fill_, Qt::DiagCrossPattern));
    painter.drawRect(port);
}

void MergeViewShape::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    emit Moved(PercentX(event->position().x()), PercentY(event->position().y()));
}

void MergeViewShape::mouseReleaseEvent(QMouseEvent* event) {
    const double x = PercentX(event->position().x());
    const double y = PercentY(event->position().y());
    if (event->button() == Qt::LeftButton) {
        emit Released(x, y, 0, true);
    } else if (event->button() == Qt::RightButton) {
        const bool modified =
            event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // A right release sends -1 when Shift, Ctrl or Alt is held and 1 otherwise, while a left
        // release sends 0 and true.
        emit Released(x, y, modified ? -1 : 1, false);
    }
}

} // namespace arbolith
