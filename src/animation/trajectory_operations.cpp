/*
 * Lists the trajectory operations offered to the user and carries them out on the current
 * trajectory, asking for numbers and choices through Ui. The position of a name in the list is the
 * operation number DoTrajectoryOperation switches on, with 0 as the placeholder prompt. The simple
 * per-point edits live here; extracting, interpolating, spacing and look-at operations come from
 * operation_steps. The per-point edits return false when a prompt gives no value or the trajectory
 * has too few points.
 */
#include "animation/trajectory_operations.h"

#include "animation/operation_steps.h"
#include "animation/trajectory_geometry.h"
#include "animation/trajectory_measure.h"
#include "core/number_text.h"
#include "terrain/elevation.h"

namespace arbolith {

using namespace operation_steps;

const std::array<std::string_view, 16>& TrajectoryOperationNames() {
    // The order must match the case numbers in DoTrajectoryOperation; moving an entry means
    // changing both.
    static const std::array<std::string_view, 16> names = {
        "< Select Operation to Perform... >",
        "1. Extract Look-At Path",
        "2. Reset All Pitch Values",
        "3. Reset All Bank Values",
        "4. Increase All Heights",
        "5. Set All Heights relative to Terrain",
        "6. Set All Targets to the succesive Points",
        "7. Interpolate Trajectory (Linear)",
        "8. Interpolate Trajectory (Smooth)",
        "9. Calculate  Bank angles from Curve radii",
        "10. Set All Targets to the Previous Points",
        "11. Space Points equally along length of path",
        "12. Space Points according to Speed Settings",
        "13. Set Target to 'Look At' Another Trajectory",
        "14. Reset all Zoom values",
        "15. Multiply Bank angles by a factor",
    };
    return names;
}

namespace {

const char* const kNeedTwoPoints = "Need at least two points in the Trajectory";

bool ResetPitch(Trajectory& trajectory, Ui& ui) {
    const auto value = AskNumber(ui, "Enter global pitch value for this Trajectory:", "0");
    // When AskNumber gives no value, nothing is changed.
    if (!value) return false;
    for (TrajectoryPoint& point : trajectory.Points) {
        point.DirY = *value;
        // Pitch is written before ReTarget so the new value goes into it.
        ReTarget(point);
    }
    return true;
}

bool ResetBank(Trajectory& trajectory, Ui& ui) {
    const auto value = AskNumber(ui, "Enter global bank value for this Trajectory:", "0");
    if (!value) return false;
    for (TrajectoryPoint& point : trajectory.Points) point.DirZ = *value;
    return true;
}

bool IncreaseHeights(Trajectory& trajectory, Ui& ui) {
    const auto value = AskNumber(ui, "Enter value to offset the Trajectory elevation:", "0");
    if (!value) return false;
    const bool keepPitch = ui.Ask("Maintain Pitch? (ie: Offset Target Elevation as well)",
                                  Buttons::YesNo, MessageIcon::Question) == Answer::Yes;
    // Adding the same offset to target and position keeps the vector between them, so heading and
    // pitch stay as they were. Otherwise the target stays put and ReAim is called.
    for (TrajectoryPoint& point : trajectory.Points) {
        point.PosZ += *value;
        if (keepPitch) {
            point.TarZ += *value;
        } else {
            ReAim(point);
        }
    }
    return true;
}

bool HeightsAboveTerrain(const SceneState& scene, Trajectory& trajectory, Ui& ui) {
    const auto value = AskNumber(ui, "Enter value to offset Trajectory above Terrain:", "1");
    if (!value) return false;
    const bool keepPitch =
        ui.Ask("Maintain Pitch?", Buttons::YesNo, MessageIcon::Question) == Answer::Yes;
    for (TrajectoryPoint& point : trajectory.Points) {
        // Each point's ground height comes from its own X and Y. The new height is the ground plus
        // the value, 1 by default.
        const float ground = CalcElevation(scene, static_cast<float>(point.PosX),
                                           static_cast<float>(point.PosY), false);
        point.PosZ = ground + *value;
        if (keepPitch) {
            // Points are raised by different amounts, so the target is not shifted by one offset
            // here; ReTarget is called instead.
            ReTarget(point);
        } else {
            ReAim(point);
        }
    }
    return true;
}

void CopyDirection(TrajectoryPoint& to, const TrajectoryPoint& from) {
    to.DirX = from.DirX;
    to.DirY = from.DirY;
    to.DirZ = from.DirZ;
}

bool TargetsToNextPoints(Trajectory& trajectory, Ui& ui) {
    auto& points = trajectory.Points;
    if (points.size() < 2) {
        Warn(ui, kNeedTwoPoints);
        return false;
    }
    // Every point but the last aims at its successor's position.
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        points[k].TarX = points[k + 1].PosX;
        points[k].TarY = points[k + 1].PosY;
        points[k].TarZ = points[k + 1].PosZ;
        ReAim(points[k]);
    }
    // The last point has no successor, so it takes the direction of the one before it.
    CopyDirection(points.back(), points[points.size() - 2]);
    ReTarget(points.back());
    return true;
}

bool TargetsToPreviousPoints(Trajectory& trajectory, Ui& ui) {
    auto& points = trajectory.Points;
    if (points.size() < 2) {
        Warn(ui, kNeedTwoPoints);
        return false;
    }
    // k is unsigned, but the loop ends once --k turns 1 into 0, so it never wraps. At least two
    // points are guaranteed above.
    for (std::size_t k = points.size() - 1; k >= 1; --k) {
        points[k].TarX = points[k - 1].PosX;
        points[k].TarY = points[k - 1].PosY;
        points[k].TarZ = points[k - 1].PosZ;
        ReAim(points[k]);
    }
    // The first point has no predecessor, so it takes the second point's direction.
    CopyDirection(points[0], points[1]);
    ReTarget(points[0]);
    return true;
}

bool BankFromCurves(SceneState& scene, std::int32_t current, Ui& ui) {
    const auto value = AskNumber(ui, "Enter Corner Sensitivity (0 - 100):", "50");
    if (!value) return false;
    Trajectory& trajectory = Element(scene.Trajectories, current);
    // Banks depend on positions only, so they can be written while walking the points.
    for (std::int32_t k = 1; k <= trajectory.PointCount(); ++k) {
        // The 0 to 100 answer is scaled to a factor, so 50 becomes 0.5.
        Element(trajectory.Points, k).DirZ =
            CalcBankAngle(scene, current, k, static_cast<double>(*value) / 100);
    }
    return true;
}

bool ResetZoom(Trajectory& trajectory, Ui& ui) {
    // The default matches the zoom the script importer starts with.
    const auto value = AskNumber(ui, "Enter global Zoom value for this Trajectory:", "1.414");
    if (!value) return false;
    for (TrajectoryPoint& point : trajectory.Points) point.Zoom = *value;
    return true;
}

bool MultiplyBank(Trajectory& trajectory, Ui& ui) {
    const auto value = AskNumber(ui, "Enter Bank Multiplication Factor:", "2");
    if (!value) return false;
    // The product is not brought back into range; 120 times 2 stays 240.
    for (TrajectoryPoint& point : trajectory.Points) point.DirZ *= *value;
    return true;
}

} // namespace

bool DoTrajectoryOperation(SceneState& scene, std::int32_t current, int operation, Ui& ui) {
    // Entry 0 is the prompt line. It only shows a message and returns true without checking
    // current.
    if (operation == 0) {
        ui.Message("Select an operation from the list to perform on this Trajectory",
                   MessageIcon::Information);
        return true;
    }
    // Checked before Element, so a missing trajectory returns false before any operation runs.
    if (current <= 0 || current > scene.TrajectoryCount()) return false;
    Trajectory& trajectory = Element(scene.Trajectories, current);
    switch (operation) {
    case 1:
        ExtractLookAtPath(scene, current, ui);
        return true; // the list is refreshed even when the name was not given
    case 2:
        return ResetPitch(trajectory, ui);
    case 3:
        return ResetBank(trajectory, ui);
    case 4:
        return IncreaseHeights(trajectory, ui);
    case 5:
        return HeightsAboveTerrain(scene, trajectory, ui);
    case 6:
        return TargetsToNextPoints(trajectory, ui);
    case 7:
        return InterpolateTrajectory(scene, current, false, ui);
    case 8:
        return InterpolateTrajectory(scene, current, true, ui);
    case 9:
        return BankFromCurves(scene, current, ui);
    case 10:
        return TargetsToPreviousPoints(trajectory, ui);
    case 11:
        return SpaceEquallyAlongLength(scene, current, ui);
    case 12:
        return SpaceBySpeed(scene, current, ui);
    case 13:
        return LookAtAnotherTrajectory(scene, current, ui);
    case 14:
        return ResetZoom(trajectory, ui);
    case 15:
        return MultiplyBank(trajectory, ui);
    default:
        // Numbers beyond the listed operations do nothing.
        return false;
    }
}

} // namespace arbolith
