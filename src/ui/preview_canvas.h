#pragma once
// The drawing area of the 3D Preview window: a retained picture that keeps what was drawn into
// it until it is cleared or drawn anew. Mouse releases go back to the window.

#include <QImage>
#include <QWidget>

#include <functional>

namespace arbolith {

class PreviewCanvas : public QWidget {
    Q_OBJECT
  public:
    explicit PreviewCanvas(QWidget* parent = nullptr);

    // A 4 : 3 outline to start with.
    QSize sizeHint() const override { return {480, 360}; }

    QImage& Picture() { return picture_; }
    const QImage& Picture() const { return picture_; }
    // Fills the picture; the colour also fills area the picture gains when it grows.
    void Clear(const QColor& colour);
    void SetBackground(const QColor& colour) { background_ = colour; }
    const QColor& Background() const { return background_; }

    std::function<void(QMouseEvent*)> MouseUp;
    std::function<void()> Resized;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
    QColor background_ = Qt::white;
};

} // namespace arbolith
