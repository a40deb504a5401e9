/*
 * Edits the scene's trajectory list and a trajectory's point list by 1-based number. Each function
 * returns which entry the window should show next. Names are asked through Ui input boxes.
 */
#include "animation/trajectory_list.h"

#include "animation/trajectory_geometry.h"

#include <string>

namespace arbolith {

std::string BlankTrajectoryName(const SceneState& scene) {
    // For example, with three trajectories the name is "Blank Trajectory #4".
    return "Blank Trajectory #" + std::to_string(scene.TrajectoryCount() + 1);
}

std::int32_t AddTrajectory(SceneState& scene, bool askName, Ui& ui) {
    std::string name = BlankTrajectoryName(scene);
    if (askName) {
        name = ui.Input("Enter a name for this new Trajectory:", "Arbolith", name);
        // An empty answer leaves the scene unchanged.
        if (name.empty()) return 0;
    }
    Trajectory trajectory;
    trajectory.Name = std::move(name);
    scene.Trajectories.push_back(std::move(trajectory));
    return scene.TrajectoryCount();
}

std::int32_t DeleteTrajectory(SceneState& scene, std::int32_t index) {
    if (index <= 0 || index > scene.TrajectoryCount()) return 0;
    scene.Trajectories.erase(scene.Trajectories.begin() + (index - 1));
    if (scene.Trajectories.empty()) {
        Trajectory blank;
        // The name is formed after the erase, when the list is empty, so it ends in "#1".
        blank.Name = BlankTrajectoryName(scene);
        scene.Trajectories.push_back(std::move(blank));
        return 1;
    }
    // Example with three trajectories: deleting 2 returns 2 (the former third), and deleting 3
    // returns 2.
    return index <= scene.TrajectoryCount() ? index : scene.TrajectoryCount();
}

bool RenameTrajectory(SceneState& scene, std::string_view shownName, Ui& ui) {
    const std::int32_t index = FindTrajectory(scene, shownName);
    if (index == 0) return false;
    Trajectory& trajectory = Element(scene.Trajectories, index);
    std::string name = ui.Input("Enter New Trajectory Name:", "Arbolith", trajectory.Name);
    if (name.empty()) return false;
    trajectory.Name = std::move(name);
    return true;
}

std::int32_t AddPoint(Trajectory& trajectory, std::int32_t k) {
    if (k < 0) k = 0;
    if (k > trajectory.PointCount()) k = trajectory.PointCount();
    // The point is copied by value before the insert, because inserting into the vector can move
    // its elements. Point k sits at vector position k - 1, so inserting at position k places the
    // copy right after it.
    const TrajectoryPoint copy = k == 0 ? TrajectoryPoint{} : Element(trajectory.Points, k);
    trajectory.Points.insert(trajectory.Points.begin() + k, copy);
    return k + 1;
}

std::optional<std::int32_t> DeletePoint(Trajectory& trajectory, std::int32_t k) {
    if (k <= 0 || k > trajectory.PointCount()) return std::nullopt;
    trajectory.Points.erase(trajectory.Points.begin() + (k - 1));
    // Returns 0 once the last point is gone, since PointCount is then 0.
    return k <= trajectory.PointCount() ? k : trajectory.PointCount();
}

} // namespace arbolith
