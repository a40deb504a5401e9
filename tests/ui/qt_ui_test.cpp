#include "ui_fixture.h"

#include "ui/frmProgress.h"
#include "ui/qt_ui.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace arbolith::testing {
namespace {

TEST(QtUiText, CarriageReturnsBecomeLineBreaks) {
    EXPECT_EQ(DisplayText("a\rb\r\nc\nd").toStdString(), "a\nb\nc\nd");
}

TEST(QtUiText, FileFiltersBecomeQtFilters) {
    EXPECT_EQ(QtFileFilter("Scene Files (*.sce)|*.sce|All Files (*.*)|*.*").toStdString(),
              "Scene Files (*.sce);;All Files (*)");
    EXPECT_EQ(QtFileFilter("Terrain Files (*.ter;*.terrain)|*.ter;*.terrain").toStdString(),
              "Terrain Files (*.ter *.terrain)");
    EXPECT_EQ(QtFileFilter("POV-Ray Textures (gif, tga, png)|*.gif;*.tga;*.png").toStdString(),
              "POV-Ray Textures (*.gif *.tga *.png)");
    EXPECT_EQ(QtFileFilter("").toStdString(), "");
}

TEST(QtUiMessage, AShortMessageIsWideEnoughForItsTitle) {
    TestApplication();
    QtUi ui;
    int boxWidth = 0;
    int titleWidth = 0;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<QMessageBox*>(widget); shown && shown->isVisible())
                box = shown;
        }
        if (!box) return;
        boxWidth = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        box->accept();
    });
    ui.Message("512, 3", MessageIcon::None, "Trajectory Height Graph");
    ASSERT_GT(titleWidth, 0) << "the box was not shown";
    EXPECT_GT(boxWidth, titleWidth + 100);
}

TEST(QtUiProgress, AbortSetsTheCancelFlagAndHidesTheWindowUntilTheNextOperation) {
    TestApplication();
    QtUi ui;
    ui.ShowProgress(10, "Placing objects", true);
    frmProgress& progress = ui.Progress();
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.windowTitle().toStdString(), "Please wait...");
    EXPECT_EQ(progress.ProgressLabel->text().toStdString(), "Placing objects");
    EXPECT_TRUE(progress.CancelButton->isVisible());
    EXPECT_EQ(progress.CancelButton->text().toStdString(), "Abort");

    ui.ShowProgress(55, "", false); // advancing keeps label and button
    EXPECT_EQ(progress.ProgressBar1->value(), 55);
    EXPECT_TRUE(progress.CancelButton->isVisible());
    EXPECT_FALSE(ui.CancelRequested());

    progress.CancelButton->click();
    EXPECT_TRUE(ui.CancelRequested());
    EXPECT_FALSE(progress.isVisible());

    ui.ShowProgress(0, "Writing script", false);
    EXPECT_FALSE(ui.CancelRequested());
    EXPECT_FALSE(progress.CancelButton->isVisible());
    ui.HideProgress();
    EXPECT_FALSE(progress.isVisible());
}

} // namespace
} // namespace arbolith::testing
