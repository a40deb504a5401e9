#pragma once
// The splash window, also the About box: the logo, the version, the credits and "Close".

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace arbolith {

class Ui;

// The version the program shows and writes into its files.
inline constexpr const char* kProgramVersion = "v0.02.00B";

class frmSplash : public QDialog {
    Q_OBJECT
  public:
    // Loading the window sounds the beep through ui.
    frmSplash(Ui& ui, QWidget* owner);

  private:
    QLabel* imgLogo;
    QLabel* lblVersion;
    QLabel* lblPOVRay;
    QLabel* lblTerragen;
    QPlainTextEdit* txtAbout;
    QPushButton* OKButton;
};

} // namespace arbolith
