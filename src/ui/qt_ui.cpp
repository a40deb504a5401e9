/*
 * Implements the Ui port with Qt: messages and questions become modal QMessageBoxes, input becomes
 * a QInputDialog, and progress goes to a single lazily created frmProgress. The busy state is a
 * counted override cursor. Local mappings translate icons, button sets and answers both ways, with
 * Save and Discard standing for Yes and No. In unattended mode no dialog opens: texts go to
 * stderr, Ask returns its default and Input returns empty text. SetOwner drops the progress window
 * so the next one is parented to the new owner.
 */
#include "ui/qt_ui.h"

#include "ui/frmProgress.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>

#include <iostream>

namespace arbolith {

QString DisplayText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // CRLF is replaced before a lone CR, so "a\r\nb" becomes one line break rather than two.
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    return shown;
}

namespace {

// Room the window manager takes beside a title: the icon and the title-bar buttons.
constexpr int kTitleBarRoom = 160;

// A box sized for a short text gets its title cut by the window manager ("A..."), so the box is
// made at least as wide as its title.
void FitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // A box whose layout is not a grid keeps its size.
    if (!grid) return;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    // An invisible spacer in a new bottom row spanning every column sets the minimum width; e.g. a
    // title 100 pixels wide makes the box at least 260 wide.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    // None, and any value outside the enum, give no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::SaveDiscardCancel:
        return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    }
    // A value outside the enum falls back to a box with only Ok.
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ButtonOf(Answer answer, Buttons buttons) {
    // In a Save/Discard/Cancel box there are no Yes or No buttons, so the default answer is turned
    // into the button that stands for it.
    if (buttons == Buttons::SaveDiscardCancel && answer == Answer::Yes) return QMessageBox::Save;
    if (buttons == Buttons::SaveDiscardCancel && answer == Answer::No) return QMessageBox::Discard;
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

Answer AnswerOf(int button, Buttons buttons) {
    switch (button) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
    case QMessageBox::Discard:
        return Answer::No;
    case QMessageBox::Save:
        return Answer::Yes;
    default:
        // A box closed without a choice counts as its most cautious answer.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

} // namespace

QtUi::~QtUi() {
    while (busyDepth_ > 0) SetBusy(false);
    // progress_ is a QPointer, so a window already destroyed along with its owner reads as null
    // here and is not deleted a second time.
    delete progress_;
}

void QtUi::SetOwner(QWidget* owner) {
    owner_ = owner;
    if (progress_) {
        // The old window belongs to the old owner; dropping it makes Progress() create the next
        // one under the new owner.
        delete progress_;
        progress_ = nullptr;
    }
}

frmProgress& QtUi::Progress() {
    if (!progress_) progress_ = new frmProgress(owner_);
    return *progress_;
}

void QtUi::ShowProgress(int percent, const std::string& text, bool cancelVisible) {
    Progress().ShowProgress(percent, DisplayText(text), cancelVisible);
    // This is how a click on "Abort" reaches a running loop.
    QApplication::processEvents();
}

void QtUi::HideProgress() {
    if (progress_) progress_->hide();
}

// With no progress window yet, no Abort can have been clicked.
bool QtUi::CancelRequested() { return progress_ && progress_->CancelRequested(); }

void QtUi::ClearCancel() {
    if (progress_) progress_->ClearCancel();
}

void QtUi::Message(const std::string& text, MessageIcon icon, const std::string& title) {
    if (unattended_) {
        // Only the text is printed; the title and icon are not written.
        std::cerr << DisplayText(text).toStdString() << "\n";
        return;
    }
    QMessageBox box(IconOf(icon), QString::fromStdString(title), DisplayText(text), QMessageBox::Ok,
                    owner_);
    box.setObjectName("MessageBox");
    FitTitle(box);
    box.exec();
}

Answer QtUi::Ask(const std::string& text, Buttons buttons, MessageIcon icon,
                 const std::string& title, Answer defaultAnswer) {
    if (unattended_) {
        std::cerr << DisplayText(text).toStdString() << "\n";
        return defaultAnswer;
    }
    QMessageBox box(IconOf(icon), QString::fromStdString(title), DisplayText(text),
                    ButtonsOf(buttons), owner_);
    box.setObjectName("MessageBox");
    FitTitle(box);
    // The default answer chooses which button Enter presses.
    box.setDefaultButton(ButtonOf(defaultAnswer, buttons));
    return AnswerOf(box.exec(), buttons);
}

std::string QtUi::Input(const std::string& prompt, const std::string& title,
                        const std::string& defaultText) {
    // Unattended input returns empty text, the same as a cancelled dialog.
    if (unattended_) return {};
    bool ok = false;
    const QString answer =
        QInputDialog::getText(owner_, QString::fromStdString(title), DisplayText(prompt),
                              QLineEdit::Normal, QString::fromStdString(defaultText), &ok);
    // Cancel also yields an empty string.
    return ok ? answer.toStdString() : std::string();
}

void QtUi::Beep() { QApplication::beep(); }

void QtUi::SetBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        // A release with no matching busy call is ignored, so the depth never drops below zero.
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

} // namespace arbolith
