// Undo and Redo over the scene's edits, the unsaved mark and the question before a scene is
// thrown away, and autosave's recovery file.

#include "ui_fixture.h"

#include "core/number_text.h"
#include "scenefile/scene_file.h"
#include "ui/frmAnimate.h"
#include "ui/frmMerge.h"
#include "ui/frmObjects.h"
#include "ui/frmPOVWorld.h"
#include "ui/frmParameters.h"
#include "ui/scene_history.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QUndoStack>

#include <filesystem>
#include <functional>

namespace arbolith::testing {
namespace {

// The fixtures folder comes from the build as a macro; the terrain-import case appends a path
// below it.
const std::string kFixtures = ARBOLITH_FIXTURES_DIR;

// Sets the text and emits editingFinished directly, so the window stores the value as if the user
// had left the field, without any focus events. A failed ASSERT here ends only this helper; the
// calling test goes on.
void Type(QWidget* window, const char* name, const std::string& text) {
    auto* field = window->findChild<QLineEdit*>(name);
    ASSERT_NE(field, nullptr) << name;
    field->setText(QString::fromStdString(text));
    emit field->editingFinished();
}

// A missing field gives a marker text rather than a null dereference, so a comparison fails with
// the field's name in its message.
std::string FieldText(QWidget* window, const char* name) {
    auto* field = window->findChild<QLineEdit*>(name);
    return field ? field->text().toStdString() : "(no field " + std::string(name) + ")";
}

// Gives each test the starter scene and the main window's undo stack. Main() creates the window on
// its first call only, so later calls reuse it.
class UndoTest : public UiFixture {
  protected:
    // A scene with one object set and one trajectory of two points, opened from its file.
    std::string OpenStarterScene() {
        // Members not set here keep whatever an earlier case left in the scene, and they are
        // written into the file too. That is why the tests take their "before" snapshot only after
        // the open.
        scene.Objects = {scene.ObjectTemplate};
        scene.Objects[0].Name = "Pines";
        scene.Objects[0].Density = 400;
        Trajectory path;
        path.Name = "Valley";
        TrajectoryPoint p;
        p.Zoom = 1.5f;
        p.Speed = 1;
        // Both points start as copies of p; only the second is then moved to PosX 50.
        path.Points = {p, p};
        path.Points[1].PosX = 50;
        scene.Trajectories = {path};
        const std::string file = home.File("scene.sce");
        // The scene is saved and reopened rather than edited in memory, so the undo history starts
        // from a loaded file. Reopening also resets the stack: every case after it expects a count
        // of exactly 1.
        EXPECT_TRUE(WriteSceneFile(scene, file, ui));
        EXPECT_TRUE(Main().OpenScene(file));
        return file;
    }
    QUndoStack& Stack() { return Main().History().Stack(); }
};

struct EditCase {
    const char* name;
    // The step the edit makes, as the Edit menu names it.
    const char* step;
    // The dialog and Ui scripts are passed in so that a case can queue answers before the action
    // that asks for them.
    std::function<void(frmMain&, ScriptedUi&, ScriptedFileDialogs&)> edit;
    // What the window concerned shows of the edited value, read after undo and after redo.
    std::function<std::string(frmMain&)> shown;
};

TEST_F(UndoTest, EveryKindOfEditUndoesAndRedoesAndTheWindowsFollow) {
    const EditCase cases[] = {
        {"object-set field", "Number of Copies of Pines",
         [](frmMain& main, ScriptedUi&, ScriptedFileDialogs&) {
             main.ShowObjectsWindow();
             Find<QListWidget>(main.Objects(), "ObjectsList")->setCurrentRow(0);
             Type(main.Objects(), "Density", "33");
         },
         [](frmMain& main) { return FieldText(main.Objects(), "Density"); }},
        {"Delete Object", "Delete Object",
         [](frmMain& main, ScriptedUi& ui, ScriptedFileDialogs&) {
             main.ShowObjectsWindow();
             Find<QListWidget>(main.Objects(), "ObjectsList")->setCurrentRow(0);
             // Queued before the click, so any question the delete asks is answered Yes.
             ui.answers.push_back(Answer::Yes);
             Find<QPushButton>(main.Objects(), "cmdDeleteObject")->click();
         },
         [](frmMain& main) {
             return std::to_string(Find<QListWidget>(main.Objects(), "ObjectsList")->count());
         }},
        {"terrain import", "Import Terrain",
         [](frmMain& main, ScriptedUi&, ScriptedFileDialogs& dialogs) {
             // The scripted open dialog pops this path as its chosen file.
             dialogs.answers.push_back(kFixtures + "/terrain-ter/gdal362_129x129.ter");
             main.ImportTerrainCommand();
         },
         [](frmMain& main) { return main.App().scene.TerrainFile; }},
        {"trajectory point added", "Add Point",
         [](frmMain& main, ScriptedUi&, ScriptedFileDialogs&) {
             main.ShowTrajectoriesWindow();
             main.Animate()->findChild<QPushButton*>("AddPoint")->click();
         },
         [](frmMain& main) {
             return std::to_string(main.Animate()->findChild<QListWidget*>("FrameList")->count());
         }},
        {"World slider", "Wave Size",
         [](frmMain& main, ScriptedUi&, ScriptedFileDialogs&) {
             main.ShowWorldWindow();
             // One setValue call is one valueChanged, and so one step.
             Find<QSlider>(main.POVWorld(), "waveHeight")->setValue(9);
         },
         [](frmMain& main) {
             return std::to_string(Find<QSlider>(main.POVWorld(), "waveHeight")->value());
         }},
        // A field typed into and not yet left is stored by the command: one step with it.
        {"Plot on Terrain", "Plot on Terrain",
         [](frmMain& main, ScriptedUi&, ScriptedFileDialogs&) {
             main.ShowObjectsWindow();
             Find<QListWidget>(main.Objects(), "ObjectsList")->setCurrentRow(0);
             main.Objects()->findChild<QLineEdit*>("Density")->setText("55");
             // The unfinished "55" in Density must end up in the same single step as the plot.
             // Only that lets the count check of 1 pass.
             Find<QPushButton>(main.Objects(), "cmdPlot")->click();
         },
         [](frmMain& main) { return FieldText(main.Objects(), "Density"); }},
        {"trajectory operation", "3. Reset All Bank Values",
         [](frmMain& main, ScriptedUi& ui, ScriptedFileDialogs&) {
             main.ShowTrajectoriesWindow();
             main.Animate()->findChild<QLineEdit*>("ppx")->setText("42");
             // The step name shows which operation index 3 is. The pending "42" in ppx is expected
             // to be stored together with it.
             main.Animate()->findChild<QComboBox*>("OperationList")->setCurrentIndex(3);
             // Answers the input prompt the operation may make; an empty input queue would read as
             // Cancel.
             ui.inputs.push_back("7");
             main.Animate()->findChild<QPushButton*>("doOperation")->click();
         },
         [](frmMain& main) {
             return main.Animate()
                 ->findChild<QListWidget*>("FrameList")
                 ->item(0)
                 ->text()
                 .toStdString();
         }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenStarterScene();
        frmMain& main = Main();
        // Saved() is a value snapshot of what a scene file would hold, compared field by field
        // with ==.
        const SavedScene before = scene.Saved();
        c.edit(main, ui, dialogs);
        const SavedScene after = scene.Saved();
        // Without a real change, the undo and redo checks below would pass trivially.
        ASSERT_NE(after, before);
        ASSERT_EQ(Stack().count(), 1);
        // The ampersand marks the menu mnemonic, so the label is "&Undo " followed by the step's
        // name.
        EXPECT_EQ(main.Item("mnuEditUndo")->text().toStdString(), std::string("&Undo ") + c.step);
        const std::string shownAfter = c.shown(main);

        main.Item("mnuEditUndo")->trigger();
        EXPECT_EQ(scene.Saved(), before);
        const std::string shownBefore = c.shown(main);
        EXPECT_NE(shownBefore, shownAfter);
        // The scene is back to what was opened, so the unsaved mark must clear too, not only the
        // values.
        EXPECT_FALSE(main.isWindowModified());

        main.Item("mnuEditRedo")->trigger();
        EXPECT_EQ(scene.Saved(), after);
        EXPECT_EQ(c.shown(main), shownAfter);
        EXPECT_TRUE(main.isWindowModified());
    }
}

// Four slider moves must merge into one step, and two retypings of one field into one more: 2 in
// all.
TEST_F(UndoTest, ASliderDragAndRetypingOneFieldMakeOneStepEach) {
    const std::string file = OpenStarterScene();
    // Read before any edit, so the last check can prove that the file was never written.
    const std::string fileBytes = ReadFileBytes(file);
    frmMain& main = Main();
    main.ShowWorldWindow();
    const SavedScene opened = scene.Saved();
    for (int value : {6, 7, 8, 9}) Find<QSlider>(main.POVWorld(), "waveHeight")->setValue(value);
    Type(main.POVWorld(), "SunHead", "10");
    Type(main.POVWorld(), "SunHead", "20");
    ASSERT_EQ(Stack().count(), 2);
    EXPECT_EQ(main.Item("mnuEditUndo")->text().toStdString(), "&Undo Heading");
    EXPECT_EQ(scene.SunHead, 20.0f);

    main.Item("mnuEditUndo")->trigger();
    // A single undo goes back past both typings to the opened heading, not to the first typed 10.
    EXPECT_EQ(scene.SunHead, opened.SunHead);
    EXPECT_EQ(main.Item("mnuEditUndo")->text().toStdString(), "&Undo Wave Size");
    // The slider step is still applied: the last of the four values.
    EXPECT_EQ(scene.WaterWaveHeight, 9.0f);
    main.Item("mnuEditUndo")->trigger();
    EXPECT_EQ(scene.Saved(), opened);
    EXPECT_EQ(Find<QSlider>(main.POVWorld(), "waveHeight")->value(),
              static_cast<int>(opened.WaterWaveHeight));
    // With the stack back at its start there is nothing left to undo.
    EXPECT_FALSE(main.Item("mnuEditUndo")->isEnabled());
    // Undo never writes the scene's file.
    EXPECT_EQ(ReadFileBytes(file), fileBytes);
}

TEST_F(UndoTest, StepsAreNamedInTheWordsTheWindowsShow) {
    struct Case {
        const char* field;
        std::function<void(frmMain&)> edit;
        const char* step;
    };
    // Types keys into the field and never leaves it, so the cases that use this expect a step from
    // typing alone.
    const auto typeKeys = [](QLineEdit* field, const char* keys) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, keys);
    };
    // Stores the field the way leaving it would, like Type above.
    const auto leave = [](QLineEdit* field, const char* text) {
        field->setText(text);
        emit field->editingFinished();
    };
    // The lambdas capture typeKeys and leave by reference; both outlive the loop that calls them.
    const Case cases[] = {
        // A short label takes its group's title, and so does one that other fields share.
        {"Camera X",
         [&](frmMain& main) {
             main.ShowCameraWindow();
             typeKeys(Find<QLineEdit>(main.Parameters(), "CamX"), "5");
         },
         "Camera X"},
        {"focal length",
         [&](frmMain& main) {
             main.ShowCameraWindow();
             typeKeys(Find<QLineEdit>(main.Parameters(), "FocalLength"), "35");
         },
         "Lens Focal Length (mm)"},
        {"sun altitude",
         [&](frmMain& main) {
             main.ShowWorldWindow();
             leave(Find<QLineEdit>(main.POVWorld(), "SunAlt"), "12");
         },
         "Altitude"},
        {"water swirliness",
         [&](frmMain& main) {
             main.ShowWorldWindow();
             Find<QSlider>(main.POVWorld(), "waveSwirliness")->setValue(7);
         },
         "Water Swirliness"},
        {"rotation X",
         [&](frmMain& main) {
             // Fields of an object set get " of " and the set's name added to their label, as in
             // "Rotation X of Pines".
             main.ShowObjectsWindow();
             Find<QListWidget>(main.Objects(), "ObjectsList")->setCurrentRow(0);
             leave(Find<QLineEdit>(main.Objects(), "rx"), "30");
         },
         "Rotation X of Pines"},
        {"rotation X fixed",
         [&](frmMain& main) {
             main.ShowObjectsWindow();
             Find<QListWidget>(main.Objects(), "ObjectsList")->setCurrentRow(0);
             Find<QCheckBox>(main.Objects(), "rxl")->click();
         },
         "Rotation X Fix of Pines"},
        {"separation",
         [&](frmMain& main) {
             main.ShowObjectsWindow();
             Find<QListWidget>(main.Objects(), "ObjectsList")->setCurrentRow(0);
             leave(Find<QLineEdit>(main.Objects(), "SeparationMin"), "3");
         },
         "Minimum of Pines"},
        {"shadow lightness",
         [&](frmMain& main) {
             main.ShowMergeWindow();
             leave(Find<QLineEdit>(main.Merge(), "ShadowLightness"), "21");
         },
         "Shadow Lightness"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        OpenStarterScene();
        c.edit(Main());
        ASSERT_EQ(Stack().count(), 1);
        EXPECT_EQ(Main().Item("mnuEditUndo")->text().toStdString(), std::string("&Undo ") + c.step);
    }
}

// Leaving a point's field as it was shown records nothing, also for values the field shows
// rounded and for the fields whose leaving works out the target or the heading again.
TEST_F(UndoTest, LeavingATrajectoryFieldUnchangedMakesNoStep) {
    // These values are picked so that the text a field shows does not read back exactly as the
    // stored number. Leaving a field therefore has to compare against what was shown, not convert
    // it back.
    scene.Objects = {scene.ObjectTemplate};
    Trajectory path;
    path.Name = "Ridge";
    TrajectoryPoint p;
    p.PosX = 0.1; // shown as the single 0.1, which is not the double 0.1
    // 10/3 has no finite decimal text, so any shown form is rounded.
    p.PosY = 10.0 / 3.0;
    p.PosZ = 25;
    p.TarX = 100.7;
    p.TarY = 51.3;
    p.TarZ = 2.25;
    p.DirX = 12.345678901;
    p.DirY = -7.1;
    // More digits than a single-precision field can show.
    p.Zoom = 1.4145564;
    p.Speed = 1;
    path.Points = {p};
    scene.Trajectories = {path};
    const std::string file = home.File("ridge.sce");
    ASSERT_TRUE(WriteSceneFile(scene, file, ui));
    ASSERT_TRUE(Main().OpenScene(file));
    frmMain& main = Main();
    main.ShowTrajectoriesWindow();
    frmAnimate& window = *main.Animate();
    const SavedScene opened = scene.Saved();
    for (QLineEdit* field : {Find<QLineEdit>(window, "ppx"), Find<QLineEdit>(window, "ppy"),
                             Find<QLineEdit>(window, "ppz"), Find<QLineEdit>(window, "ptx"),
                             Find<QLineEdit>(window, "pty"), Find<QLineEdit>(window, "ptz"),
                             Find<QLineEdit>(window, "phd"), Find<QLineEdit>(window, "ppt"),
                             Find<QLineEdit>(window, "pbk"), Find<QLineEdit>(window, "pzm"),
                             Find<QLineEdit>(window, "psp")}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // A focus in followed by a focus out with no typing is a field left exactly as it was
        // shown.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(field, &in);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(field, &out);
        EXPECT_EQ(Stack().count(), 0);
        // Both the step count and the scene must stay put, so a store of the rounded text would
        // fail here.
        EXPECT_TRUE(scene.Saved() == opened);
    }
    // A real edit still counts.
    Find<QLineEdit>(window, "ppz")->setText("30");
    // A focus out alone is enough to store the edited text.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(Find<QLineEdit>(window, "ppz"), &out);
    EXPECT_EQ(Stack().count(), 1);
    EXPECT_EQ(scene.Trajectories[0].Points[0].PosZ, 30.0);
    // The other coordinates of the same point keep their exact values after the edit is stored.
    EXPECT_EQ(scene.Trajectories[0].Points[0].PosX, 0.1);
}

// A window that shows a value in seven digits and stores its fields again (on showing a set,
// before a save or a render) keeps the value as it was: no step, no unsaved mark.
TEST_F(UndoTest, StoringWindowsThatShowValuesRoundedChangesNothing) {
    const float unshowable = 0.51946449f; // no seven-digit text reads back as this single
    scene.Objects = {scene.ObjectTemplate};
    scene.Objects[0].Name = "Pines";
    scene.Objects[0].Seed = unshowable;
    // Larger whole parts leave fewer digits for the fraction, so these values round even more when
    // shown.
    scene.Objects[0].Coord1.X = 100 + unshowable;
    scene.Camera.X = 10 + unshowable;
    scene.Direction.X = unshowable;
    scene.SunHead = 20 + unshowable;
    scene.Waterlevel = unshowable;
    scene.HalfHeight = unshowable;
    const std::string file = home.File("rounded.sce");
    ASSERT_TRUE(WriteSceneFile(scene, file, ui));
    frmMain& main = Main();
    ASSERT_TRUE(main.OpenScene(file));
    // Confirms that the file round-trip kept the exact single, so any later change can only come
    // from the windows.
    ASSERT_EQ(scene.Objects[0].Seed, unshowable);
    const SavedScene opened = scene.Saved();
    // Showing each window and selecting the set fills every field with rounded text.
    main.ShowObjectsWindow();
    Find<QListWidget>(main.Objects(), "ObjectsList")->setCurrentRow(0);
    main.ShowCameraWindow();
    main.ShowWorldWindow();
    main.ShowMergeWindow();
    // Stores every window's fields, as happens before a save or a render.
    main.App().document.CommitPendingEdits();
    EXPECT_TRUE(scene.Saved() == opened);
    EXPECT_EQ(Stack().count(), 0);
    EXPECT_FALSE(main.isWindowModified());
    // A value typed over still counts.
    Type(main.Objects(), "Seed", "7");
    EXPECT_EQ(scene.Objects[0].Seed, 7.0f);
    EXPECT_EQ(Stack().count(), 1);
}

// Yes saves and closes, No closes without saving, and Cancel keeps the window open. In every case
// the in-memory scene keeps the edit.
TEST_F(UndoTest, TheSaveQuestionsThreeAnswers) {
    struct Case {
        const char* name;
        Answer answer;
        bool closes;
        bool fileHoldsTheEdit;
    };
    const Case cases[] = {
        {"Save", Answer::Yes, true, true},
        {"Discard", Answer::No, true, false},
        {"Cancel", Answer::Cancel, false, false},
    };
    float sunHead = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = OpenStarterScene();
        frmMain& main = Main();
        main.ShowWorldWindow();
        // A new value each round: 71, 72, 73. The scene still holds the last round's heading,
        // which is also written into the reopened file, so repeating a value would not be a
        // change.
        sunHead += 1;
        Type(main.POVWorld(), "SunHead", NumberToText(sunHead));
        EXPECT_TRUE(main.isWindowModified());
        const SavedScene edited = scene.Saved();
        // Cleared so that only the questions asked by this close are counted.
        ui.calls.clear();
        ui.answers.push_back(c.answer);

        // QWidget::close returns whether the window was actually closed.
        EXPECT_EQ(main.close(), c.closes);
        std::vector<std::string> asked;
        for (const UiCall& call : ui.calls)
            if (call.kind == "ask") asked.push_back(call.text);
        // Exactly one question, naming the file by its base name.
        EXPECT_EQ(asked, std::vector<std::string>{"Save changes to scene.sce?"});
        EXPECT_EQ(scene.Saved(), edited);
        SavedScene inFile;
        ASSERT_TRUE(ReadSceneFile(inFile, file, ui));
        EXPECT_EQ(inFile.SunHead == sunHead, c.fileHoldsTheEdit);
        if (c.fileHoldsTheEdit) {
            EXPECT_FALSE(main.isWindowModified());
        }
        if (!c.closes) {
            EXPECT_TRUE(main.isVisible());
            EXPECT_TRUE(main.isWindowModified());
        }
        // Shows the same window again for the next round, since Main() keeps reusing it.
        main.show();
    }
}

// The fixture's start-up defaults point at home, and Scenes is created under it first, so the save
// dialog has that folder to start in.
TEST_F(UndoTest, ANeverSavedSceneAsksForANameAndCancellingThatKeepsItOpen) {
    std::filesystem::create_directories(home.File("Scenes"));
    frmMain& main = Main();
    main.ShowWorldWindow();
    Type(main.POVWorld(), "SunHead", "77");
    // No path is queued for the dialog, so the scripted save dialog returns an empty name, which
    // counts as Cancel.
    ui.answers.push_back(Answer::Yes); // Save, then no name chosen
    EXPECT_FALSE(main.close());
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls.back().kind, "save");
    // The dialog starts where scenes are kept, not in the folder the program started from.
    EXPECT_EQ(dialogs.calls.back().initialPath, home.File("Scenes"));
    EXPECT_TRUE(main.isWindowModified());
}

TEST_F(UndoTest, AutosaveWritesARecoveryFileThatRestoresTheEditedScene) {
    const std::string file = OpenStarterScene();
    frmMain& main = Main();
    const std::string recovery = home.File("settings/recovery.sce");
    // 0.02 minutes is 1.2 seconds.
    settings.Set("Options", "AutosaveMinutes", "0.02"); // about a second
    main.SetRecoveryFile(recovery);
    main.ShowWorldWindow();
    Type(main.POVWorld(), "SunHead", "77");
    const SavedScene edited = scene.Saved();
    // Polls every 100 ms for at most 50 rounds, about five seconds in all.
    for (int wait = 0; wait < 50 && !std::filesystem::exists(recovery); ++wait) QTest::qWait(100);
    ASSERT_TRUE(std::filesystem::exists(recovery));
    // Read after autosave has run, to prove below that autosave did not touch the scene's file.
    const std::string sceneBytes = ReadFileBytes(file);

    // As after a crash: the scene's file is older than the recovery file.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(recovery) -
                                               std::chrono::minutes(5));
    // Autosave is turned off so that no further recovery write can happen while the scene is
    // reopened and restored.
    settings.Set("Options", "AutosaveMinutes", "0");
    ASSERT_TRUE(main.OpenScene(file));
    // Reopening loads the file's values, so the edit is gone before recovery is offered.
    ASSERT_NE(scene.Saved(), edited);
    ui.calls.clear();
    ui.answers.push_back(Answer::Yes);
    main.OfferRecovery();
    std::vector<std::string> asked;
    for (const UiCall& call : ui.calls)
        if (call.kind == "ask") asked.push_back(call.text.substr(0, 42));
    EXPECT_EQ(asked, std::vector<std::string>{"Restore unsaved changes to scene.sce from "});
    EXPECT_EQ(scene.Saved(), edited);
    // The World window must show the restored heading, not only the scene holding it.
    EXPECT_EQ(FieldText(main.POVWorld(), "SunHead"), "77");
    EXPECT_TRUE(main.isWindowModified());
    EXPECT_EQ(ReadFileBytes(file), sceneBytes); // the user's file is never written by autosave

    // Discarding the changes removes the recovery file.
    ui.answers.push_back(Answer::No);
    // With No queued, closing discards the restored changes instead of saving them.
    main.CloseCommand();
    EXPECT_FALSE(std::filesystem::exists(recovery));
    EXPECT_TRUE(scene.WorldFileName.empty());
}

} // namespace
} // namespace arbolith::testing
