#pragma once
// The key tables of the scene file, shared by the writer and the reader so that both always agree
// on keys, order and encodings.

#include "core/scene_state.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace arbolith::scenefile {

enum class Encoding { Number, Flag, Text };

template <typename Record> struct Field {
    using Ref =
        std::variant<float& (*)(Record&), double& (*)(Record&), std::int16_t& (*)(Record&),
                     std::int32_t& (*)(Record&), std::string& (*)(Record&),
                     ObjectShape& (*)(Record&), WaterEffect& (*)(Record&), CloudType& (*)(Record&),
                     FogType& (*)(Record&), Interference& (*)(Record&), SkyLighting& (*)(Record&)>;
    const char* key; // without the "=" and the indentation
    Encoding encoding;
    Ref ref;
};

const std::vector<Field<SavedScene>>& SceneScalarFields();
const std::vector<Field<CloudLayer>>& CloudFields();
const std::vector<Field<FogLayer>>& FogFields();
const std::vector<Field<SceneObject>>& ObjectFields();
const std::vector<Field<Trajectory>>& TrajectoryFields();
const std::vector<Field<TrajectoryPoint>>& TrajectoryPointFields();
const std::vector<Field<FlightPath>>& FlightPathFields();
const std::vector<Field<FlightPathTrajectory>>& SpanFields();

} // namespace arbolith::scenefile
