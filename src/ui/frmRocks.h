#pragma once
// "Rock & Boulder Generator": sliders and sizes for a random blob rock, which GenerateBoulder
// writes as an include file and enters in the object library.

#include "ui/ToolWindow.h"

#include "boulders/boulder_params.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;

namespace arbolith {

class frmMain;

class frmRocks : public ToolWindow {
    Q_OBJECT
  public:
    frmRocks(AppContext& app, frmMain& main, QWidget* parent = nullptr);

    // What the controls say, text fields read as their leading number.
    BoulderParams Params() const;
    void CreateBoulderButtonClick();

  private:
    QLineEdit* bName;
    QLineEdit *bScaleX, *bScaleY, *bScaleZ;
    QLineEdit* bDents;
    QSlider* DimpleLumpRatio;
    QSlider *DimpleSize, *DimpleStrength;
    QSlider *LumpSize, *LumpStrength;
    QCheckBox* AutoPreview;
    QPushButton* CreateBoulderButton;

    void BuildControls();

    frmMain& main_;
};

} // namespace arbolith
