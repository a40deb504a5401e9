#include "ui/ToolWindow.h"

#include "ui/window_placement.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace arbolith {

ToolWindow::ToolWindow(AppContext& app, std::string positionKey, OnClose onClose,
                       QWidget* parent)
    : QWidget(parent), app_(app), positionKey_(std::move(positionKey)), onClose_(onClose) {}

QMdiSubWindow* ToolWindow::SubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void ToolWindow::closeEvent(QCloseEvent* event) {
    QWidget* frame = SubWindow() ? static_cast<QWidget*>(SubWindow()) : this;
    if (!positionKey_.empty() && frame->isVisible()) StorePosition(app_.settings, positionKey_, *frame);
    Closing();
    if (onClose_ == OnClose::Hide && SubWindow()) {
        event->ignore();
        SubWindow()->hide();
        return;
    }
    event->accept();
}

} // namespace arbolith
