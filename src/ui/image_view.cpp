/*
 * Draws a stored image centred in the widget, either at its own size or, in fit mode, scaled down
 * in proportion when it is larger than the widget. ShownRectIn works out that placement for both
 * painting and ShownRect.
 */
#include "ui/image_view.h"

#include <QPainter>

#include <algorithm>

namespace arbolith {

ImageView::ImageView(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {
    setObjectName("ImageView");
    SetFitToWidget(false);
}

void ImageView::SetFitToWidget(bool fit) {
    fit_ = fit;
    setMinimumSize(fit ? QSize(1, 1) : image_.size());
    updateGeometry();
    update();
}

namespace {

QRect ShownRectIn(const QSize& image, const QSize& widget, bool fit) {
    QSize shown = image;
    // Fit mode only shrinks and never enlarges. A 400x200 image in a 200x200 widget becomes
    // 200x100 at (0, 50), and a smaller image keeps its size.
    if (fit && (image.width() > widget.width() || image.height() > widget.height())) {
        shown = image.scaled(widget, Qt::KeepAspectRatio);
        shown = shown.expandedTo(QSize(1, 1));
    }
    return {QPoint(std::max(0, (widget.width() - shown.width()) / 2),
                   std::max(0, (widget.height() - shown.height()) / 2)),
            shown};
}

} // namespace

QRect ImageView::ShownRect() const { return ShownRectIn(image_.size(), size(), fit_); }

void ImageView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect shown = ShownRect();
    // An unscaled image is copied pixel for pixel; only a scaled one gets smooth filtering.
    if (shown.size() == image_.size()) {
        painter.drawImage(shown.topLeft(), image_);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(shown, image_);
    }
}

} // namespace arbolith
