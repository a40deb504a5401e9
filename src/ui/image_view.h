#pragma once
// A picture drawn either scaled down to fit the widget (in proportion, centred) or at its own
// size, centred; inside a scroll area only the own size ever needs scroll bars.

#include <QImage>
#include <QWidget>

namespace arbolith {

class ImageView : public QWidget {
    Q_OBJECT
  public:
    explicit ImageView(QImage image, QWidget* parent = nullptr);

    const QImage& Image() const { return image_; }
    bool FitsToWidget() const { return fit_; }
    // Fit: drawn no larger than the widget, which may then be any size. Own size: the widget is
    // at least as large as the picture.
    void SetFitToWidget(bool fit);
    // Where the picture is drawn, in widget coordinates.
    QRect ShownRect() const;
    QSize sizeHint() const override { return image_.size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
    bool fit_ = false;
};

} // namespace arbolith
