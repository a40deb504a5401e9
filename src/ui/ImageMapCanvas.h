#pragma once
// The picture area of the image map window: the terrain's shading with the retained 256 x 256
// painting over it. The pen draws on the paint layer only, which is read back pixel by pixel.
// Mouse events go back to the window, which decides what they paint.

#include "core/records.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace arbolith {

struct ImageMapPicture;

class ImageMapCanvas : public QWidget {
    Q_OBJECT
  public:
    explicit ImageMapCanvas(QWidget* parent = nullptr);

    // Shows the paint (replacing whatever was painted) over the shading.
    void SetPicture(const ImageMapPicture& shading, const ImageMapPicture& paint);
    // What is painted, for the placement engine.
    void ReadPicture(ImageMapPicture& paint) const;

    // The pen: aliased, so every pixel it touches holds exactly its colour.
    void DrawDot(QPointF at, Colour colour, int width);
    void DrawStroke(QPoint from, QPoint to, Colour colour, int width);

    // What is on show: the paint over the shading.
    QImage Image() const;

    std::function<void(QMouseEvent*)> MouseDown;
    std::function<void(QMouseEvent*)> MouseMove;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QImage shading_;
    QImage paint_; // transparent where nothing is painted
};

} // namespace arbolith
