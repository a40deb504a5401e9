#pragma once
// The whole image of the Merge Images window as a 0..100 by 0..100 area, with the viewport the
// thumbnails show drawn inside it. Dragging or clicking moves the viewport; the right button
// zooms (in without a modifier key, out with Shift, Ctrl or Alt).

#include "compositing/thumbnails.h"

#include <QColor>
#include <QWidget>

namespace arbolith {

class MergeViewShape : public QWidget {
    Q_OBJECT
  public:
    explicit MergeViewShape(Viewport& view, QWidget* parent = nullptr);

    // Red once a preview was made; cross-hatched before.
    void SetFill(QColor colour);

  signals:
    // The viewport was centred on a point given in percent of the image.
    void Moved(double x, double y);
    // A button was released over the area: the viewport is centred there (left button) or the
    // zoom steps by +1 or -1 (right button).
    void Released(double x, double y, int zoomStep, bool leftButton);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    double PercentX(double x) const;
    double PercentY(double y) const;

    Viewport& view_;
    QColor fill_;
};

} // namespace arbolith
