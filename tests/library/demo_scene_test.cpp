// The starter demo scene must load cleanly and place what it names: its terrain is there, every
// object set names a starter library object, and the spots chosen for the cottage and the boats
// are on dry land and on the lake.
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
    DemoScene() {
        ApplyStartupDefaults(scene, kData);
        MemorySettingsStore store;
        EXPECT_TRUE(ReadSceneFile(scene, kData + "/Scenes/Demo.sce", ui, store));
        EXPECT_TRUE(ImportPOVLibrary(scene.Library, kData + "/library.olf", ui));
        scene.TerrainFile = kData + "/" + scene.TerrainFile; // relative to the program folder
        EXPECT_EQ(ImportTerrain(scene, ui), TerrainImportResult::Loaded);
    }
    const SceneObject& Set(const std::string& type) const {
        for (const SceneObject& set : scene.Objects) {
            if (set.Type == type) return set;
        }
        ADD_FAILURE() << "no object set of " << type;
        return scene.Objects.front();
    }
};

TEST(DemoScene, LoadsWithoutWarningsAndNamesOnlyStarterObjects) {
    DemoScene demo;
    EXPECT_TRUE(demo.ui.Messages().empty());
    EXPECT_EQ(demo.scene.CloudCount(), 1);
    EXPECT_EQ(demo.scene.FogCount(), 1);
    EXPECT_GE(demo.scene.ObjectCount(), 8);
    for (const SceneObject& set : demo.scene.Objects) {
        const bool known = std::any_of(
            demo.scene.Library.begin(), demo.scene.Library.end(), [&](const LibraryObject& o) {
                return Upper(o.Group + " - " + o.Name) == Upper(set.Type);
            });
        EXPECT_TRUE(known) << set.Name << ": " << set.Type;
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
