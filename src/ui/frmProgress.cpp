/*
 * A progress dialog that appears without activating or taking focus and, while visible, swallows
 * user input meant for the top-level windows visible when it last appeared, through a filter on
 * the whole application. ShowProgress shows it on its first call and moves the bar; "Abort" sets
 * the cancel flag and hides it, and callers read CancelRequested. Each show takes a fresh list of
 * blocked windows and installs the filter; each hide removes the filter and empties the list.
 */
#include "ui/frmProgress.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace arbolith {

frmProgress::frmProgress(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowDoesNotAcceptFocus) {
    setObjectName("frmProgress");
    setWindowTitle("Please wait...");
    // With WindowDoesNotAcceptFocus, showing the dialog leaves the active window and focus where
    // they were.
    setAttribute(Qt::WA_ShowWithoutActivating);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressLabel = new QLabel(this);
    ProgressLabel->setObjectName("ProgressLabel");
    ProgressLabel->setWordWrap(true);
    CancelButton = new QPushButton("Abort", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);
    // Abort still takes clicks but never the keyboard focus.
    CancelButton->setFocusPolicy(Qt::NoFocus);
    CancelButton->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressLabel);
    layout->addWidget(ProgressBar1);
    layout->addWidget(CancelButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    resize(300, 153);

    connect(CancelButton, &QPushButton::clicked, this, [this] {
        // Hiding removes the filter through hideEvent, so the other windows take input again at
        // once; the flag stays set until the next text or ClearCancel.
        cancelRequested_ = true;
        hide();
    });
}

void frmProgress::ShowProgress(int percent, const QString& text, bool cancelVisible) {
    if (!isVisible()) show();
    // Out-of-range values are clamped: 150 shows 100 and -5 shows 0.
    ProgressBar1->setValue(std::clamp(percent, 0, 100));
    if (!text.isEmpty()) {
        ProgressLabel->setText(text);
        CancelButton->setVisible(cancelVisible);
        cancelRequested_ = false;
        // repaint paints now, not on a later pass of the event loop, so the new label shows while
        // the caller's loop is still running.
        repaint();
    }
}

void frmProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    blocked_.clear();
    // Windows opened later, such as a message box, are not in the list and take input normally;
    // QPointer entries turn null if a window is deleted.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != this && top->isVisible()) blocked_.append(top);
    }
    // filtering_ keeps a repeated show from installing the filter a second time.
    if (!filtering_) qApp->installEventFilter(this);
    filtering_ = true;
}

void frmProgress::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    qApp->removeEventFilter(this);
    filtering_ = false;
    blocked_.clear();
}

bool frmProgress::IsInputForBlockedWindow(QObject* watched, const QEvent& event) const {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::Drop:
        break;
    case QEvent::Close:
        // The title bar's close box of another window; a window closed by the program passes.
        if (!event.spontaneous()) return false;
        break;
    default:
        return false;
    }
    QWidget* target = nullptr;
    // Input to any child widget counts for its top-level window.
    if (watched->isWidgetType()) {
        target = static_cast<QWidget*>(watched)->window();
    } else if (watched->isWindowType()) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == watched) target = top;
        }
    } else if (event.type() == QEvent::Shortcut) {
        // A menu item's shortcut: the commands wait until the operation ends.
        return true;
    }
    // Input whose window is not found, or not in the list, passes.
    return target && blocked_.contains(target);
}

bool frmProgress::eventFilter(QObject* watched, QEvent* event) {
    // Returning true drops the event before it reaches its target.
    if (isVisible() && IsInputForBlockedWindow(watched, *event)) return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace arbolith
