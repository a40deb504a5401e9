/*
 * Fills a scene with its start-up values and holds the templates that new object sets, fog layers
 * and cloud layers are copied from. ApplyStartupDefaults empties the terrain and layer lists,
 * clears the file names and points the working folders at the program folder before it applies the
 * world settings. The Add functions append a template copy and return the new list size as the
 * 1-based index. Template seeds come from a generator of their own, seeded once from the system's
 * random device.
 */
#include "core/scene_defaults.h"

#include "core/paths.h"

#include <random>

namespace arbolith {

float TemplateRandom() {
    // Seeded on the first call only, so the sequence differs from run to run.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator);
}

namespace {

SceneObject MakeObjectTemplate() {
    SceneObject t;
    t.Scale = {1, 1, 1, kTrue, kTrue, kTrue};
    t.Rotation = {0, 0, 0, kTrue, kTrue, kTrue};
    t.Shape = ObjectShape::Point;
    t.Coord1 = {128, 128, 0, kTrue, kTrue, kTrue};
    // Scales the [0, 1) value to a seed between 0 and 100.
    t.Seed = 100.0f * TemplateRandom();
    // The A/B pair and the C/D pair take the same bounds: -1000 and 1000 for height, 0 and 90 for
    // slope.
    t.HeightA = -1000;
    t.HeightB = -1000;
    t.HeightC = 1000;
    t.HeightD = 1000;
    t.SlopeA = 0;
    t.SlopeB = 0;
    t.SlopeC = 90;
    t.SlopeD = 90;
    t.EffectOfWater = WaterEffect::Ignore;
    t.Density = 1;
    t.MarkerColour = Rgb(255, 0, 0);
    t.QualityLevel = 1;
    return t;
}

FogLayer MakeFogTemplate() {
    FogLayer t;
    t.Base = 0;
    t.Thickness = 30;
    // Colours are 0x00BBGGRR, so this gives red 0xE0, green 0xE0 and blue 0xFF.
    t.Colour = 0xFFE0E0;
    t.Type = FogType::Ground;
    t.HalfHeight = 20;
    t.On = kTrue;
    return t;
}

CloudLayer MakeCloudTemplate() {
    CloudLayer t;
    t.Colour = 0xE0E0E0;
    t.Type = CloudType::Stratus;
    t.Coverage = 50;
    t.Height = 150;
    t.On = kTrue;
    t.Turbulence = 5;
    return t;
}

// The values the Landscape Settings window starts with, stored into the scene at start-up.
void ApplyWorldDefaults(SceneState& scene) {
    scene.SunHead = 90;
    scene.SunAltitude = 45;
    scene.SunColour = Rgb(255, 255, 253);
    scene.AmbientColour = Rgb(240, 240, 255);
    scene.SkyColour = Rgb(80, 160, 255);
    scene.TerrainColour = Rgb(0, 128, 0);
    scene.Season = SeasonOfYear::Summer; // selected when the window first opens
    scene.UseReverseLight = kTrue;
    scene.Waterlevel = 0;
    scene.WaterColour = Rgb(0, 96, 112);
    scene.InfiniteWater = kFalse;
    scene.WaterWaveHeight = 5;
    scene.WaterSwirliness = 0;
}

} // namespace

void ApplyStartupDefaults(SceneState& scene, const std::string& programFolder) {
    scene.TerrainPointsX = 257;
    scene.TerrainPointsY = 257;
    scene.MapZoom = 1;
    // The terrain and both layer lists are emptied, so a repeated call keeps none of the earlier
    // layers.
    scene.Terrain.Clear();
    scene.UnitScale = {1, 1, 1, kFalse, kFalse, kFalse};
    scene.ObjectTemplate = MakeObjectTemplate();
    scene.FogTemplate = MakeFogTemplate();
    scene.CloudTemplate = MakeCloudTemplate();
    scene.FogLayers.clear();
    scene.CloudLayers.clear();
    scene.HazeColour = Rgb(220, 240, 240);
    scene.ShadowColour = Rgb(100, 130, 200);
    scene.WaterShadows = kTrue;
    scene.ShadowLightness = 50;
    scene.TerrainFile.clear();
    scene.WorldFileName.clear();
    scene.ProgramFolder = programFolder;
    // TargaFile is a full file path under the program folder, while the two folders below end in
    // '/'.
    scene.TargaFile = JoinPath(programFolder, "Terrains/Heightfield.tga");
    // World defaults touch none of the fields set above, so the order of the two blocks does not
    // matter.
    ApplyWorldDefaults(scene);
    scene.FPS = 15;
    // JoinPath adds no trailing separator, so '/' is appended: "<folder>/Objects/".
    scene.ObjectsFolder = JoinPath(programFolder, "Objects") + "/";
    scene.MaterialsFolder = JoinPath(programFolder, "Materials") + "/";
    scene.POVFile = "Arbolith";
}

std::int32_t AddObjectSet(SceneState& scene) {
    scene.Objects.push_back(scene.ObjectTemplate);
    // Read after push_back, so the index equals the new size: with two sets already present, the
    // new one is set 3, "Object_3".
    const std::int32_t index = scene.ObjectCount();
    scene.Objects.back().Name = "Object_" + std::to_string(index);
    // The template gets a fresh seed so the next added set does not repeat this one.
    scene.ObjectTemplate.Seed = 100.0f * TemplateRandom();
    // Adding a set clears PlacementCurrent.
    scene.PlacementCurrent = false;
    return index;
}

std::int32_t AddFogLayer(SceneState& scene) {
    scene.FogLayers.push_back(scene.FogTemplate);
    // Unlike object sets, layers are not renamed and their template is left unchanged.
    return scene.FogCount();
}

std::int32_t AddCloudLayer(SceneState& scene) {
    scene.CloudLayers.push_back(scene.CloudTemplate);
    return scene.CloudCount();
}

} // namespace arbolith
