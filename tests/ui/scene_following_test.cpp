// Every window follows the scene: opened over scene A, it shows scene B once B is opened, and
// an edit in it goes into B.

#include "ui_fixture.h"

#include "scenefile/scene_file.h"
#include "ui/frmAnimate.h"
#include "ui/frmFlightPaths.h"
#include "ui/frmFrames.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTest>

#include <functional>

namespace arbolith::testing {
namespace {

// Types into a field the way a user does: the text replaced, Enter, then the focus moves on.
void Type(QWidget* window, const char* name, const std::string& text) {
    auto* field = window->findChild<QLineEdit*>(name);
    ASSERT_NE(field, nullptr) << name;
    field->setText(QString::fromStdString(text));
    emit field->editingFinished();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

std::string FieldText(QWidget* window, const char* name) {
    auto* field = window->findChild<QLineEdit*>(name);
    return field ? field->text().toStdString() : "(no field " + std::string(name) + ")";
}

// Scene A and scene B differ in every value a case looks at; the case writes its own value.
Trajectory OnePointPath(float x) {
    Trajectory t;
    t.Name = "Valley";
    TrajectoryPoint p;
    p.PosX = x;
    // Exact in a single and in the file's text: the scene as opened holds what was written, and
    // an edit of another field leaves it so.
    p.Zoom = 1.5f;
    p.Speed = 1;
    t.Points = {p};
    return t;
}

FlightPath PathWithSpan(const std::string& name, std::int16_t end) {
    FlightPath path;
    path.Name = name;
    FlightPathTrajectory span;
    span.Name = "Valley";
    span.StartPoint = 1;
    span.EndPoint = end;
    span.WaveType = "Sine";
    path.Trajectories = {span};
    return path;
}

struct WindowCase {
    const char* window;
    const char* menuItem;
    const char* objectName;
    std::function<void(SceneState&, float)> write; // puts the case's value into a scene
    std::function<std::string(QWidget&)> shown;    // what the window shows of it
    std::function<void(QWidget&, frmMain&)> edit;  // the user's edit to 33, stored
    std::function<float(const SavedScene&)> read;  // the value in a saved scene
    bool storesOnlyThisValue = true; // false: the window stores its whole form with the edit
};

class SceneFollowingTest : public UiFixture {};

TEST_F(SceneFollowingTest, EveryWindowShowsTheOpenedSceneAndEditsIt) {
    const WindowCase cases[] = {
        {"Camera", "mnuViewParameters", "frmParameters",
         [](SceneState& s, float v) { s.Camera.X = v; },
         [](QWidget& w) { return FieldText(&w, "CamX"); },
         [](QWidget& w, frmMain& main) {
             Type(&w, "CamX", "33");
             main.SaveCommand();
         },
         [](const SavedScene& s) { return s.Camera.X; }},
        {"Landscape Settings", "mnuPOVWorld", "frmPOVWorld",
         [](SceneState& s, float v) { s.SunHead = v; },
         [](QWidget& w) { return FieldText(&w, "SunHead"); },
         [](QWidget& w, frmMain& main) {
             Type(&w, "SunHead", "33");
             main.SaveCommand();
         },
         [](const SavedScene& s) { return s.SunHead; }},
        {"Merge Images", "mnuMergeImages", "frmMerge",
         [](SceneState& s, float v) { s.ShadowLightness = v; },
         [](QWidget& w) { return FieldText(&w, "ShadowLightness"); },
         [](QWidget& w, frmMain& main) {
             Type(&w, "ShadowLightness", "33");
             main.SaveCommand();
         },
         [](const SavedScene& s) { return s.ShadowLightness; }},
        {"Objects List", "mnuViewObjects", "frmObjects",
         [](SceneState& s, float v) {
             s.Objects = {s.ObjectTemplate};
             s.Objects[0].Name = "Pines";
             s.Objects[0].Shape = ObjectShape::Ellipse; // a point shows a density of 1
             s.Objects[0].Density = v;
         },
         [](QWidget& w) {
             // The user picks the first set when none is shown.
             auto* sets = w.findChild<QListWidget*>("ObjectsList");
             if (sets && sets->currentRow() < 0) sets->setCurrentRow(0);
             return FieldText(&w, "Density");
         },
         [](QWidget& w, frmMain&) { Type(&w, "Density", "33"); },
         [](const SavedScene& s) { return s.Objects.empty() ? -1.0f : s.Objects[0].Density; },
         false},
        {"Trajectories", "mnuFrames", "frmAnimate",
         [](SceneState& s, float v) { s.Trajectories = {OnePointPath(v)}; },
         [](QWidget& w) { return FieldText(&w, "ppx"); },
         [](QWidget& w, frmMain&) { Type(&w, "ppx", "33"); },
         [](const SavedScene& s) {
             return s.Trajectories.empty() ? -1.0f : s.Trajectories[0].Points[0].PosX;
         }},
        {"Define Flight Paths", "mnuFlightPaths", "frmFlightPaths",
         [](SceneState& s, float v) {
             s.Trajectories = {OnePointPath(1)};
             s.FlightPaths = {PathWithSpan("Single Cam", static_cast<std::int16_t>(v))};
         },
         [](QWidget& w) {
             // The window opens with no path chosen; the user picks the first.
             auto* paths = w.findChild<QListWidget*>("lstPaths");
             if (paths && paths->currentRow() < 0) paths->setCurrentRow(0);
             return FieldText(&w, "EndFrame");
         },
         [](QWidget& w, frmMain&) { Type(&w, "EndFrame", "33"); },
         [](const SavedScene& s) {
             return s.FlightPaths.empty() || s.FlightPaths[0].Trajectories.empty()
                        ? -1.0f
                        : static_cast<float>(s.FlightPaths[0].Trajectories[0].EndPoint);
         },
         false},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.window);
        const std::string pathA = home.File(std::string(c.objectName) + "-a.sce");
        const std::string pathB = home.File(std::string(c.objectName) + "-b.sce");
        for (const auto& [path, value] : {std::pair{pathA, 11.0f}, std::pair{pathB, 22.0f}}) {
            c.write(scene, value);
            ASSERT_TRUE(WriteSceneFile(scene, path, ui));
        }
        const std::string fileA = ReadFileBytes(pathA);

        frmMain& main = Main();
        ASSERT_TRUE(main.OpenScene(pathA));
        main.Item(c.menuItem)->trigger();
        auto* window = main.findChild<QWidget*>(c.objectName);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(c.shown(*window), "11");

        ASSERT_TRUE(main.OpenScene(pathB));
        EXPECT_EQ(c.shown(*window), "22");
        SavedScene expected = scene.Saved();

        c.edit(*window, main);
        EXPECT_EQ(c.read(scene), 33.0f);
        // Nothing else of B changed, and nothing of A came back into it.
        if (c.storesOnlyThisValue) {
            SceneState edited;
            edited.Saved() = expected;
            c.write(edited, 33.0f);
            EXPECT_EQ(scene.Saved(), edited.Saved());
        }
        EXPECT_EQ(scene.WorldFileName, pathB);
        EXPECT_EQ(ReadFileBytes(pathA), fileA);
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) frame->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SceneFollowingTest, GenerateAnimationOffersTheOpenedScenesCameraPaths) {
    scene.Trajectories = {OnePointPath(1)};
    scene.FlightPaths = {PathWithSpan("Single Cam", 20)};
    const std::string pathA = home.File("a.sce");
    ASSERT_TRUE(WriteSceneFile(scene, pathA, ui));
    scene.FlightPaths = {PathWithSpan("Orbit", 30)};
    const std::string pathB = home.File("b.sce");
    ASSERT_TRUE(WriteSceneFile(scene, pathB, ui));

    frmMain& main = Main();
    ASSERT_TRUE(main.OpenScene(pathA));
    main.Item("mnuRenderMovie")->trigger();
    auto* window = main.findChild<frmFrames*>("frmFrames");
    ASSERT_NE(window, nullptr);
    auto* paths = window->findChild<QComboBox*>("lstCameraPath");
    auto* frames = window->findChild<QListWidget*>("lstFrames");
    ASSERT_NE(paths, nullptr);
    ASSERT_NE(frames, nullptr);
    paths->setCurrentIndex(0);
    emit paths->activated(0);
    EXPECT_EQ(paths->currentText(), "Single Cam");
    EXPECT_GT(frames->count(), 0);

    ASSERT_TRUE(main.OpenScene(pathB));
    ASSERT_EQ(paths->count(), 1);
    EXPECT_EQ(paths->itemText(0), "Orbit");
    EXPECT_NE(paths->currentText(), "Single Cam");
    EXPECT_EQ(frames->count(), 0); // the frames of A's camera path are gone
    paths->setCurrentIndex(0);
    emit paths->activated(0);
    EXPECT_GT(frames->count(), 0);
}

} // namespace
} // namespace arbolith::testing
