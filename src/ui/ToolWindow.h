#pragma once
// Base of the child windows that open inside the main window: it remembers the window's position
// under its own keys of the settings store and saves it when the window closes (unless
// minimised). Windows that keep their state for the whole run hide instead of closing. A window
// that closes takes its frame along, and Enter presses its default button as in a dialog.

#include "ui/app_context.h"

#include <QWidget>

#include <string>

class QMdiSubWindow;
class QPushButton;

namespace arbolith {

class ToolWindow : public QWidget {
    Q_OBJECT
  public:
    enum class OnClose { Hide, Destroy };

    ToolWindow(AppContext& app, std::string positionKey, OnClose onClose,
               QWidget* parent = nullptr);

    // "Parameters" for ParametersLeft/ParametersTop; empty for windows without a stored place.
    const std::string& PositionKey() const { return positionKey_; }
    bool HidesOnClose() const { return onClose_ == OnClose::Hide; }
    // Extra title-bar hints for the frame (no close box, fixed size …).
    virtual Qt::WindowFlags FrameFlags() const { return {}; }
    // The frame inside the main window's area, once the window has been shown there.
    QMdiSubWindow* SubWindow() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Runs while the window closes, after its position is stored.
    virtual void Closing() {}

    AppContext& app_;

  private:
    // What Enter presses: the focused push button, else the window's default button.
    QPushButton* EnterButton() const;

    std::string positionKey_;
    OnClose onClose_;
};

} // namespace arbolith
