#pragma once
// The Camera window: camera, target, direction, image size and the lens, kept consistent as a
// zoom factor, a focal length on a film format and three angles of view.

#include "ui/ToolWindow.h"

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace arbolith {

struct SavedScene;

class frmParameters : public ToolWindow {
    Q_OBJECT
  public:
    explicit frmParameters(AppContext& app, QWidget* parent = nullptr);

    // Window into scene: camera, target, direction, image size and zoom.
    void GetParameters();
    // Scene into window.
    void UpdateParameters();
    // Whether the image height follows the width (Lock height is ticked).
    bool HeightLocked() const;

    // The full-precision zoom the angles of view are computed from.
    double ZoomTag() const { return zoomTag_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit *CamX, *CamY, *CamZ;
    QLineEdit *TarX, *TarY, *TarZ;
    QLineEdit *CamHead, *CamPitch, *CamBank;
    QLineEdit* TerragenZoom;
    QLineEdit *ImageWidth, *ImageHeight;
    QLineEdit* AspectRatio;
    QCheckBox* LockHeight;
    QLineEdit *FOVh, *FOVv, *FOVd;
    QComboBox* FilmFormat;
    QLineEdit *NegativeX, *NegativeY;
    QComboBox* LensType;
    QLineEdit* FocalLength;

    // The form into the scene; a change from what was before is announced as an edit of field.
    void AnnounceIfChanged(const SavedScene& before, const std::string& field);
    void BuildControls();
    void Connect();
    void FilmFormatClick();
    void LensTypeClick();
    void SetLensType();
    void SetZoom();
    void SetHeight();
    void SetAspect();
    void ShowAngles();
    void ZoomTyped();
    void FocalLengthTyped();
    void UpdateCameraDirection();
    void UpdateCameraTarget();
    void SelectCustomLens();
    double NegativeWidth() const;
    double NegativeHeight() const;

    double zoomTag_ = 0;
};

} // namespace arbolith
