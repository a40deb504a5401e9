#include "ui/ToolWindow.h"

#include "ui/window_placement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>

namespace arbolith {

ToolWindow::ToolWindow(AppContext& app, std::string positionKey, OnClose onClose, QWidget* parent)
    : QWidget(parent), app_(app), positionKey_(std::move(positionKey)), onClose_(onClose) {}

QMdiSubWindow* ToolWindow::SubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void ToolWindow::closeEvent(QCloseEvent* event) {
    QMdiSubWindow* subWindow = SubWindow();
    QWidget* frame = subWindow ? static_cast<QWidget*>(subWindow) : this;
    if (!positionKey_.empty() && frame->isVisible())
        StorePosition(app_.settings, positionKey_, *frame);
    Closing();
    if (onClose_ == OnClose::Hide && subWindow) {
        event->ignore();
        subWindow->hide();
        return;
    }
    event->accept();
    // A frame does not follow its window when the window closes itself ("OK"): it would stay
    // on screen, empty. When the frame started the close, this does nothing more.
    if (subWindow) subWindow->close();
}

void ToolWindow::keyPressEvent(QKeyEvent* event) {
    // A default button answers Enter only inside a dialog; these windows are not dialogs.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain) {
        if (QPushButton* button = EnterButton()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

QPushButton* ToolWindow::EnterButton() const {
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    if (focused && focused->isEnabled()) return focused;
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible() && button->isEnabled()) return button;
    }
    return nullptr;
}

} // namespace arbolith
