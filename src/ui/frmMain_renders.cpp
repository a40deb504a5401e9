// The main window's part in following renders: the launcher every render starts through, the
// Renders window that opens when one starts, and the running count in the status bar.

#include "ui/frmMain.h"
#include "ui/frmRenders.h"
#include "ui/render_launcher.h"

#include "render/preview_script.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

namespace arbolith {

void frmMain::LinkRenders() {
    launcher_ = new RenderLauncher(this);
    renders_ = new frmRenders(app_, *this, *launcher_);
    renderStatus_ = new QLabel(this);
    renderStatus_->setObjectName("RenderStatus");
    statusBar()->addPermanentWidget(renderStatus_);
    launcher_->onStarted = [this](const RenderJob&) { OpenRendersWindowForRender(); };
    launcher_->onChanged = [this] {
        renders_->Refresh();
        const int running = launcher_->RunningCount();
        renderStatus_->setText(running == 0   ? QString()
                               : running == 1 ? QString("1 render running")
                                              : QString("%1 renders running").arg(running));
    };
}

void frmMain::UnlinkRenders() {
    launcher_->onStarted = {};
    launcher_->onChanged = {};
    launcher_->onEnded = {};
}

void frmMain::ReportFailedRender(const RenderEnded& ended) {
    std::string text = "POV-Ray could not render " + ended.imagePath + ".";
    if (!ended.errorLines.empty()) text += "\r\r" + ended.errorLines;
    if (!ended.logPath.empty()) text += "\r\rAll of its messages are in " + ended.logPath;
    app_.ui.Message(text, MessageIcon::Exclamation);
}

void frmMain::ExpectPreviewRender() {
    const std::string base = PreviewBasePath(app_.scene);
    // Every preview writes the same ObjectPreview files: one still rendering gives way.
    if (launcher_->StopRendersOf(base + ".tga")) {
        app_.ui.Message("The object preview that was still rendering has been stopped; the new "
                        "one takes its place.",
                        MessageIcon::Information);
    }
    // POV-Ray's own window (when it has a display) closes by itself at the end, so the finished
    // picture is shown here.
    launcher_->ExpectImage(base + ".tga", base + ".log", [this](const RenderEnded& ended) {
        if (ended.succeeded) {
            ShowImage(ended.imagePath);
        } else if (!ended.cancelled) {
            ReportFailedRender(ended);
        }
    });
}

void frmMain::ShowRendersWindow() { ShowChild(renders_); }

void frmMain::OpenRendersWindowForRender() {
    // Opening by itself, it must not take the front or the focus from the window the user
    // works in, not even later: a render that starts while a dialog is open (a queue goes on)
    // would otherwise be the window the main window returns to when the dialog closes. So the
    // window and focus of this main window are remembered, not the application's (the dialog's).
    QMdiSubWindow* working = mdiArea_->currentSubWindow();
    QWidget* focus = focusWidget();
    ShowChild(renders_);
    if (working && working != renders_->SubWindow() && working->isVisible()) {
        mdiArea_->setActiveSubWindow(working);
        if (focus && working->isAncestorOf(focus)) focus->setFocus();
    }
}

} // namespace arbolith
