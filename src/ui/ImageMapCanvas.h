#pragma once
// The picture area of the image map window: the retained 256 x 256 painting, drawn on with the
// pen and read back pixel by pixel. Mouse events go back to the window, which decides what they
// paint.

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

    // Shows the picture (replacing whatever was painted).
    void SetPicture(const ImageMapPicture& picture);
    // What is painted, for the placement engine.
    void ReadPicture(ImageMapPicture& picture) const;

    // The pen: aliased, so every pixel it touches holds exactly its colour.
    void DrawDot(QPointF at, Colour colour, int width);
    void DrawStroke(QPoint from, QPoint to, Colour colour, int width);

    const QImage& Image() const { return image_; }

    std::function<void(QMouseEvent*)> MouseDown;
    std::function<void(QMouseEvent*)> MouseMove;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QImage image_;
};

} // namespace arbolith
