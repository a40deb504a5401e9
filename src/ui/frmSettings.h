#pragma once
// The Options window: where POV-Ray is, the object preview size, the 3D preview choice, whether
// POV-Ray runs in a sandbox, the most copies a placement makes and the limits of every POV-Ray
// run, kept in section "Options" of the settings store.

#include "ui/ToolWindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace arbolith {

class FarmSettings;

class frmSettings : public ToolWindow {
    Q_OBJECT
  public:
    explicit frmSettings(AppContext& app, QWidget* parent = nullptr);

    Qt::WindowFlags FrameFlags() const override;
    // Checks the preview size boxes and writes every option to the store.
    void SaveOptions();

  protected:
    void Closing() override;

  private:
    QLineEdit* POVPath;
    QPushButton* PovPathButton;
    QLineEdit* opWidth;
    QLineEdit* opHeight;
    QCheckBox* UseDirectX;
    QCheckBox* POVSandbox;
    QLineEdit* MostCopies;
    // Minutes between autosaves of a modified scene to its recovery file; 0 = off.
    QLineEdit* AutosaveMinutes;
    QLineEdit* MemoryLimit;   // MB
    QLineEdit* FileSizeLimit; // MB
    QLineEdit* OpenFilesLimit;
    FarmSettings* FarmCluster;
    QPushButton* OKButton;
};

} // namespace arbolith
