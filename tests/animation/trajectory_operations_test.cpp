/*
 * Exercises the trajectory tools: DoTrajectoryOperation, called with a 1-based trajectory number
 * and an operation number, plus the list helpers that add, delete and rename trajectories and
 * points, and the text that shows a point. Each test fills a SceneState, queues replies on a
 * scripted UI, runs one call and checks the resulting points, names, return value and the messages
 * the UI showed. Queued inputs and answers are consumed in the order the dialogs appear, so each
 * list is written in that order.
 */
#include "animation/trajectory_geometry.h"
#include "animation/trajectory_list.h"
#include "animation/trajectory_operations.h"
#include "animation/trajectory_text.h"
#include "core/number_text.h"
#include "scripted_ui.h"
#include "trajectory_builders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arbolith {
namespace {

using testing::Aimed;
using testing::At;
using testing::MakeTrajectory;
using testing::ScriptedUi;

// Also records the default text each input box offered.
struct DefaultsUi : ScriptedUi {
    // One entry per Input call, in call order, so a test can check the default each prompt
    // offered.
    std::vector<std::string> defaults;
    std::string Input(const std::string& prompt, const std::string& title,
                      const std::string& defaultText) override {
        defaults.push_back(defaultText);
        // Delegating keeps the scripted reply queue working; this override only adds the record.
        return ScriptedUi::Input(prompt, title, defaultText);
    }
};

// The first three numbers of each point are its position, as the targets written by operation 6
// show: (0,0,10), (10,0,10) and (10,10,20).
Trajectory ThreePoints() {
    return MakeTrajectory(
        "Run", {Aimed(0, 0, 10, 5, 5, 5), Aimed(10, 0, 10, 5, 5, 5), Aimed(10, 10, 20, 5, 5, 5)});
}

// Operation 6 aims each point at the next point's position and derives its direction from that
// step, asking nothing.
TEST(TrajectoryOperations, TargetsToSuccessivePoints) {
    SceneState scene;
    scene.Trajectories.push_back(ThreePoints());
    ScriptedUi ui;
    EXPECT_TRUE(DoTrajectoryOperation(scene, 1, 6, ui));
    const auto& p = scene.Trajectories[0].Points;
    EXPECT_EQ(p[0].TarX, 10);
    EXPECT_EQ(p[0].TarZ, 10);
    // From (0,0,10) to (10,0,10) the step is +10 in x only, which reads as a heading of 90.
    EXPECT_NEAR(p[0].DirX, 90, 1e-6);
    EXPECT_EQ(p[1].TarY, 10);
    EXPECT_EQ(p[1].TarZ, 20);
    // From (10,0,10) to (10,10,20) the step is +10 in y and +10 in z: heading 0 along z, and a
    // pitch of 45 because the rise equals the horizontal run.
    EXPECT_NEAR(p[1].DirX, 0, 1e-6);
    EXPECT_NEAR(p[1].DirY, 45, 1e-6);
    // The last point looks the way the second did, 100 units ahead.
    EXPECT_EQ(p[2].DirX, p[1].DirX);
    EXPECT_EQ(p[2].DirY, p[1].DirY);
    // With no successor, the last target is its position (10,10,20) plus 100 in y and in z.
    EXPECT_NEAR(p[2].TarY, 110, 1e-6);
    EXPECT_NEAR(p[2].TarZ, 120, 1e-6);
    EXPECT_TRUE(ui.Messages().empty());
}

// Operation 7 asks first for the point count, then for a name; an empty name overwrites the source
// in place under the derived name checked below.
TEST(TrajectoryOperations, LinearInterpolationAndTheNamingStep) {
    SceneState scene;
    scene.Trajectories.push_back(MakeTrajectory("Line", {At(0, 0, 0), At(30, 0, 3)}));
    DefaultsUi ui;
    ui.inputs = {"4", ""}; // four points, then Cancel at the naming step: overwrite
    ASSERT_TRUE(DoTrajectoryOperation(scene, 1, 7, ui));
    ASSERT_EQ(scene.TrajectoryCount(), 1);
    const Trajectory& t = scene.Trajectories[0];
    EXPECT_EQ(t.Name, "Line: Linearly Interpolated");
    ASSERT_EQ(t.PointCount(), 4);
    // Four points spread evenly from (0,0,0) to (30,0,3) give steps of 10 in x and 1 in z.
    for (int j = 0; j < 4; ++j) {
        EXPECT_FLOAT_EQ(static_cast<float>(t.Points[j].PosX), 10.0f * j);
        EXPECT_FLOAT_EQ(static_cast<float>(t.Points[j].PosZ), 1.0f * j);
    }
    EXPECT_EQ(ui.calls[0].text, "Enter number of points in new Trajectory:");
    // The count prompt offered "4" and the naming prompt offered the derived name.
    EXPECT_EQ(ui.defaults, (std::vector<std::string>{"4", "Line: Linearly Interpolated"}));

    // A name given at the naming step appends; the smooth form keeps the source's name.
    ui.inputs = {"3", "Curve"};
    ASSERT_TRUE(DoTrajectoryOperation(scene, 1, 8, ui));
    ASSERT_EQ(scene.TrajectoryCount(), 2);
    EXPECT_EQ(scene.Trajectories[1].Name, "Curve");
    EXPECT_EQ(scene.Trajectories[1].PointCount(), 3);
    ui.inputs = {"3", ""};
    // Run on trajectory 2 and cancelled at the naming step, the smooth form overwrites it but
    // keeps the name "Curve", whereas the linear form renamed "Line".
    ASSERT_TRUE(DoTrajectoryOperation(scene, 2, 8, ui));
    EXPECT_EQ(scene.Trajectories[1].Name, "Curve");
}

// For every answer here operations 7 and 8 return false and leave the trajectories untouched;
// counts that parse but cannot be used warn once, while zero, text and an empty reply end
// silently.
TEST(TrajectoryOperations, InterpolationRefusesUnusablePointCounts) {
    struct Case {
        const char* answer;
        bool warns;
    };
    const Case cases[] = {{"1", true},  {"-3", true},   {"1e9", true},
                          {"0", false}, {"abc", false}, {"", false}};
    for (int op : {7, 8}) {
        for (const Case& c : cases) {
            SceneState scene;
            scene.Trajectories.push_back(ThreePoints());
            // Copy taken before the call, compared afterwards to show nothing changed.
            const SceneState before = scene;
            ScriptedUi ui;
            ui.inputs = {c.answer};
            EXPECT_FALSE(DoTrajectoryOperation(scene, 1, op, ui)) << c.answer;
            EXPECT_EQ(scene.Trajectories, before.Trajectories) << c.answer;
            EXPECT_EQ(ui.Messages().size(), c.warns ? 1u : 0u) << c.answer;
        }
    }
    // A single-point source is refused with a message before any prompt; the reply queue here is
    // empty.
    SceneState scene;
    scene.Trajectories.push_back(MakeTrajectory("One", {At(1, 1, 1)}));
    ScriptedUi ui;
    EXPECT_FALSE(DoTrajectoryOperation(scene, 1, 7, ui));
    EXPECT_EQ(ui.Messages(),
              std::vector<std::string>{"Need at least two points in the Trajectory..."});
}

// Operation 12 respaces the points by their speeds.
TEST(TrajectoryOperations, SpacingBySpeed) {
    SceneState scene;
    Trajectory t = MakeTrajectory(
        "Speedy", {At(0, 0, 0), At(10, 0, 0), At(20, 0, 0), At(30, 0, 0), At(40, 0, 0)});
    t.Points[2].Speed = 0;
    t.Points[3].Speed = 0;
    scene.Trajectories.push_back(t);
    ScriptedUi ui;
    // Zero speeds at points 3 and 4 in a row are refused with 1-based numbers in the message, and
    // the trajectory stays as it was.
    EXPECT_FALSE(DoTrajectoryOperation(scene, 1, 12, ui));
    EXPECT_EQ(ui.Messages(),
              std::vector<std::string>{
                  "You have two successive points with zero speed (Points 3 and 4)."});
    EXPECT_EQ(scene.Trajectories[0], t);

    // Speeds 0, 2, 2 over two segments of 10 take 10 and 5 time units; half the total time is
    // reached after 56.25 % of the first segment, and the new point lies on the smooth curve.
    scene.Trajectories[0] = MakeTrajectory("Speedy", {At(0, 0, 0), At(10, 0, 0), At(20, 0, 0)});
    scene.Trajectories[0].Points[0].Speed = 0;
    scene.Trajectories[0].Points[1].Speed = 2;
    scene.Trajectories[0].Points[2].Speed = 2;
    // The one prompt is answered empty; the result still replaces the source at index 0, keeping
    // three points.
    ui.inputs = {""};
    ASSERT_TRUE(DoTrajectoryOperation(scene, 1, 12, ui));
    const auto& p = scene.Trajectories[0].Points;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].PosX, 0);
    EXPECT_NEAR(p[1].PosX, 5.086669921875, 1e-5);
    EXPECT_NEAR(p[1].Speed, 1.125, 1e-6);
    EXPECT_EQ(p[2].PosX, 20);
}

// Operation 13 offers each other trajectory in turn by a yes/no question, then asks for a name and
// appends a new trajectory whose targets follow the chosen one.
TEST(TrajectoryOperations, LookAtAnotherTrajectory) {
    SceneState scene;
    scene.Trajectories.push_back(ThreePoints());
    ScriptedUi ui;
    // With no other trajectory at all, the same two-point message appears.
    EXPECT_FALSE(DoTrajectoryOperation(scene, 1, 13, ui));
    EXPECT_EQ(ui.Messages(),
              std::vector<std::string>{"Need at least two points in Target Trajectory"});

    scene.Trajectories.push_back(MakeTrajectory("Short", {At(0, 0, 0)}));
    scene.Trajectories.push_back(MakeTrajectory("Goal", {At(0, 100, 0), At(0, 200, 0)}));
    const auto before = scene.Trajectories;
    ui = ScriptedUi{};
    // No to both Short and Goal, then Cancel at the first question: each run returns false and
    // changes nothing.
    ui.answers = {Answer::No, Answer::No};
    EXPECT_FALSE(DoTrajectoryOperation(scene, 1, 13, ui));
    ui.answers = {Answer::Cancel};
    EXPECT_FALSE(DoTrajectoryOperation(scene, 1, 13, ui));
    EXPECT_EQ(scene.Trajectories, before);

    ui = ScriptedUi{};
    // No to Short, Yes to Goal, then the name; the second question is the one naming Goal.
    ui.answers = {Answer::No, Answer::Yes};
    ui.inputs = {"Watcher"};
    ASSERT_TRUE(DoTrajectoryOperation(scene, 1, 13, ui));
    EXPECT_EQ(ui.calls[1].text, "Force this Trajectory to 'Look At' trajectory: Goal?");
    ASSERT_EQ(scene.TrajectoryCount(), 4);
    const Trajectory& w = scene.Trajectories[3];
    EXPECT_EQ(w.Name, "Watcher");
    // Goal's two points at y 100 and 200, sampled at the three source points, give 100, 150 and
    // 200.
    const double expectedY[] = {100, 150, 200};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(w.Points[k].TarY, expectedY[k]);
        // Positions come from the source, which itself stays unchanged.
        EXPECT_EQ(w.Points[k].PosX, before[0].Points[k].PosX);
    }
    EXPECT_NEAR(w.Points[0].DirX, 0, 1e-6);
    EXPECT_EQ(scene.Trajectories[0], before[0]);

    // The one other trajectory has a single point.
    ui = ScriptedUi{};
    // Yes to the first offer, Short, whose single point is refused.
    ui.answers = {Answer::Yes};
    EXPECT_FALSE(DoTrajectoryOperation(scene, 1, 13, ui));
    EXPECT_EQ(ui.Messages(),
              std::vector<std::string>{"Need at least two points in Target Trajectory"});
}

// Operation 1 builds a new trajectory that walks the source's targets.
TEST(TrajectoryOperations, ExtractLookAtPath) {
    SceneState scene;
    scene.Trajectories.push_back(
        MakeTrajectory("Cam", {Aimed(0, 0, 0, 0, 10, 0), Aimed(5, 0, 0, 10, 10, 0)}));
    scene.Trajectories[0].Points[0].DirZ = 30;
    ScriptedUi ui;
    // With no reply queued the name prompt is cancelled: nothing is added, yet true comes back.
    EXPECT_TRUE(DoTrajectoryOperation(scene, 1, 1, ui)); // cancelled, still refreshed
    EXPECT_EQ(scene.TrajectoryCount(), 1);
    ui.inputs = {"Look"};
    ASSERT_TRUE(DoTrajectoryOperation(scene, 1, 1, ui));
    const Trajectory& look = scene.Trajectories[1];
    EXPECT_EQ(look.Name, "Look");
    // The first new point stands at the first source target (0,10,0) and aims at the next one
    // (10,10,0), heading 90; the DirZ of 30 set on the source is not carried over.
    EXPECT_EQ(look.Points[0].PosY, 10);
    EXPECT_EQ(look.Points[0].TarX, 10);
    EXPECT_NEAR(look.Points[0].DirX, 90, 1e-6);
    EXPECT_EQ(look.Points[0].DirZ, 0);
    EXPECT_EQ(look.Points[1].PosX, 10);
    EXPECT_EQ(look.Points[1].DirX, look.Points[0].DirX);
    // The last point copies the previous direction and aims 100 further along x: 10 + 100 = 110.
    EXPECT_NEAR(look.Points[1].TarX, 110, 1e-6);
}

// Operations that set one value over the whole trajectory, read back on point 2 at (10,0,10),
// whose DirZ is first set to 7 so changes to it show.
TEST(TrajectoryOperations, WholeTrajectoryValueOperations) {
    struct Case {
        int op;
        std::vector<std::string> inputs;
        Answer answer;
        double TrajectoryPoint::*field;
        double expected; // for the point at (10, 0, 10)
    };
    // Operation 15 yields -14, matching the DirZ of 7 times the entered -2; operation 4 leaves
    // TarZ 10 after Yes but gives the entered 5 after No.
    const Case cases[] = {
        {3, {"12"}, Answer::Yes, &TrajectoryPoint::DirZ, 12},
        {4, {"5"}, Answer::Yes, &TrajectoryPoint::TarZ, 10},
        {4, {"5"}, Answer::No, &TrajectoryPoint::TarZ, 5},
        {5, {"2"}, Answer::No, &TrajectoryPoint::PosZ, 2},
        {9, {"0"}, Answer::Yes, &TrajectoryPoint::DirZ, 0},
        {14, {"2.5"}, Answer::Yes, &TrajectoryPoint::Zoom, 2.5},
        {15, {"-2"}, Answer::Yes, &TrajectoryPoint::DirZ, -14},
    };
    for (const Case& c : cases) {
        SceneState scene;
        scene.Trajectories.push_back(ThreePoints());
        scene.Trajectories[0].Points[1].DirZ = 7;
        ScriptedUi ui;
        // The case's inputs go on the reply queue; its one answer covers any yes/no question
        // asked.
        ui.inputs = {c.inputs.begin(), c.inputs.end()};
        ui.answers = {c.answer};
        EXPECT_TRUE(DoTrajectoryOperation(scene, 1, c.op, ui)) << c.op;
        EXPECT_NEAR(scene.Trajectories[0].Points[1].*c.field, c.expected, 1e-6) << c.op;
    }
}

// Runs every operation from 0 to 15 on an empty and on a one-point trajectory, with two-point "U"
// available as another target; the return value is ignored and only the finiteness of every stored
// number is checked.
TEST(TrajectoryOperations, EveryOperationCopesWithTinyTrajectories) {
    for (int points : {0, 1}) {
        for (int op = 0; op <= 15; ++op) {
            SceneState scene;
            scene.Trajectories.push_back(points ? MakeTrajectory("T", {At(3, 4, 5)})
                                                : MakeTrajectory("T", {}));
            scene.Trajectories.push_back(MakeTrajectory("U", {At(1, 1, 1), At(2, 2, 2)}));
            ScriptedUi ui;
            // Enough replies for any prompt: three counts or values and two Yes answers.
            ui.inputs = {"3", "3", "3"};
            ui.answers = {Answer::Yes, Answer::Yes};
            DoTrajectoryOperation(scene, 1, op, ui);
            for (const Trajectory& t : scene.Trajectories) {
                for (const TrajectoryPoint& p : t.Points) {
                    for (double v : {p.PosX, p.PosY, p.PosZ, p.TarX, p.TarY, p.TarZ, p.DirX, p.DirY,
                                     p.DirZ, p.Zoom, p.Speed}) {
                        EXPECT_TRUE(std::isfinite(v)) << "operation " << op << ", " << points;
                    }
                }
            }
        }
    }
}

// Trajectory 0 with operation 0 only shows the hint and returns true; the name list is indexed by
// operation number.
TEST(TrajectoryOperations, EntryZeroExplains) {
    SceneState scene;
    ScriptedUi ui;
    EXPECT_TRUE(DoTrajectoryOperation(scene, 0, 0, ui));
    EXPECT_EQ(ui.Messages(),
              std::vector<std::string>{
                  "Select an operation from the list to perform on this Trajectory"});
    EXPECT_EQ(TrajectoryOperationNames()[13], "13. Set Target to 'Look At' Another Trajectory");
}

// AddTrajectory returns the new 1-based number, or 0 when cancelled; DeleteTrajectory returns the
// number to show next, or 0 when there is none.
TEST(TrajectoryList, AddingAndDeletingTrajectories) {
    SceneState scene;
    DefaultsUi ui;
    // Without asking, the name is numbered from the new count.
    EXPECT_EQ(AddTrajectory(scene, false, ui), 1);
    EXPECT_EQ(scene.Trajectories[0].Name, "Blank Trajectory #1");
    // With asking and no reply queued the prompt is cancelled; the default it offered was the next
    // blank name.
    EXPECT_EQ(AddTrajectory(scene, true, ui), 0); // cancelled
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].text, "Enter a name for this new Trajectory:");
    EXPECT_EQ(ui.defaults, std::vector<std::string>{"Blank Trajectory #2"});
    ui.inputs = {"Second", "Third"};
    EXPECT_EQ(AddTrajectory(scene, true, ui), 2);
    EXPECT_EQ(AddTrajectory(scene, true, ui), 3);

    EXPECT_EQ(DeleteTrajectory(scene, 2), 2); // "Third" moved into its place
    EXPECT_EQ(scene.Trajectories[1].Name, "Third");
    EXPECT_EQ(DeleteTrajectory(scene, 2), 1); // the last went: show the new last
    EXPECT_EQ(DeleteTrajectory(scene, 5), 0);
    scene.Trajectories[0].Name = "Only";
    // Deleting the only trajectory leaves one fresh blank trajectory in its place.
    EXPECT_EQ(DeleteTrajectory(scene, 1), 1);
    ASSERT_EQ(scene.TrajectoryCount(), 1);
    EXPECT_EQ(scene.Trajectories[0].Name, "Blank Trajectory #1");

    ui.inputs = {"Renamed"};
    // The name is matched without regard to case.
    EXPECT_TRUE(RenameTrajectory(scene, "BLANK trajectory #1", ui));
    EXPECT_EQ(scene.Trajectories[0].Name, "Renamed");
    EXPECT_FALSE(RenameTrajectory(scene, "Nothing", ui));
}

TEST(TrajectoryList, AddingAndDeletingPoints) {
    Trajectory t = MakeTrajectory("P", {At(1, 0, 0), At(2, 0, 0), At(3, 0, 0)});
    // Adding after point 2 inserts a copy of it as point 3 and returns 3.
    EXPECT_EQ(AddPoint(t, 2), 3);
    ASSERT_EQ(t.PointCount(), 4);
    EXPECT_EQ(t.Points[1], t.Points[2]);
    EXPECT_EQ(t.Points[3].PosX, 3);

    Trajectory empty = MakeTrajectory("E", {});
    // On an empty trajectory, position 0 gives a default point numbered 1.
    EXPECT_EQ(AddPoint(empty, 0), 1);
    EXPECT_EQ(empty.Points.at(0), TrajectoryPoint{});

    EXPECT_EQ(DeletePoint(t, 2), 2); // the follower takes its number
    EXPECT_EQ(DeletePoint(t, 3), 2); // the last went: the new last
    EXPECT_EQ(DeletePoint(t, 9), std::nullopt);
    // Deleting the sole point returns 0; a second delete on the now-empty trajectory is out of
    // range.
    EXPECT_EQ(DeletePoint(empty, 1), 0);
    EXPECT_EQ(DeletePoint(empty, 1), std::nullopt);
}

// SetSubItem pads the number to five digits and shows position, target, direction, zoom and speed
// groups, each value with at least one decimal.
TEST(TrajectoryText, PointLineAndFieldText) {
    TrajectoryPoint p = Aimed(10, 20, 30.25, 40, 50, 60);
    p.DirX = 45;
    p.DirY = -10.5;
    p.Zoom = 1.414;
    p.Speed = 1;
    EXPECT_EQ(SetSubItem(1, p),
              "00001  <10.0  20.0  30.25>  <40.0  50.0  60.0>  <45.0  -10.5  0.0>  <1.4>  <1.0>");
    const struct {
        double value;
        const char* text;
    } fields[] = {{0.5, ".5"},
                  {static_cast<double>(0.1f), ".1"},
                  {static_cast<double>(1.414f), "1.414"},
                  {-0.25, "-.25"},
                  {0, "0"},
                  {1.234e-05, "1.234E-05"},
                  {-3e+20, "-3E+20"}};
    // PointFieldText drops the leading zero, prints a float value by its short single text (0.1f
    // as ".1") and switches to E notation with a signed two-digit exponent.
    for (const auto& field : fields) {
        EXPECT_EQ(PointFieldText(field.value), field.text) << field.value;
    }
    // A long computed heading shows short and still reads back as the same single.
    const double heading = 67.3801350483348;
    const std::string shown = PointFieldText(heading);
    // At most nine characters, yet LeadingSingle parses it back to the same float.
    EXPECT_LE(shown.size(), 9u) << shown;
    EXPECT_EQ(LeadingSingle(shown), static_cast<float>(heading)) << shown;
}

} // namespace
} // namespace arbolith
