#pragma once
// "Landscape Parameters": a placeholder window holding one slider; it only opens and closes.

#include "ui/ToolWindow.h"

class QSlider;

namespace arbolith {

class frmLandscape : public ToolWindow {
    Q_OBJECT
  public:
    explicit frmLandscape(AppContext& app, QWidget* parent = nullptr);

  private:
    QSlider* Slider1;
};

} // namespace arbolith
