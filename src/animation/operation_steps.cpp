/*
 * Builds a new trajectory from trajectory current (1-based) and the user's answers. Each operation
 * checks the point count and builds a point list from GetPointAlongPath or GetSmoothPointAlongPath
 * at fractions 0 to 1. Heading or target is then recomputed with ReAim or ReTarget. The result
 * goes to NamingStep, which appends it under the entered name or overwrites the current trajectory
 * when the box is cancelled. ExtractLookAtPath instead appends directly, and returns false if the
 * name is cancelled.
 */
#include "animation/operation_steps.h"

#include "animation/trajectory_geometry.h"
#include "animation/trajectory_measure.h"
#include "animation/trajectory_operations.h"
#include "core/number_text.h"

#include <cmath>
#include <string>

namespace arbolith::operation_steps {

std::optional<float> AskNumber(Ui& ui, const std::string& prompt, const std::string& defaultText) {
    const std::string answer = ui.Input(prompt, "Arbolith", defaultText);
    // An answer left empty is treated the same as Cancel.
    if (answer.empty()) return std::nullopt;
    return LeadingSingle(answer);
}

void Warn(Ui& ui, const std::string& text) { ui.Message(text, MessageIcon::Exclamation); }

void ReAim(TrajectoryPoint& point) { CalcHeading(point); }
void ReTarget(TrajectoryPoint& point) { CalcTarget(point); }

void NamingStep(SceneState& scene, std::int32_t current, Trajectory built, Ui& ui) {
    // This reference is used only in the Cancel branch, before the push_back below, which may
    // reallocate scene.Trajectories.
    Trajectory& existing = Element(scene.Trajectories, current);
    const std::string name =
        ui.Input("Enter name for new Trajectory:\r(Click Cancel to overwrite existing)", "Arbolith",
                 existing.Name + ": Linearly Interpolated");
    if (name.empty()) {
        existing = std::move(built);
        return;
    }
    built.Name = name;
    scene.Trajectories.push_back(std::move(built));
}

namespace {

const char* const kNeedTwoPoints = "Need at least two points in the Trajectory";

void SetTarget(TrajectoryPoint& point, double x, double y, double z) {
    point.TarX = x;
    point.TarY = y;
    point.TarZ = z;
}

// Fraction (k - 1) / (n - 1) of point k of n, in single precision.
float PointFraction(std::int32_t k, std::int32_t n) {
    // For example, k 3 of n 5 gives 0.5. Callers ensure n is at least 2, so the divisor is never
    // 0.
    return static_cast<float>(static_cast<double>(k - 1) / (n - 1));
}

} // namespace

bool ExtractLookAtPath(SceneState& scene, std::int32_t current, Ui& ui) {
    const Trajectory& source = Element(scene.Trajectories, current);
    const std::string name = ui.Input(
        "Arbolith will extract this Trajectory's Target information and create a new Trajectory "
        "for use as an Objects Flight Path.\rEnter the name for the new Trajectory:",
        "Arbolith", source.Name + ": Target Path");
    if (name.empty()) return false;
    // The copy carries over each point's other fields and the trajectory's own settings. Only the
    // positions and aiming change below.
    Trajectory extracted = source;
    extracted.Name = name;
    auto& points = extracted.Points;
    const std::size_t n = points.size();
    for (std::size_t k = 0; k < n; ++k) {
        const TrajectoryPoint& from = source.Points[k];
        TrajectoryPoint& to = points[k];
        to.PosX = from.TarX;
        to.PosY = from.TarY;
        to.PosZ = from.TarZ;
        // Each extracted point aims at the next point's target, so the new path looks along its
        // own course.
        if (k + 1 < n) {
            const TrajectoryPoint& next = source.Points[k + 1];
            SetTarget(to, next.TarX, next.TarY, next.TarZ);
            to.DirZ = 0;
            ReAim(to);
        } else {
            // The last point has no next target. It takes the direction of the previous extracted
            // point, already computed in points, and derives its target from that. A lone point
            // uses a default-constructed point.
            const TrajectoryPoint before = k > 0 ? points[k - 1] : TrajectoryPoint{};
            to.DirX = before.DirX;
            to.DirY = before.DirY;
            to.DirZ = before.DirZ;
            ReTarget(to);
        }
    }
    scene.Trajectories.push_back(std::move(extracted));
    return true;
}

bool InterpolateTrajectory(SceneState& scene, std::int32_t current, bool smooth, Ui& ui) {
    const Trajectory& source = Element(scene.Trajectories, current);
    const std::int32_t n = source.PointCount();
    if (n <= 1) {
        Warn(ui, "Need at least two points in the Trajectory...");
        return false;
    }
    const auto answer =
        AskNumber(ui, "Enter number of points in new Trajectory:", std::to_string(2 * n));
    if (!answer) return false;
    // Rounding follows the current mode, which by default sends 2.5 to 2. An answer of 0 ends the
    // operation without a warning.
    const double rounded = std::nearbyint(static_cast<double>(*answer));
    if (rounded == 0) return false;
    // One point leaves the spacing undefined and a huge count would exhaust memory.
    if (rounded < 2 || rounded > kMaxInterpolatedPoints) {
        Warn(ui, "The new Trajectory needs between 2 and " +
                     std::to_string(kMaxInterpolatedPoints) + " points");
        return false;
    }
    const auto m = static_cast<std::int32_t>(rounded);
    Trajectory built;
    built.Name = smooth ? source.Name : source.Name + ": Linearly Interpolated";
    // The linear result clears Interpolate. The smooth one keeps the source's setting and name.
    built.Interpolate = smooth ? source.Interpolate : std::int16_t{0};
    built.Points.reserve(static_cast<std::size_t>(m));
    for (std::int32_t j = 1; j <= m; ++j) {
        // m is at least 2, so j = 1 gives 0 and j = m gives exactly 1.
        const double f = static_cast<double>(j - 1) / (m - 1);
        built.Points.push_back(smooth ? GetSmoothPointAlongPath(&source, f)
                                      : GetPointAlongPath(&source, f));
    }
    // source and the reference behind it are not used after this call, since NamingStep may
    // reallocate scene.Trajectories.
    NamingStep(scene, current, std::move(built), ui);
    return true;
}

bool SpaceEquallyAlongLength(SceneState& scene, std::int32_t current, Ui& ui) {
    const Trajectory& source = Element(scene.Trajectories, current);
    const std::int32_t n = source.PointCount();
    if (n < 2) {
        Warn(ui, kNeedTwoPoints);
        return false;
    }
    const float length = GetLengthOfPath(scene, current);
    Trajectory built = source;
    for (std::int32_t k = 1; k <= n; ++k) {
        // For example, a length of 90 over 3 points gives distances 0, 45 and 90.
        const float distance = length * PointFraction(k, n);
        Element(built.Points, k) =
            GetSmoothPointAlongPath(&source, FindDistanceAlongPath(scene, current, distance));
    }
    NamingStep(scene, current, std::move(built), ui);
    return true;
}

bool SpaceBySpeed(SceneState& scene, std::int32_t current, Ui& ui) {
    const Trajectory& source = Element(scene.Trajectories, current);
    const std::int32_t n = source.PointCount();
    if (n < 2) {
        Warn(ui, kNeedTwoPoints);
        return false;
    }
    // k is the later point of the first zero-speed pair, so the message names points k - 1 and k.
    if (const std::int32_t k = FirstZeroSpeedPair(scene, current); k != 0) {
        Warn(ui, "You have two successive points with zero speed (Points " + std::to_string(k - 1) +
                     " and " + std::to_string(k) + ").");
        return false;
    }
    const float total = GetTimeOfPath(scene, current);
    Trajectory built = source;
    for (std::int32_t k = 1; k <= n; ++k) {
        // Each point gets an equal share of the total time, spaced the same way as the
        // length-based version above.
        const float time = total * PointFraction(k, n);
        Element(built.Points, k) =
            GetSmoothPointAlongPath(&source, FindTimeAlongPath(scene, current, time));
    }
    NamingStep(scene, current, std::move(built), ui);
    return true;
}

bool LookAtAnotherTrajectory(SceneState& scene, std::int32_t current, Ui& ui) {
    const std::int32_t n = Element(scene.Trajectories, current).PointCount();
    if (n <= 1) {
        Warn(ui, "Need at least two points in this Trajectory");
        return false;
    }
    std::int32_t chosen = 0;
    bool askedAny = false;
    // The question moves on after No and stops at the first Yes. The current trajectory is never
    // offered.
    for (std::int32_t i = 1; i <= scene.TrajectoryCount() && chosen == 0; ++i) {
        if (i == current) continue;
        askedAny = true;
        const Answer answer = ui.Ask("Force this Trajectory to 'Look At' trajectory: " +
                                         Element(scene.Trajectories, i).Name + "?",
                                     Buttons::YesNoCancel, MessageIcon::None);
        if (answer == Answer::Cancel) return false;
        if (answer == Answer::Yes) chosen = i;
    }
    // Answering No to every question ends the operation without a warning.
    if (askedAny && chosen == 0) return false;
    // chosen is still 0 only when no other trajectory exists to be asked about.
    if (chosen == 0 || Element(scene.Trajectories, chosen).PointCount() <= 1) {
        Warn(ui, "Need at least two points in Target Trajectory");
        return false;
    }
    const Trajectory& target = Element(scene.Trajectories, chosen);
    Trajectory built = Element(scene.Trajectories, current);
    for (std::int32_t k = 1; k <= n; ++k) {
        // Points are matched by index fraction, not by distance. Point k looks at the target
        // path's position at (k - 1) / (n - 1).
        const TrajectoryPoint aim =
            GetPointAlongPath(&target, static_cast<double>(k - 1) / (n - 1));
        TrajectoryPoint& point = Element(built.Points, k);
        SetTarget(point, aim.PosX, aim.PosY, aim.PosZ);
        ReAim(point);
    }
    NamingStep(scene, current, std::move(built), ui);
    return true;
}

} // namespace arbolith::operation_steps
