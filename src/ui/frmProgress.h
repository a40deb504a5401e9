#pragma once
// The progress window long operations show: a bar, a label and an "Abort" button.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace arbolith {

class frmProgress : public QDialog {
    Q_OBJECT
  public:
    explicit frmProgress(QWidget* owner = nullptr);

    // A non-empty text starts an operation: it sets the label, shows or hides "Abort" and clears
    // the cancel flag.
    void ShowProgress(int percent, const QString& text, bool cancelVisible);
    bool CancelRequested() const { return cancelRequested_; }
    void ClearCancel() { cancelRequested_ = false; }

    QProgressBar* ProgressBar1;
    QLabel* ProgressLabel;
    QPushButton* CancelButton;

  protected:
    void reject() override {} // no close by Escape; only "Abort" ends an operation early

  private:
    bool cancelRequested_ = false;
};

} // namespace arbolith
