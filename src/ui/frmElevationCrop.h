#pragma once
// "Import Elevation Data": the square of the source that becomes the terrain, chosen on a coarse
// picture of the raster. It starts as the largest centred square; dragging moves it, the wheel
// and the size box resize it.

#include "terrain/elevation_raster.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <string>

class QLabel;
class QSpinBox;
class QPushButton;

namespace arbolith {

class CropPicture : public QWidget {
    Q_OBJECT
  public:
    CropPicture(const ElevationRaster& preview, int sourceWidth, int sourceHeight,
                QWidget* parent = nullptr);
    void SetCrop(const CropRect& crop);
    // Source pixel under a point of the picture.
    QPointF ToSource(QPointF at) const;
    std::function<void(QPointF sourcePoint)> Dragged;
    std::function<void(int steps)> Wheeled;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    QRectF ImageRect() const;
    QImage image_;
    int sourceWidth_;
    int sourceHeight_;
    CropRect crop_;
};

class frmElevationCrop : public QDialog {
    Q_OBJECT
  public:
    frmElevationCrop(const std::string& path, const ElevationRaster& preview, int sourceWidth,
                     int sourceHeight, QWidget* parent = nullptr);
    CropRect Crop() const { return crop_; }
    void SetCrop(const CropRect& crop);

  private:
    CropPicture* picCrop;
    QSpinBox* txtCropX;
    QSpinBox* txtCropY;
    QSpinBox* txtCropSize;
    QLabel* lblSource;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void FromBoxes();
    int sourceWidth_;
    int sourceHeight_;
    CropRect crop_;
    bool updating_ = false;
};

} // namespace arbolith
