#include "ui/placed_marks.h"

#include <cmath>

namespace arbolith {

// Turns the scene's placed copies into map marks coloured by their set, and picks the pen width
// for the map's zoom.
std::vector<PlacedMark> PlacedMarks(const SceneState& scene) {
    std::vector<PlacedMark> marks;
    marks.reserve(scene.PlacedInstances.size());
    for (const PlacedInstance& copy : scene.PlacedInstances) {
        // ObjectIndex counts from 1, so index 1 is Objects[0]; 0, negative indexes and indexes
        // past ObjectCount are skipped.
        if (copy.ObjectIndex < 1 || copy.ObjectIndex > scene.ObjectCount()) continue;
        const SceneObject& set = scene.Objects[static_cast<std::size_t>(copy.ObjectIndex - 1)];
        marks.push_back({copy.Position.X, copy.Position.Y, copy.Position.Z, set.MarkerColour});
    }
    return marks;
}

int MarkPenWidth(float mapZoom) {
    // Written as a negated test so that NaN also gets width 1; e.g. zoom 4 gives 3 and zoom 8
    // gives 5.
    if (!(mapZoom >= 2)) return 1;
    return static_cast<int>(std::nearbyint(mapZoom / 2 + 1));
}

} // namespace arbolith
