#pragma once
// The progress window long operations show: a bar, a label and an "Abort" button.
//
// While it is shown, clicks and keys meant for the program's other windows are dropped, so no
// command starts inside a running loop. It is not a modal window of the toolkit and never takes
// the keyboard focus: a modal window that flashes up and hides between two steps of an operation
// is handed the activation of the window the window manager has just focused (after a file
// dialog closes), and once it hides nothing gives it back, so keys reach no window any more.

#include <QDialog>
#include <QList>
#include <QPointer>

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

  protected:
    void reject() override {} // no close by Escape; only "Abort" ends an operation early
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QProgressBar* ProgressBar1;
    QLabel* ProgressLabel;
    QPushButton* CancelButton;

    // True for user input aimed at a window that was shown when this one appeared; a message box
    // opened during the operation is answered as usual.
    bool IsInputForBlockedWindow(QObject* watched, const QEvent& event) const;

    bool cancelRequested_ = false;
    bool filtering_ = false;
    QList<QPointer<QWidget>> blocked_;
};

} // namespace arbolith
