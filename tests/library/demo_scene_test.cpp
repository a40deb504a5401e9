// The starter demo scene must load cleanly and place what it names: its terrain is there, every
// object set names a starter library object, and the spots chosen for the cottage and the boats
// are on dry land and on the lake.
#include "animation/flight_paths.h"
#include "core/scene_defaults.h"
#include "core/settings_store.h"
#include "library/library_file.h"
#include "scenefile/scene_file.h"
#include "scripted_ui.h"
#include "terrain/elevation.h"
#include "terrain/terrain_import.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace arbolith {
namespace {

const std::string kData = ARBOLITH_DATA_DIR;

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

struct DemoScene {
    SceneState scene;
    testing::ScriptedUi ui;
    explicit DemoScene(const std::string& file = "Demo.sce") {
        ApplyStartupDefaults(scene, kData);
        MemorySettingsStore store;
        EXPECT_TRUE(OpenSceneFile(scene, kData + "/Scenes/" + file, ui, store));
        EXPECT_TRUE(ImportPOVLibrary(scene.Library, kData + "/library.olf", ui));
        scene.TerrainFile = kData + "/" + scene.TerrainFile; // relative to the program folder
        EXPECT_TRUE(ImportTerrain(scene, ui).Loaded());
    }
    const SceneObject& Set(const std::string& type) const {
        for (const SceneObject& set : scene.Objects) {
            if (set.Type == type) return set;
        }
        ADD_FAILURE() << "no object set of " << type;
        return scene.Objects.front();
    }
};

TEST(DemoScene, BundledScenesLoadWithoutWarningsAndNameOnlyStarterObjects) {
    for (const char* file : {"Demo.sce", "FlyOver.sce"}) {
        DemoScene demo(file);
        EXPECT_TRUE(demo.ui.Messages().empty()) << file;
        EXPECT_EQ(demo.scene.CloudCount(), 1) << file;
        EXPECT_EQ(demo.scene.FogCount(), 1) << file;
        EXPECT_GE(demo.scene.ObjectCount(), 8) << file;
        for (const SceneObject& set : demo.scene.Objects) {
            const bool known = std::any_of(
                demo.scene.Library.begin(), demo.scene.Library.end(), [&](const LibraryObject& o) {
                    return Upper(o.Group + " - " + o.Name) == Upper(set.Type);
                });
            EXPECT_TRUE(known) << file << ": " << set.Name << ": " << set.Type;
        }
    }
}

// The animation example: the camera flies north over the valley above the ground, and the
// flying boat stays on the lake in every frame.
TEST(DemoScene, FlyOverCameraClearsTheGroundAndTheBoatSailsOnTheLake) {
    DemoScene demo("FlyOver.sce");
    SceneState& scene = demo.scene;
    const std::int32_t camera = FindFlightPath(scene, "Camera Flight");
    ASSERT_GT(camera, 0);
    const auto flying =
        std::find_if(scene.Objects.begin(), scene.Objects.end(),
                     [](const SceneObject& set) { return set.Shape == ObjectShape::FlightPath; });
    ASSERT_NE(flying, scene.Objects.end());
    const std::int32_t boatPath = FindFlightPath(scene, flying->FlightPath);
    ASSERT_GT(boatPath, 0);
    scene.AnimationFrameCount = GetFlightPathLength(scene, camera);
    ASSERT_EQ(scene.AnimationFrameCount, 30);
    CalcFlightPaths(scene);
    double lastY = -1;
    for (std::int32_t frame = 1; frame <= scene.AnimationFrameCount; ++frame) {
        const TrajectoryPoint& eye = Element(Element(scene.FlightPaths, camera).FramePoints, frame);
        EXPECT_GT(eye.PosZ, CalcElevation(scene, static_cast<float>(eye.PosX),
                                          static_cast<float>(eye.PosY), true) +
                                2)
            << "frame " << frame;
        EXPECT_GT(eye.PosY, lastY) << "frame " << frame;
        lastY = eye.PosY;
        const TrajectoryPoint& sail =
            Element(Element(scene.FlightPaths, boatPath).FramePoints, frame);
        EXPECT_LT(CalcElevation(scene, static_cast<float>(sail.PosX), static_cast<float>(sail.PosY),
                                true),
                  scene.Waterlevel - 0.2f)
            << "frame " << frame;
    }
}

TEST(DemoScene, TerrainHasALakeAndTheSetsSitWhereTheyShould) {
    DemoScene demo;
    const SceneState& s = demo.scene;
    EXPECT_LT(s.MinAltitude, s.Waterlevel - 3); // a lake basin
    EXPECT_GT(s.MaxAltitude, 40.0f);            // hills around it

    const SceneObject& cottage = demo.Set("BUILDINGS - Cottage");
    EXPECT_GT(CalcElevation(s, cottage.Coord1.X, cottage.Coord1.Y, true), s.Waterlevel + 1);
    EXPECT_LT(CalcSlope(s, cottage.Coord1.X, cottage.Coord1.Y, true), 8.0f);

    // The boats float: their whole box lies on the lake.
    for (const std::string type : {"WATERCRAFT - Sailing Boat", "WATERCRAFT - Rowing Boat"}) {
        const SceneObject& boats = demo.Set(type);
        for (float x = boats.Coord1.X; x <= boats.Coord2.X; x += 1) {
            for (float y = boats.Coord1.Y; y <= boats.Coord2.Y; y += 1) {
                ASSERT_LT(CalcElevation(s, x, y, true), s.Waterlevel - 0.2f)
                    << type << " " << x << "," << y;
            }
        }
    }
    // The camera stands above the ground.
    EXPECT_GT(s.Camera.Z, CalcElevation(s, s.Camera.X, s.Camera.Y, false) + 5);
}

} // namespace
} // namespace arbolith
