#pragma once
// The kinds a scene record can be of. The scene file stores each as a 16-bit number; that
// number is the enumerator's value, and only the file code turns one into the other. A value
// read from a file that names no enumerator is kept as it is, so a file written back keeps it.

#include <cstdint>
#include <type_traits>

namespace arbolith {

enum class ObjectShape : std::int16_t {
    Point = 1,
    Line = 2,
    Ellipse = 3,
    Ellipsoid = 4,
    Box1 = 5,
    Box2 = 6,
    ImageMap = 7,
    FlightPath = 8,
};

// What an object set does where the ground lies below the water level.
enum class WaterEffect : std::int16_t {
    Ignore = 0,
    AvoidWater = 1,
    Float = 2,
    Sink = 3,
    AvoidLand = 4,
};

enum class CloudType : std::int16_t { Stratus = 0, Cirrus = 1, Cumulus = 2 };

enum class FogType : std::int16_t { Constant = 0, Ground = 1 };

// The interference a flight-path span adds to its frames.
enum class Interference : std::int16_t {
    None = 0,
    LateralVibration = 1,
    RotationalVibration = 2,
    IncrementalRotation = 3,
};

// The light the sky adds besides the ambient light.
enum class SkyLighting : std::int16_t { None = 0, PointLight = 1, AreaLight = 2 };

enum class SeasonOfYear : std::int16_t { Spring = 0, Summer = 1, Autumn = 2, Winter = 3 };

// The pass a scene script is written for.
enum class RenderType : std::int16_t {
    POVRayOnly = 0,
    WholeScene = 1,
    ObjectsMask = 2,
    ShadowsMask = 3,
    FalseShadowsMask = 4,
    // The landscape a composite is merged onto (terrain, sky, water, fog and clouds, no
    // objects), for those without a Terragen image of the view. Its files carry the "-R0" tag
    // the merge reads the background from; 0 itself stays the full scene.
    Background = 5,
};

// True for the passes drawn with the full scene's own sky, lights and materials.
constexpr bool DrawsFullScene(RenderType pass) {
    return pass == RenderType::POVRayOnly || pass == RenderType::Background;
}

// The passes a composite image is merged from, in the order they are written.
inline constexpr RenderType kCompositePasses[] = {RenderType::WholeScene, RenderType::ObjectsMask,
                                                  RenderType::ShadowsMask,
                                                  RenderType::FalseShadowsMask};

template <typename Kind>
concept RecordCode =
    std::is_enum_v<Kind> && std::is_same_v<std::underlying_type_t<Kind>, std::int16_t>;

// The number a kind is stored and shown as.
template <RecordCode Kind> constexpr std::int16_t CodeOf(Kind kind) {
    return static_cast<std::int16_t>(kind);
}
template <RecordCode Kind> constexpr Kind KindOfCode(std::int16_t code) {
    return static_cast<Kind>(code);
}
// True when the kind lies between first and last, the enumerators a list offers.
template <RecordCode Kind> constexpr bool KindWithin(Kind kind, Kind first, Kind last) {
    return CodeOf(kind) >= CodeOf(first) && CodeOf(kind) <= CodeOf(last);
}

constexpr bool IsKnownShape(ObjectShape shape) {
    return KindWithin(shape, ObjectShape::Point, ObjectShape::FlightPath);
}

} // namespace arbolith
