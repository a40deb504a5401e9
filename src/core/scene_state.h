#pragma once
// The one scene of the run: the saved scene, the data derived from it and the program's view.

#include "core/records.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace arbolith {

// Altitudes of the terrain grid points; both dimensions run 0..257 whatever the terrain size.
class TerrainGrid {
  public:
    static constexpr int kSize = 258;
    TerrainGrid() : cells_(static_cast<std::size_t>(kSize) * kSize, 0.0f) {}
    // Writing access: whatever was derived from the heights is stale from now on.
    float& at(int x, int y) {
        derivedCurrent_ = false;
        return cells_[Index(x, y)];
    }
    float at(int x, int y) const { return cells_[Index(x, y)]; }
    void Clear() {
        derivedCurrent_ = false;
        std::fill(cells_.begin(), cells_.end(), 0.0f);
    }
    const float* data() const { return cells_.data(); }

    // Values the terrain sampling derives from the heights (the slope of every grid triangle),
    // kept with the grid until a height may have changed.
    std::vector<float>& Derived() const { return derived_; }
    bool DerivedCurrent() const { return derivedCurrent_; }
    void MarkDerivedCurrent() const { derivedCurrent_ = true; }

  private:
    static std::size_t Index(int x, int y) {
        return static_cast<std::size_t>(x) * kSize + static_cast<std::size_t>(y);
    }
    std::vector<float> cells_;
    mutable std::vector<float> derived_;
    mutable bool derivedCurrent_ = false;
};

// Terrain samples exactly as read from the terrain file, row-major by y.
struct RawHeightGrid {
    int Width = 0;
    int Height = 0;
    std::vector<std::int16_t> Values;
    std::int16_t at(int x, int y) const {
        return Values[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
};

constexpr int kRecentFileCount = 6;

template <typename T> std::int32_t ElementCount(const std::vector<T>& v) {
    return static_cast<std::int32_t>(v.size());
}

// Exactly what the scene file holds: the unit a copy, a comparison or an undo step works on.
struct SavedScene {
    // --- scalars, in scene-file order ---
    LockedVector Camera;
    LockedVector Target;
    LockedVector Direction;
    float SunHead = 0;
    float SunAltitude = 0;
    float Waterlevel = 0;
    float ImageWidth = 0;
    float ImageHeight = 0;
    float CameraZoom = 0;
    float FOVx = 0, FOVy = 0, FOVz = 0;
    std::string TerrainFile;
    std::string TargaFile;
    std::string POVFile;
    std::string Texture;
    std::string WorldFileName;
    Colour SunColour = 0;
    Colour AmbientColour = 0;
    Colour SkyColour = 0;
    Colour ShadowColour = 0;
    Colour TerrainColour = 0;
    Colour HazeColour = 0;
    float HalfHeight = 0;
    float FogDensity = 0;
    float ShadowLightness = 0;
    Flag WaterShadows = 0;
    std::string SurfaceMap;
    Colour WaterColour = 0;
    float WaterWaveHeight = 0;
    float WaterSwirliness = 0;
    Flag MaterialMap = 0;
    Flag InfiniteWater = 0;
    Flag UseReverseLight = 0;
    SkyLighting SkyLightingType = SkyLighting::None;

    // --- lists (counts are the vectors' sizes) ---
    std::vector<CloudLayer> CloudLayers;
    std::vector<FogLayer> FogLayers;
    std::vector<SceneObject> Objects;
    std::vector<Trajectory> Trajectories;
    std::vector<FlightPath> FlightPaths;

    std::int32_t CloudCount() const { return ElementCount(CloudLayers); }
    std::int32_t FogCount() const { return ElementCount(FogLayers); }
    std::int32_t ObjectCount() const { return ElementCount(Objects); }
    std::int32_t TrajectoryCount() const { return ElementCount(Trajectories); }
    std::int32_t FlightPathCount() const { return ElementCount(FlightPaths); }

    bool operator==(const SavedScene&) const = default;
};

// What is rebuilt from the saved scene and the files it names, never saved: the terrain read
// from TerrainFile, the library read from the Objects folder, the placed copies, the surface
// map's points and the caches kept beside them.
struct DerivedSceneData {
    TerrainGrid Terrain; // the TerrainGrid of the scene
    std::int16_t TerrainPointsX = 257;
    std::int16_t TerrainPointsY = 257;
    RawHeightGrid RawHeights;
    std::int16_t TerrainHeightScale = 0; // HeightScale and BaseHeight of the terrain file
    std::int16_t TerrainBaseHeight = 0;
    float MinAltitude = 0;
    float MaxAltitude = 0;
    float ImageDiagonal = 0;
    Flag HeightfieldExported = 0;
    Flag SurfaceMapLoaded = 0;
    std::vector<LibraryObject> Library;
    LockedVector UnitScale;
    std::vector<PlacedInstance> PlacedInstances;
    bool PlacementCurrent = false;
    std::vector<ImageMapPointList> ImageMapPoints;

    std::int32_t LibraryCount() const { return ElementCount(Library); }
};

// The program's own state around the scene: what the user looks at and works with, kept
// across scene loads and never saved in the scene file.
struct ProgramViewState {
    float MapZoom = 1;
    std::int32_t MapOffsetX = 0;
    std::int32_t MapOffsetY = 0;
    std::array<std::string, kRecentFileCount> RecentFiles;
    TrajectoryPoint CurrentView;
    // Templates new list elements are copied from.
    SceneObject ObjectTemplate;
    FogLayer FogTemplate;
    CloudLayer CloudTemplate;
    std::string ProgramFolder;
    std::string ObjectsFolder;
    std::string MaterialsFolder;
    float FPS = 15;
    SeasonOfYear Season = SeasonOfYear::Spring;
    RenderType CurrentRenderType = RenderType::POVRayOnly;
    std::int32_t AnimationFrameCount = 0;
    std::int32_t CameraPathIndex = 0;
    float RandomState = 0;
    // State of the uniform generator that PickRandom reseeds; plain uniform draws continue it.
    std::uint64_t UniformState = 0;
};

// The one scene of the run. The three parts stay separate types so that a copy of the saved
// scene, a rebuild of the derived data or a reset of the view touch only their own fields.
struct SceneState : SavedScene, DerivedSceneData, ProgramViewState {
    SavedScene& Saved() { return *this; }
    const SavedScene& Saved() const { return *this; }
    DerivedSceneData& Derived() { return *this; }
    const DerivedSceneData& Derived() const { return *this; }
    ProgramViewState& View() { return *this; }
    const ProgramViewState& View() const { return *this; }
};

} // namespace arbolith
