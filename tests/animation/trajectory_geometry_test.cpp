/*
 * Tests placing points along a trajectory and measuring its length, travel time and bank. Point
 * lookups take a fraction of the path, either on a Trajectory pointer or on a 1-based trajectory
 * index into SceneState. The fraction is spread over the point list, so in a path of n points,
 * point k sits at (k − 1)/(n − 1). Linear and spline interpolation, angle normalising, and the
 * conversion between heading and target are checked value by value.
 */
#include "animation/trajectory_geometry.h"
#include "animation/trajectory_measure.h"
#include "trajectory_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace arbolith {
namespace {

using testing::Aimed;
using testing::At;
using testing::MakeTrajectory;

// Five points whose stored heading and pitch disagree with their targets, so that a recomputed
// direction can be told from a copied one.
Trajectory FivePoints() {
    Trajectory t = MakeTrajectory("Five", {Aimed(0, 0, 0, 0, 10, 0), Aimed(10, 0, 5, 20, 0, 5),
                                           Aimed(20, 10, 5, 20, 20, 15),
                                           Aimed(30, 10, 0, 40, 10, 0), Aimed(40, 0, 0, 50, 0, 0)});
    for (std::size_t i = 0; i < t.Points.size(); ++i) {
        TrajectoryPoint& p = t.Points[i];
        p.DirX = 123;
        p.DirY = 45;
        // Bank, zoom and speed differ per point, so a copied value shows which point it came from.
        p.DirZ = 10.0 * static_cast<double>(i);
        p.Zoom = 1.0 + static_cast<double>(i);
        p.Speed = 2.0 + static_cast<double>(i);
        p.VelX = 7;
    }
    return t;
}

TEST(TrajectoryGeometry, PointAtAWholePlaceIsThatPointWithRecomputedDirection) {
    const Trajectory t = FivePoints();
    for (bool smooth : {false, true}) {
        // With five points, 0.25 × 4 = 1 lands exactly on the second point, for both the linear
        // and the smooth lookup.
        const TrajectoryPoint p =
            smooth ? GetSmoothPointAlongPath(&t, 0.25) : GetPointAlongPath(&t, 0.25);
        const TrajectoryPoint& two = t.Points[1];
        EXPECT_EQ(p.PosX, two.PosX);
        EXPECT_EQ(p.PosY, two.PosY);
        EXPECT_EQ(p.PosZ, two.PosZ);
        EXPECT_EQ(p.TarX, two.TarX);
        EXPECT_EQ(p.TarZ, two.TarZ);
        EXPECT_EQ(p.DirZ, two.DirZ);
        EXPECT_EQ(p.Zoom, two.Zoom);
        EXPECT_EQ(p.Speed, two.Speed);
        // The second point at (10, 0, 5) targets (20, 0, 5), straight along +X. The recomputed
        // heading is therefore 90 and the pitch 0, not the stored 123 and 45, and velocity comes
        // back as 0.
        EXPECT_NEAR(p.DirX, 90, 1e-6) << "heading follows the target along +X";
        EXPECT_NEAR(p.DirY, 0, 1e-6);
        EXPECT_EQ(p.VelX, 0);
    }
}

TEST(TrajectoryGeometry, FractionsOutsideThePathCopyTheEndPoints) {
    const Trajectory t = FivePoints();
    // A fraction below 0 gives the first point and one above 1 gives the last, unchanged in every
    // field. NaN also gives the first point, as does an exact 0 on the smooth lookup.
    EXPECT_EQ(GetPointAlongPath(&t, -0.5), t.Points.front());
    EXPECT_EQ(GetPointAlongPath(&t, 1.5), t.Points.back());
    EXPECT_EQ(GetSmoothPointAlongPath(&t, 0), t.Points.front());
    EXPECT_EQ(GetPointAlongPath(&t, std::numeric_limits<double>::quiet_NaN()), t.Points.front());
    const Trajectory single = MakeTrajectory("One", {Aimed(1, 2, 3, 4, 5, 6)});
    // A single-point trajectory returns that point whatever the fraction.
    EXPECT_EQ(GetSmoothPointAlongPath(&single, 0.6), single.Points.front());
}

TEST(TrajectoryGeometry, NoTrajectoryOrNoPointsGivesAZeroPoint) {
    SceneState scene;
    scene.Trajectories.push_back(MakeTrajectory("Empty", {}));
    // Indexes 0, 2 and −1 name no trajectory, and index 1 has no points. Points come back zeroed,
    // the length is 0, and both fraction searches report 1.
    for (std::int32_t t : {0, 1, 2, -1}) {
        EXPECT_EQ(GetPointAlongPath(scene, t, 0.5), TrajectoryPoint{}) << t;
        EXPECT_EQ(GetSmoothPointAlongPath(scene, t, 0.5), TrajectoryPoint{}) << t;
        EXPECT_EQ(GetLengthOfPath(scene, t), 0) << t;
        EXPECT_EQ(FindDistanceAlongPath(scene, t, 3), 1) << t;
        EXPECT_EQ(FindTimeAlongPath(scene, t, 3), 1) << t;
    }
}

TEST(TrajectoryGeometry, InterpolationValues) {
    struct Case {
        double a, b, u;
        bool asAngle;
        float expected;
    };
    // Taken as an angle, 20 to 10 is an ordinary 15. Taken as plain numbers, 350 to 10 meets at
    // its midpoint, 180.
    const Case cases[] = {
        {0, 10, 0.25, false, 2.5f}, {0, 0.1, 1, false, 0.1f}, // rounded to single precision
        {350, 10, 0.5, true, 360}, // shorter way across 0, not brought back into range
        {10, 350, 0.5, true, 360},  {350, 10, 0.5, false, 180}, {20, 10, 0.5, true, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InterpolateValue(c.a, c.b, c.u, c.asAngle), c.expected)
            << c.a << " " << c.b << " " << c.u;
    }
    // The spline over 350, 350, 10, 10 comes out at 0, inside the range, while the linear angle
    // midpoint above is 360.
    EXPECT_EQ(SplineValue(350, 350, 10, 10, 0.5, true), 0);
    // Between the equal pairs 0, 0 and 10, 10, the midpoint is 5.
    EXPECT_EQ(SplineValue(0, 0, 10, 10, 0.5, false), 5);
    EXPECT_FLOAT_EQ(SplineValue(0, 10, 20, 30, 0.25, false), 12.5f); // a straight run stays linear
}

TEST(TrajectoryGeometry, BankAcrossNorthIsLinearThe360AndSmooth0) {
    TrajectoryPoint a = At(0, 0, 0);
    TrajectoryPoint b = At(10, 0, 0);
    a.DirZ = 350;
    b.DirZ = 10;
    const Trajectory t = MakeTrajectory("Roll", {a, b});
    // The linear lookup of a bank going from 350 to 10 gives 360, and the smooth one gives 0,
    // matching InterpolateValue and SplineValue.
    EXPECT_EQ(GetPointAlongPath(&t, 0.5).DirZ, 360);
    EXPECT_EQ(GetSmoothPointAlongPath(&t, 0.5).DirZ, 0);
}

TEST(TrajectoryGeometry, NormaliseAngle) {
    const std::pair<double, double> cases[] = {{-10, 350},
                                               {720, 0},
                                               {359.5, 359.5},
                                               {-720, 0},
                                               {365, 5},
                                               {std::numeric_limits<double>::infinity(), 0},
                                               {std::numeric_limits<double>::quiet_NaN(), 0}};
    // Results fall from 0 up to but not including 360. −10 becomes 350, 720 and −720 become 0, and
    // infinity or NaN give 0.
    for (auto [in, out] : cases) EXPECT_DOUBLE_EQ(NormaliseAngle(in), out) << in;
    const double huge = NormaliseAngle(1e300);
    // Even 1e300 comes back in range.
    EXPECT_TRUE(huge >= 0 && huge < 360);
}

TEST(TrajectoryMeasure, LengthAndDistanceFractions) {
    SceneState scene;
    scene.Trajectories.push_back(MakeTrajectory("Two", {At(0, 0, 0), At(30, 40, 0)}));
    // A zero-length first segment is passed over by the strict test.
    scene.Trajectories.push_back(MakeTrajectory("Dup", {At(0, 0, 0), At(0, 0, 0), At(30, 40, 0)}));
    // A 30-40-50 triangle makes the path 50 long. Distance 25 is fraction 0.5, and anything at or
    // past 50 is 1.
    EXPECT_EQ(GetLengthOfPath(scene, 1), 50);
    EXPECT_EQ(FindDistanceAlongPath(scene, 1, 25), 0.5f);
    EXPECT_EQ(FindDistanceAlongPath(scene, 1, 50), 1);
    EXPECT_EQ(FindDistanceAlongPath(scene, 1, 80), 1);
    EXPECT_EQ(FindDistanceAlongPath(scene, 1, 0), 0);
    EXPECT_EQ(GetLengthOfPath(scene, 2), 50);
    // With three points, each segment is half of the fraction. Distance 0 is reached at the end of
    // the zero-length segment, 0.5, and 25 lies halfway along the second segment, 0.75.
    EXPECT_EQ(FindDistanceAlongPath(scene, 2, 0), 0.5f);
    EXPECT_EQ(FindDistanceAlongPath(scene, 2, 25), 0.75f);
}

TEST(TrajectoryMeasure, TravelTimes) {
    SceneState scene;
    Trajectory even =
        MakeTrajectory("Even", {At(0, 0, 0), At(3, 4, 0), At(3, 4, 12), At(0, 0, 12)});
    for (auto& p : even.Points) p.Speed = 2.5;
    scene.Trajectories.push_back(even);
    for (float tau : {0.0f, 1.0f, 3.3f, 6.0f, 9.9f, 20.0f}) {
        // At an even speed of 2.5, time tau covers 2.5 × tau of distance, so the time fraction
        // must equal the distance fraction there. The segments total 5 + 12 + 5 = 22, so tau 20 is
        // past the end.
        EXPECT_FLOAT_EQ(FindTimeAlongPath(scene, 1, tau),
                        FindDistanceAlongPath(scene, 1, tau * 2.5f))
            << tau;
    }

    Trajectory accelerating = MakeTrajectory("Acc", {At(0, 0, 0), At(10, 0, 0)});
    accelerating.Points[0].Speed = 0;
    accelerating.Points[1].Speed = 2;
    scene.Trajectories.push_back(accelerating);
    // Speed rising evenly from 0 to 2 over 10 units averages 1, taking 10 time units. At time 5
    // the speed is 1 and the distance 0.5 × 0.2 × 25 = 2.5, a quarter of the way.
    EXPECT_EQ(GetTimeOfPath(scene, 2), 10);
    EXPECT_EQ(FindTimeAlongPath(scene, 2, 5), 0.25f);

    // Two successive zero speeds leave the segment time undefined: both give 1, never a NaN.
    scene.Trajectories[1].Points[1].Speed = 0;
    EXPECT_EQ(GetTimeOfPath(scene, 2), 1);
    EXPECT_EQ(FindTimeAlongPath(scene, 2, 0.5f), 1);
    // FirstZeroSpeedPair reports 2 for this path and 0 for the first path, whose speeds are all
    // 2.5.
    EXPECT_EQ(FirstZeroSpeedPair(scene, 2), 2);
    EXPECT_EQ(FirstZeroSpeedPair(scene, 1), 0);
}

TEST(TrajectoryMeasure, BankAngles) {
    SceneState scene;
    auto add = [&](std::initializer_list<TrajectoryPoint> points) {
        scene.Trajectories.push_back(MakeTrajectory("t", points));
        return scene.TrajectoryCount();
    };
    const auto straight = add({At(0, 0, 0), At(0, 10, 5), At(0, 20, 0)});
    const auto right = add({At(0, 0, 0), At(0, 10, 0), At(10, 10, 0)});
    const auto left = add({At(0, 0, 0), At(0, 10, 0), At(-10, 10, 0)});
    const auto gentleRight = add({At(0, 0, 0), At(0, 10, 0), At(10, 20, 0)});
    const auto gentleLeft = add({At(0, 0, 0), At(0, 10, 0), At(-10, 20, 0)});
    const auto duplicate = add({At(0, 0, 0), At(0, 10, 0), At(0, 10, 3), At(10, 10, 0)});

    // The bank is 0 at the first and last points, which lack a neighbour on one side. It is also 0
    // on a path straight in plan even though it climbs, and with a factor of 0.
    EXPECT_EQ(CalcBankAngle(scene, right, 1, 1), 0);
    EXPECT_EQ(CalcBankAngle(scene, right, 3, 1), 0);
    EXPECT_EQ(CalcBankAngle(scene, straight, 2, 1), 0);
    EXPECT_EQ(CalcBankAngle(scene, right, 2, 0), 0);
    // A right-angle turn with factor 0.5 gives 90 to either side, so the sign shows only on the
    // gentler turns below.
    EXPECT_NEAR(CalcBankAngle(scene, right, 2, 0.5), 90, 0.001);
    EXPECT_NEAR(CalcBankAngle(scene, left, 2, 0.5), 90, 0.001);
    // tan 45 = 1 divided by the mean segment length (10 + 14.14) / 2.
    const double expected = std::atan(1.0 / ((10 + std::sqrt(200.0)) / 2)) * 57.29577951;
    EXPECT_NEAR(CalcBankAngle(scene, gentleRight, 2, 1), expected, 1e-6);
    EXPECT_NEAR(CalcBankAngle(scene, gentleLeft, 2, 1), -expected, 1e-6);
    // A repeated position next to the turn gives 0 at both of its points.
    EXPECT_EQ(CalcBankAngle(scene, duplicate, 2, 1), 0);
    EXPECT_EQ(CalcBankAngle(scene, duplicate, 3, 1), 0);
}

TEST(TrajectoryGeometry, FindTrajectoryIgnoresCaseAndTakesTheFirst) {
    SceneState scene;
    for (const char* name : {"Other", "Path A", "path a", ""}) {
        scene.Trajectories.push_back(MakeTrajectory(name, {}));
    }
    // Matches ignore case, take the first of equal names and give a 1-based index. "Path" is not a
    // whole-name match and gives 0, while an empty name finds the empty-named fourth trajectory.
    EXPECT_EQ(FindTrajectory(scene, "PATH a"), 2);
    EXPECT_EQ(FindTrajectory(scene, ""), 4);
    EXPECT_EQ(FindTrajectory(scene, "Path"), 0);
}

TEST(TrajectoryGeometry, HeadingAndTargetFollowEachOther) {
    TrajectoryPoint p = Aimed(10, 10, 0, 10, 0, 10);
    p.DirZ = 33;
    CalcHeading(p);
    // From (10, 10, 0) the target lies 10 back along Y and 10 up, giving heading 180 and pitch 45.
    // The bank is left untouched.
    EXPECT_NEAR(p.DirX, 180, 1e-6);
    EXPECT_NEAR(p.DirY, 45, 1e-6);
    EXPECT_EQ(p.DirZ, 33);
    p.DirX = 90;
    p.DirY = 0;
    CalcTarget(p);
    // Heading 90 and pitch 0 put the target 100 along +X, at (110, 10, 0).
    EXPECT_NEAR(p.TarX, 110, 1e-6);
    EXPECT_NEAR(p.TarY, 10, 1e-6);
    EXPECT_NEAR(p.TarZ, 0, 1e-6);
}

} // namespace
} // namespace arbolith
