/*
 * Keeps the preview as a retained QImage that paintEvent copies to the widget. Clear and
 * resizeEvent refill it with the background colour, and the MouseUp and Resized callbacks hand
 * events back to the window.
 */
#include "ui/preview_canvas.h"

#include <QPainter>
#include <QResizeEvent>

namespace arbolith {

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName("picPreview");
    // The picture covers the whole widget, so Qt need not erase it before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewCanvas::Clear(const QColor& colour) {
    background_ = colour;
    picture_.fill(colour);
    update();
}

void PreviewCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void PreviewCanvas::resizeEvent(QResizeEvent* event) {
    // What was drawn stays where it was; new area shows the last background.
    QImage resized(event->size(), QImage::Format_RGB32);
    resized.fill(background_);
    if (!picture_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, picture_);
    }
    picture_ = std::move(resized);
    // Runs after picture_ already has its new size, so the window can redraw into it at once.
    if (Resized) Resized();
}

void PreviewCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (MouseUp) MouseUp(event);
}

} // namespace arbolith
