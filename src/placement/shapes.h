#pragma once
// Where an object set's shape puts a copy before jitter, water and ground.

#include "core/scene_state.h"

#include <cstdint>

namespace arbolith {

// Rejected attempts after which a copy is given up.
int RetryLimit(ObjectShape shape);

struct Position3 {
    double X = 0, Y = 0, Z = 0;
};

// What stays the same for every copy of one group: the set, its copy count and, for Box 1,
// the grid (g and its rounded sides) that every copy of the group shares.
class ShapeLayout {
  public:
    // points: the set's image-map candidates (Image Map sets only; may be null).
    ShapeLayout(const SceneObject& set, std::int64_t copies, const ImageMapPointList* points);

    // Position of an attempt at copy l (1-based). Draws from the chain as the shape needs;
    // the Ellipsoid and Box 1 shapes leave their radius or grid step in w.
    Position3 Candidate(SceneState& scene, std::int64_t l, float& w) const;

  private:
    // One builder per shape; j is the 0-based attempt.
    Position3 OnLine(double j) const;
    Position3 OnEllipse(SceneState& scene, double j) const;
    Position3 InEllipsoid(SceneState& scene, float& w) const;
    Position3 OnBox1Grid(std::int64_t l, float& w) const;
    Position3 InBox2(SceneState& scene) const;
    Position3 OnImageMap(SceneState& scene, std::int64_t l) const;

    const SceneObject& set_;
    std::int64_t copies_;
    const ImageMapPointList* points_;
    bool locked_;
    float g_ = 1;
    std::int64_t side1_ = 1; // G (locked) or G1 (unlocked)
    std::int64_t side2_ = 1; // G2 (unlocked)
};

} // namespace arbolith
