#pragma once
// The plain records every subsystem shares. Flags are 16-bit: -1 true, 0 false.

#include "core/record_codes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace arbolith {

using Flag = std::int16_t;
using Colour = std::int32_t; // 0x00BBGGRR, red in the lowest byte

constexpr Flag kTrue = -1;
constexpr Flag kFalse = 0;

inline Flag ToFlag(bool value) { return value ? kTrue : kFalse; }
inline bool IsSet(Flag flag) { return flag != 0; }

constexpr Colour Rgb(int red, int green, int blue) {
    return static_cast<Colour>((blue << 16) | (green << 8) | red);
}
constexpr int RedOf(Colour c) { return c & 0xFF; }
constexpr int GreenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(Colour c) { return (c >> 16) & 0xFF; }

struct LockedVector {
    float X = 0, Y = 0, Z = 0;
    Flag Xlock = 0, Ylock = 0, Zlock = 0;
    bool operator==(const LockedVector&) const = default;
};

struct LockedVectorD {
    double X = 0, Y = 0, Z = 0;
    Flag Xlock = 0, Ylock = 0, Zlock = 0;
    bool operator==(const LockedVectorD&) const = default;
};

LockedVectorD ToDoubleVector(const LockedVector& v);
LockedVector ToSingleVector(const LockedVectorD& v);

struct SceneObject {
    std::string Name;
    ObjectShape Shape = ObjectShape{0}; // a set read without a shape has none of the kinds
    Flag Uniform = 0;
    float Seed = 0;
    float Density = 0;
    std::string Type;    // "GROUP - Name" of the library object
    LockedVector Coord1; // Coord1.Zlock is CoordZlock ("Lock Shape(s) to Terrain")
    LockedVector Coord2;
    float ZOffset = 0;
    LockedVector Rotation;
    LockedVector Scale;
    float ScalingAmount = 0;
    float XYvariance = 0;
    WaterEffect EffectOfWater = WaterEffect::Ignore;
    float HeightA = 0, HeightB = 0, HeightC = 0, HeightD = 0;
    float SlopeA = 0, SlopeB = 0, SlopeC = 0, SlopeD = 0;
    float SeparationMin = 0, SeparationMax = 0;
    Colour MarkerColour = 0;
    std::int16_t BailoutValue = 0;
    std::int16_t QualityLevel = 0; // the set's "On" box: 1 on, 0 off
    std::string FlightPath;
    bool operator==(const SceneObject&) const = default;
};

struct CloudLayer {
    CloudType Type = CloudType::Stratus;
    std::int32_t Colour = 0; // 0x00BBGGRR
    float Height = 0;
    float Coverage = 0;
    float WindX = 0, WindY = 0;
    Flag On = 0;
    float Turbulence = 0;
    float Swirliness = 0;
    float Transparency = 0;
    bool operator==(const CloudLayer&) const = default;
};

struct FogLayer {
    FogType Type = FogType::Constant;
    float Thickness = 0; // shown as "Density"
    float HalfHeight = 0;
    float Base = 0;
    std::int32_t Colour = 0; // 0x00BBGGRR
    float Turbulence = 0;
    float Swirliness = 0;
    float Transparency = 0;
    Flag On = 0;
    bool operator==(const FogLayer&) const = default;
};

struct TrajectoryPoint {
    double PosX = 0, PosY = 0, PosZ = 0;
    double TarX = 0, TarY = 0, TarZ = 0;
    double DirX = 0, DirY = 0, DirZ = 0; // heading, pitch, bank in degrees
    double VelX = 0, VelY = 0, VelZ = 0;
    double Speed = 0;
    double Zoom = 0;
    bool operator==(const TrajectoryPoint&) const = default;
};

struct Trajectory {
    std::string Name;
    std::vector<TrajectoryPoint> Points; // PointCount is Points.size()
    std::int16_t Interpolate = 0;
    std::int32_t PointCount() const { return static_cast<std::int32_t>(Points.size()); }
    bool operator==(const Trajectory&) const = default;
};

struct FlightPathTrajectory {
    std::string Name;
    std::int32_t StartPoint = 0, EndPoint = 0;
    Interference IntType = Interference::None;
    std::string WaveType;
    double PosFreq = 0, RotFreq = 0;
    LockedVectorD PosInt;
    LockedVectorD RotInt;
    bool operator==(const FlightPathTrajectory&) const = default;
};

struct FlightPath {
    std::string Name;
    std::vector<TrajectoryPoint> FramePoints;  // one per animation frame; not saved
    std::vector<TrajectoryPoint> FrameOffsets; // PosX/Y/Z offset, DirX/Y/Z rotation; not saved
    std::vector<FlightPathTrajectory> Trajectories;
    std::int32_t TrajectoryCount() const { return static_cast<std::int32_t>(Trajectories.size()); }
    bool operator==(const FlightPath&) const = default;
};

struct LibraryComponent {
    std::string Component;
    std::string POVName;
    std::string POVMaskName;
    std::string POVObjFile;
    Flag UseOwnMaterials = 0;
    std::string POVMatName;
    std::string POVMatFile;
    float POVMinPixelSize = 0;
    float POVMaxPixelSize = 0;
    bool operator==(const LibraryComponent&) const = default;
};

struct LibraryObject {
    std::string Name;
    std::string Description;
    std::vector<LibraryComponent> Components; // ComponentCount is Components.size()
    LockedVector BBox;
    LockedVector BBoxO;
    LockedVector Translate;
    LockedVector Rotate;
    LockedVector Scale;
    std::string Group;
    std::int32_t ComponentCount() const { return static_cast<std::int32_t>(Components.size()); }
    bool operator==(const LibraryObject&) const = default;
};

struct PlacedInstance {
    LockedVectorD Scale;
    LockedVectorD Rotation;
    LockedVectorD Position;
    std::int32_t LibraryIndex = 0;    // 1-based
    std::int32_t ObjectIndex = 0;     // 1-based
    std::int32_t FlightPathIndex = 0; // 1-based, 0 = none
    bool operator==(const PlacedInstance&) const = default;
};

// One entry per object set: candidate points read from the placement image map.
struct ImageMapPointList {
    std::vector<std::pair<float, float>> Points;
};

// The 1-based element of a list; index 0 or past the end is a programming error.
template <typename List> auto& Element(List& list, std::int32_t oneBasedIndex) {
    return list.at(static_cast<std::size_t>(oneBasedIndex - 1));
}

} // namespace arbolith
