/*
 * Checks the Qt side of the user interface: helpers that turn carriage returns into line breaks
 * and pipe-separated file filters into Qt's form, the width of message boxes, and the progress
 * window with its Abort button. The progress tests drive QtUi through ShowProgress, HideProgress
 * and CancelRequested. The order of those calls matters: an Abort click sets the cancel flag and
 * hides the window, and the flag stays set until a later ShowProgress with a label clears it. The
 * last test also shows that the progress window blocks input to other windows without ever taking
 * the keyboard.
 */
#include "ui_fixture.h"

#include "ui/frmProgress.h"
#include "ui/qt_ui.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace arbolith::testing {
namespace {

TEST(QtUiText, CarriageReturnsBecomeLineBreaks) {
    // "\r\n" becomes a single break rather than two, and a lone "\r" or "\n" each becomes "\n".
    EXPECT_EQ(DisplayText("a\rb\r\nc\nd").toStdString(), "a\nb\nc\nd");
}

TEST(QtUiText, FileFiltersBecomeQtFilters) {
    // Each "description|patterns" pair becomes one Qt entry. "*.*" becomes "*", and semicolons
    // between patterns become spaces: "*.ter;*.terrain" turns into "*.ter *.terrain".
    EXPECT_EQ(QtFileFilter("Scene Files (*.sce)|*.sce|All Files (*.*)|*.*").toStdString(),
              "Scene Files (*.sce);;All Files (*)");
    EXPECT_EQ(QtFileFilter("Terrain Files (*.ter;*.terrain)|*.ter;*.terrain").toStdString(),
              "Terrain Files (*.ter *.terrain)");
    // The parenthesised part of the description is rebuilt from the patterns: "(gif, tga, png)"
    // becomes "(*.gif *.tga *.png)".
    EXPECT_EQ(QtFileFilter("POV-Ray Textures (gif, tga, png)|*.gif;*.tga;*.png").toStdString(),
              "POV-Ray Textures (*.gif *.tga *.png)");
    EXPECT_EQ(QtFileFilter("").toStdString(), "");
}

TEST(QtUiMessage, AShortMessageIsWideEnoughForItsTitle) {
    TestApplication();
    QtUi ui;
    int boxWidth = 0;
    int titleWidth = 0;
    // Message blocks in the box's own event loop. A zero-delay timer runs inside that loop, finds
    // the visible QMessageBox, measures it and accepts it, so that Message returns.
    QTimer::singleShot(0, [&] {
        QMessageBox* box = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<QMessageBox*>(widget); shown && shown->isVisible())
                box = shown;
        }
        // When no box is visible, both widths stay 0 and the assertion after Message reports it.
        if (!box) return;
        boxWidth = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        box->accept();
    });
    ui.Message("512, 3", MessageIcon::None, "Trajectory Height Graph");
    ASSERT_GT(titleWidth, 0) << "the box was not shown";
    // The box must be at least 100 pixels wider than the title's text width.
    EXPECT_GT(boxWidth, titleWidth + 100);
}

TEST(QtUiProgress, AbortSetsTheCancelFlagAndHidesTheWindowUntilTheNextOperation) {
    TestApplication();
    QtUi ui;
    // The third argument, true, shows the Abort button.
    ui.ShowProgress(10, "Placing objects", true);
    frmProgress& progress = ui.Progress();
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.windowTitle().toStdString(), "Please wait...");
    EXPECT_EQ(Find<QLabel>(progress, "ProgressLabel")->text().toStdString(), "Placing objects");
    EXPECT_TRUE(Find<QPushButton>(progress, "CancelButton")->isVisible());
    EXPECT_EQ(Find<QPushButton>(progress, "CancelButton")->text().toStdString(), "Abort");

    ui.ShowProgress(55, "", false); // advancing keeps label and button
    EXPECT_EQ(Find<QProgressBar>(progress, "ProgressBar1")->value(), 55);
    EXPECT_TRUE(Find<QPushButton>(progress, "CancelButton")->isVisible());
    EXPECT_FALSE(ui.CancelRequested());

    // One click on Abort both sets the cancel flag and hides the window.
    Find<QPushButton>(progress, "CancelButton")->click();
    EXPECT_TRUE(ui.CancelRequested());
    EXPECT_FALSE(progress.isVisible());

    // A new operation with a label clears the flag, and passing false hides Abort.
    ui.ShowProgress(0, "Writing script", false);
    EXPECT_FALSE(ui.CancelRequested());
    EXPECT_FALSE(Find<QPushButton>(progress, "CancelButton")->isVisible());
    ui.HideProgress();
    EXPECT_FALSE(progress.isVisible());
}

// Opening a scene shows and hides the progress window several times in a row. Other windows
// take no input meanwhile, but the window the user works in keeps the keyboard afterwards: the
// progress window is no modal window the focus could be handed to, and never takes it.
TEST(QtUiProgress, BlocksOtherWindowsWhileShownAndNeverTakesTheKeyboard) {
    TestApplication();
    QWidget owner;
    auto* layout = new QVBoxLayout(&owner);
    auto* field = new QLineEdit(&owner);
    auto* button = new QPushButton("Render", &owner);
    layout->addWidget(field);
    layout->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    field->setFocus();
    // Through the window, as the window system delivers it.
    const auto click = [&] {
        // Maps the button's centre into owner coordinates, because the click is sent to the
        // QWindow. That routes it like a system event, so it passes through Qt's input blocking.
        const QPoint at = button->mapTo(&owner, button->rect().center());
        QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, at);
    };

    // The owner becomes the parent of the progress window.
    QtUi ui(&owner);
    for (int step = 0; step < 3; ++step) { // scene, terrain, image map
        ui.ShowProgress(0, "Loading Terrain...", true);
        frmProgress& progress = ui.Progress();
        // No modal widget is active, yet input to the owner is blocked, as the clicks below check.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Qt::WindowDoesNotAcceptFocus keeps the window system from activating the progress
        // window.
        EXPECT_TRUE(progress.windowFlags() & Qt::WindowDoesNotAcceptFocus);
        EXPECT_NE(QApplication::activeWindow(), &progress) << step;

        // Clicks and keys meant for the other window go nowhere meanwhile.
        click();
        // If the key got through, '1' would land in the focused field.
        QTest::keyClick(owner.windowHandle(), '1');
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(field->text(), "");
        ui.ShowProgress(60, "", true);
        ui.HideProgress();
        // Lets the hide take effect before the next round shows the window again.
        QApplication::processEvents();
    }

    // After three shows and hides, the owner is still active and the field keeps its focus.
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    EXPECT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(owner.windowHandle(), '4');
    QTest::keyClick(owner.windowHandle(), '2');
    EXPECT_EQ(field->text(), "42");
    click();
    EXPECT_EQ(clicks, 1);

    // A window opened during the operation (a message box) answers as usual; "Abort" too.
    ui.ShowProgress(0, "Placing objects", true);
    // A window created during the operation is not blocked, unlike the owner.
    QPushButton later("OK");
    int laterClicks = 0;
    QObject::connect(&later, &QPushButton::clicked, [&] { ++laterClicks; });
    later.show();
    QTest::mouseClick(later.windowHandle(), Qt::LeftButton, {}, later.rect().center());
    EXPECT_EQ(laterClicks, 1);
    click();
    EXPECT_EQ(clicks, 1);
    // Abort still answers while other windows are blocked.
    QTest::mouseClick(Find<QPushButton>(ui.Progress(), "CancelButton"), Qt::LeftButton);
    EXPECT_TRUE(ui.CancelRequested());
    EXPECT_FALSE(ui.Progress().isVisible());
}

} // namespace
} // namespace arbolith::testing
