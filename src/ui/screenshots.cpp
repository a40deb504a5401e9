#include "ui/screenshots.h"

#include "ui/QtUi.h"
#include "ui/frmLandscape.h"
#include "ui/frmMain.h"
#include "ui/frmParameters.h"
#include "ui/frmProgress.h"
#include "ui/frmRender.h"
#include "ui/frmSettings.h"
#include "ui/frmSplash.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPixmap>

#include <iostream>

namespace arbolith {

namespace {

// Lets layouts settle and windows paint before they are grabbed.
void Settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 150) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool Save(QWidget& widget, const QDir& folder, const QString& name) {
    Settle();
    const QString path = folder.filePath(name + ".png");
    if (!widget.grab().save(path)) {
        std::cerr << "Cannot write " << path.toStdString() << "\n";
        return false;
    }
    std::cout << path.toStdString() << "\n";
    return true;
}

// A child window with its frame, as it stands inside the main window.
bool SaveChild(QWidget& window, const QDir& folder, const QString& name) {
    QWidget* frame = window.parentWidget() ? window.parentWidget() : &window;
    return Save(*frame, folder, name);
}

} // namespace

bool SaveScreenshots(frmMain& main, QtUi& ui, const std::string& folderPath) {
    QDir folder(QString::fromStdString(folderPath));
    if (!folder.mkpath(".")) {
        std::cerr << "Cannot create " << folderPath << "\n";
        return false;
    }
    bool ok = true;
    main.ShowRenderWindow();
    main.ShowCameraWindow();
    ok &= Save(main, folder, "frmMain");
    ok &= SaveChild(*main.Parameters(), folder, "frmParameters");
    ok &= SaveChild(*main.Render(), folder, "frmRender");
    main.ShowOptionsWindow();
    ok &= SaveChild(*main.Settings(), folder, "frmSettings");
    main.ShowLandscapeWindow();
    ok &= SaveChild(*main.Landscape(), folder, "frmLandscape");

    ui.ShowProgress(40, "Placing objects: Object_1", true);
    ok &= Save(ui.Progress(), folder, "frmProgress");
    ui.HideProgress();

    frmSplash splash(ui, &main);
    splash.show();
    ok &= Save(splash, folder, "frmSplash");
    splash.close();
    return ok;
}

} // namespace arbolith
