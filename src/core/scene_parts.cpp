/*
 * Compares two saved scenes part by part and estimates the memory a saved copy takes. Each part is
 * compared either through a tuple of references to its fields or through the records' defaulted
 * equality. PartsThatDiffer lists the differing parts in a fixed order, and an empty result means
 * the scenes match in every compared field. SceneCopyBytes adds the heap storage of strings and
 * lists to the object's own size, counting capacities rather than lengths.
 */
#include "core/scene_parts.h"

#include <tuple>

namespace arbolith {

namespace {

auto TerrainFields(const SavedScene& s) {
    // std::tie builds tuples of references, so comparing two of them compares the fields in order
    // without copying any.
    return std::tie(s.TerrainFile, s.Texture, s.MaterialMap);
}

auto CameraFields(const SavedScene& s) {
    return std::tie(s.Camera, s.Target, s.Direction, s.ImageWidth, s.ImageHeight, s.CameraZoom,
                    s.FOVx, s.FOVy, s.FOVz, s.TargaFile, s.POVFile);
}

auto WorldFields(const SavedScene& s) {
    return std::tie(s.SunHead, s.SunAltitude, s.Waterlevel, s.SunColour, s.AmbientColour,
                    s.SkyColour, s.ShadowColour, s.TerrainColour, s.HazeColour, s.HalfHeight,
                    s.FogDensity, s.ShadowLightness, s.WaterShadows, s.WaterColour,
                    s.WaterWaveHeight, s.WaterSwirliness, s.InfiniteWater, s.UseReverseLight,
                    s.SkyLightingType, s.CloudLayers, s.FogLayers);
}

std::size_t StringBytes(const std::string& text) {
    // Short texts live inside the string object itself.
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

template <typename T> std::size_t ListBytes(const std::vector<T>& list) {
    // Reserved capacity times element size; heap storage owned by the elements is added by the
    // caller.
    return list.capacity() * sizeof(T);
}

std::size_t PointBytes(const std::vector<TrajectoryPoint>& points) { return ListBytes(points); }

} // namespace

std::vector<ScenePart> PartsThatDiffer(const SavedScene& a, const SavedScene& b) {
    std::vector<ScenePart> parts;
    // Terrain, World and Camera compare only the fields named in their tie functions;
    // WorldFileName, for one, is in none of them.
    if (TerrainFields(a) != TerrainFields(b)) parts.push_back(ScenePart::Terrain);
    // Records compare with their defaulted operator==, so any field change counts, including a
    // flight path's unsaved frame lists.
    if (a.Objects != b.Objects) parts.push_back(ScenePart::ObjectSets);
    if (a.Trajectories != b.Trajectories) parts.push_back(ScenePart::Trajectories);
    if (a.FlightPaths != b.FlightPaths) parts.push_back(ScenePart::FlightPaths);
    if (WorldFields(a) != WorldFields(b)) parts.push_back(ScenePart::World);
    if (CameraFields(a) != CameraFields(b)) parts.push_back(ScenePart::Camera);
    if (a.SurfaceMap != b.SurfaceMap) parts.push_back(ScenePart::ImageMap);
    return parts;
}

std::size_t SceneCopyBytes(const SavedScene& s) {
    // sizeof covers the inline part of every member, short strings included; the lines below add
    // only heap storage.
    std::size_t bytes = sizeof(SavedScene);
    for (const std::string* text :
         {&s.TerrainFile, &s.TargaFile, &s.POVFile, &s.Texture, &s.WorldFileName, &s.SurfaceMap}) {
        bytes += StringBytes(*text);
    }
    bytes += ListBytes(s.CloudLayers) + ListBytes(s.FogLayers) + ListBytes(s.Objects);
    for (const SceneObject& set : s.Objects) {
        bytes += StringBytes(set.Name) + StringBytes(set.Type) + StringBytes(set.FlightPath);
    }
    bytes += ListBytes(s.Trajectories);
    for (const Trajectory& t : s.Trajectories) bytes += StringBytes(t.Name) + PointBytes(t.Points);
    bytes += ListBytes(s.FlightPaths);
    for (const FlightPath& path : s.FlightPaths) {
        // A flight path counts its two frame lists and its span list, and then each span's
        // strings.
        bytes += StringBytes(path.Name) + PointBytes(path.FramePoints) +
                 PointBytes(path.FrameOffsets) + ListBytes(path.Trajectories);
        for (const FlightPathTrajectory& span : path.Trajectories) {
            bytes += StringBytes(span.Name) + StringBytes(span.WaveType);
        }
    }
    return bytes;
}

} // namespace arbolith
