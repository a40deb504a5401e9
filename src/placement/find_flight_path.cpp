/*
 * Scans flight paths 1 through FlightPathCount in order, comparing names with ASCII case folding,
 * and returns the first match or 0.
 */
#include "placement/find_flight_path.h"

#include "placement/ignore_case.h"

namespace arbolith {

std::int32_t FindFlightPath(const SceneState& scene, std::string_view name) {
    for (std::int32_t i = 1; i <= scene.FlightPathCount(); ++i)
        if (EqualsIgnoringCase(Element(scene.FlightPaths, i).Name, name)) return i;
    return 0;
}

} // namespace arbolith
