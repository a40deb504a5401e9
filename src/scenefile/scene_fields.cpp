/*
 * Builds the key tables of the scene file. For each record type there is a list of entries, and
 * each entry pairs a key, an encoding and a function pointer that returns a reference to one
 * member of a record. The writer walks a table in order to emit key=value lines. The reader maps
 * every upper-cased key to its table and its index in that table, so an entry's position is how
 * the reader finds it again. Each table is a function-local static built on the first call and
 * returned by reference, so every caller shares one vector.
 */
#include "scenefile/scene_fields.h"

namespace arbolith::scenefile {

// NUM/FLAG/TEXT(key, member): a field whose value lives at record.member.
#define NUM(key, member)                                                                           \
    {                                                                                              \
        key, Encoding::Number, +[](R& r) -> decltype(auto) { return (r.member); }                  \
    }
// NUM, FLAG and TEXT work the same way. The unary plus turns the captureless lambda into a plain
// function pointer. The parentheses around r.member make decltype(auto) yield a reference, so the
// pointer can write into the record. A member whose reference type is not one of the Ref variant's
// alternatives fails to compile. FLAG differs from NUM only in its encoding: the member keeps its
// numeric type and is written as True or False.
#define FLAG(key, member)                                                                          \
    {                                                                                              \
        key, Encoding::Flag, +[](R& r) -> decltype(auto) { return (r.member); }                    \
    }
// Both converters choose their string branch from the member's type alone, so the Text encoding is
// never checked by the shown code.
#define TEXT(key, member)                                                                          \
    {                                                                                              \
        key, Encoding::Text, +[](R& r) -> decltype(auto) { return (r.member); }                    \
    }

// Scene-wide scalars, written first and unindented. The reader accepts these keys anywhere in the
// file, even after the list blocks, and each one overwrites the saved scene's member directly.
const std::vector<Field<SavedScene>>& SceneScalarFields() {
    using R = SavedScene;
    // Entry order sets the order of lines on save. The reader looks keys up by name, so reordering
    // entries does not change how older files read. Keys must differ from those of every other
    // table once upper-cased, because the reader's key map keeps only one entry per key.
    static const std::vector<Field<R>> fields = {
        NUM("CameraX", Camera.X),
        NUM("CameraY", Camera.Y),
        NUM("CameraZ", Camera.Z),
        NUM("TargetX", Target.X),
        NUM("TargetY", Target.Y),
        NUM("TargetZ", Target.Z),
        NUM("DirectionX", Direction.X),
        NUM("DirectionY", Direction.Y),
        NUM("DirectionZ", Direction.Z),
        NUM("SunHead", SunHead),
        NUM("SunAltitude", SunAltitude),
        NUM("Waterlevel", Waterlevel),
        NUM("ImageWidth", ImageWidth),
        NUM("ImageHeight", ImageHeight),
        NUM("CameraZoom", CameraZoom),
        NUM("FOVx", FOVx),
        NUM("FOVy", FOVy),
        NUM("FOVz", FOVz),
        TEXT("TerrainFile", TerrainFile),
        TEXT("TargaFile", TargaFile),
        TEXT("POVFile", POVFile),
        TEXT("Texture", Texture),
        TEXT("WorldFileName", WorldFileName),
        NUM("SunColour", SunColour),
        NUM("AmbientColour", AmbientColour),
        NUM("SkyColour", SkyColour),
        NUM("ShadowColour", ShadowColour),
        NUM("TerrainColour", TerrainColour),
        NUM("HazeColour", HazeColour),
        NUM("HalfHeight", HalfHeight),
        NUM("FogDensity", FogDensity),
        NUM("ShadowLightness", ShadowLightness),
        FLAG("WaterShadows", WaterShadows),
        TEXT("SurfaceMap", SurfaceMap),
        NUM("WaterColour", WaterColour),
        NUM("WaterWaveHeight", WaterWaveHeight),
        NUM("WaterSwirliness", WaterSwirliness),
        FLAG("MaterialMap", MaterialMap),
        FLAG("InfiniteWater", InfiniteWater),
        FLAG("UseReverseLight", UseReverseLight),
        NUM("SkyLightingType", SkyLightingType),
    };
    return fields;
}

// Cloud keys carry a Cloud prefix, which keeps them apart from the fog keys that follow. The
// reader puts each value into the last cloud layer opened so far, whatever block the line sits in.
const std::vector<Field<CloudLayer>>& CloudFields() {
    using R = CloudLayer;
    static const std::vector<Field<R>> fields = {
        NUM("CloudType", Type),
        NUM("CloudColour", Colour),
        NUM("CloudHeight", Height),
        NUM("CloudCoverage", Coverage),
        NUM("CloudWindX", WindX),
        NUM("CloudWindY", WindY),
        FLAG("CloudOn", On),
        NUM("CloudTurbulence", Turbulence),
        NUM("CloudSwirliness", Swirliness),
        NUM("CloudTransparency", Transparency),
    };
    return fields;
}

const std::vector<Field<FogLayer>>& FogFields() {
    using R = FogLayer;
    static const std::vector<Field<R>> fields = {
        NUM("FogType", Type),
        NUM("FogThickness", Thickness),
        NUM("FogHalfHeight", HalfHeight),
        NUM("FogBase", Base),
        NUM("FogColour", Colour),
        NUM("FogTurbulence", Turbulence),
        NUM("FogSwirliness", Swirliness),
        FLAG("FogOn", On), // written before FogTransparency
        NUM("FogTransparency", Transparency),
    };
    return fields;
}

// The largest block, written once per object with a two-space indent. The lock flags live on the
// same Coord1, Rotation and Scale members as their numbers and are reached through nested member
// paths.
const std::vector<Field<SceneObject>>& ObjectFields() {
    using R = SceneObject;
    static const std::vector<Field<R>> fields = {
        TEXT("ObjectName", Name),
        NUM("ObjectShape", Shape),
        FLAG("ObjectUniform", Uniform),
        NUM("ObjectSeed", Seed),
        NUM("ObjectDensity", Density),
        TEXT("ObjectType", Type),
        NUM("ObjectCoord1X", Coord1.X),
        NUM("ObjectCoord1Y", Coord1.Y),
        NUM("ObjectCoord1Z", Coord1.Z),
        FLAG("ObjectCoordZlock", Coord1.Zlock),
        NUM("ObjectCoord2X", Coord2.X),
        NUM("ObjectCoord2Y", Coord2.Y),
        NUM("ObjectCoord2Z", Coord2.Z),
        NUM("ObjectZOffset", ZOffset),
        NUM("ObjectRotationX", Rotation.X),
        NUM("ObjectRotationY", Rotation.Y),
        NUM("ObjectRotationZ", Rotation.Z),
        FLAG("ObjectRotationXlock", Rotation.Xlock),
        FLAG("ObjectRotationYlock", Rotation.Ylock),
        FLAG("ObjectRotationZlock", Rotation.Zlock),
        NUM("ObjectScaleX", Scale.X),
        NUM("ObjectScaleY", Scale.Y),
        NUM("ObjectScaleZ", Scale.Z),
        FLAG("ObjectScaleXlock", Scale.Xlock),
        FLAG("ObjectScaleYlock", Scale.Ylock),
        FLAG("ObjectScaleZlock", Scale.Zlock),
        NUM("ObjectScalingAmount", ScalingAmount),
        NUM("ObjectXYvariance", XYvariance),
        NUM("ObjectEffectOfWater", EffectOfWater),
        NUM("ObjectHeightA", HeightA),
        NUM("ObjectHeightB", HeightB),
        NUM("ObjectHeightC", HeightC),
        NUM("ObjectHeightD", HeightD),
        NUM("ObjectSlopeA", SlopeA),
        NUM("ObjectSlopeB", SlopeB),
        NUM("ObjectSlopeC", SlopeC),
        NUM("ObjectSlopeD", SlopeD),
        NUM("ObjectSeparationMin", SeparationMin),
        NUM("ObjectSeparationMax", SeparationMax),
        NUM("ObjectMarkerColour", MarkerColour),
        NUM("ObjectBailoutValue", BailoutValue),
        NUM("ObjectQualityLevel", QualityLevel),
        TEXT("ObjectFlightPath", FlightPath),
    };
    return fields;
}

// The reader resolves TrajName and TrajInterpolate through this table. SceneFileText writes those
// two lines by hand, though, so an entry added here is read but not written until SceneFileText
// writes it as well.
const std::vector<Field<Trajectory>>& TrajectoryFields() {
    using R = Trajectory;
    static const std::vector<Field<R>> fields = {
        TEXT("TrajName", Name), NUM("TrajInterpolate", Interpolate), // written as a plain integer
    };
    return fields;
}

// The per-frame values of a trajectory. The reader stores them into the frame opened by the latest
// NewTrajFrame of the last trajectory, and refuses them before any frame exists.
const std::vector<Field<TrajectoryPoint>>& TrajectoryPointFields() {
    using R = TrajectoryPoint;
    static const std::vector<Field<R>> fields = {
        NUM("TJFPosX", PosX),   NUM("TJFPosY", PosY), NUM("TJFPosZ", PosZ), NUM("TJFTarX", TarX),
        NUM("TJFTarY", TarY),   NUM("TJFTarZ", TarZ), NUM("TJFDirX", DirX), NUM("TJFDirY", DirY),
        NUM("TJFDirZ", DirZ),   NUM("TJFVelX", VelX), NUM("TJFVelY", VelY), NUM("TJFVelZ", VelZ),
        NUM("TJFSpeed", Speed), NUM("TJFZoom", Zoom),
    };
    return fields;
}

// Only the name belongs to the flight path itself. Its spans follow in their own blocks, one after
// each NewFPTrajectory line.
const std::vector<Field<FlightPath>>& FlightPathFields() {
    using R = FlightPath;
    static const std::vector<Field<R>> fields = {TEXT("FPName", Name)};
    return fields;
}

// One span of a flight path, with an FPT prefix that keeps its keys apart from the path's own
// FPName. As with trajectory frames, the reader fills the span opened last under the latest flight
// path.
const std::vector<Field<FlightPathTrajectory>>& SpanFields() {
    using R = FlightPathTrajectory;
    static const std::vector<Field<R>> fields = {
        TEXT("FPTName", Name),
        NUM("FPTStartPoint", StartPoint),
        NUM("FPTEndPoint", EndPoint),
        NUM("FPTIntType", IntType),
        TEXT("FPTWaveType", WaveType),
        NUM("FPTPosFreq", PosFreq),
        NUM("FPTRotFreq", RotFreq),
        NUM("FPTPosIntX", PosInt.X),
        NUM("FPTPosIntY", PosInt.Y),
        NUM("FPTPosIntZ", PosInt.Z),
        FLAG("FPTPosIntXlock", PosInt.Xlock),
        FLAG("FPTPosIntYlock", PosInt.Ylock),
        FLAG("FPTPosIntZlock", PosInt.Zlock),
        NUM("FPTRotIntX", RotInt.X),
        NUM("FPTRotIntY", RotInt.Y),
        NUM("FPTRotIntZ", RotInt.Z),
        FLAG("FPTRotIntXlock", RotInt.Xlock),
        FLAG("FPTRotIntYlock", RotInt.Ylock),
        FLAG("FPTRotIntZlock", RotInt.Zlock),
    };
    return fields;
}

#undef NUM
#undef FLAG
#undef TEXT

} // namespace arbolith::scenefile
