#include "placement/image_map_shading.h"
#include "placement_scene.h"

#include <gtest/gtest.h>

#include <set>

namespace arbolith {
namespace {

using testing::RampScene;

TEST(ImageMapShading, GreyByAltitudeBlueUnderWaterRedWhenFlat) {
    const SceneState scene = RampScene();
    EXPECT_EQ(TerrainShade(scene, 10, 5), Rgb(0, 0, 64)); // at the water level
    EXPECT_EQ(TerrainShade(scene, 128, 5), Rgb(128, 128, 128)); // 127.5 -> 128
    EXPECT_EQ(TerrainShade(scene, 256, 5), Rgb(255, 255, 255));
    SceneState flat;
    EXPECT_EQ(TerrainShade(flat, 3, 4), Rgb(255, 0, 0));

    ImageMapPicture picture;
    OverLayTerrain(flat, picture, true);
    EXPECT_EQ(std::set<Colour>(picture.Pixels.begin(), picture.Pixels.end()),
              std::set<Colour>{Rgb(255, 0, 0)});
}

TEST(ImageMapShading, ReshadingKeepsColouredPaintAndReplacesGrey) {
    const SceneState scene = RampScene();
    ImageMapPicture picture;
    picture.set(100, 0, Rgb(0, 255, 0));   // paint
    picture.set(100, 1, Rgb(90, 90, 90));  // grey paint
    OverLayTerrain(scene, picture, false);
    EXPECT_EQ(picture.at(100, 0), Rgb(0, 255, 0));
    EXPECT_EQ(picture.at(100, 1), TerrainShade(scene, 100, 255));
    // Row r shows terrain row 256 - r; the terrain's row 0 and column 256 fall outside.
    EXPECT_EQ(picture.at(200, 255), TerrainShade(scene, 200, 1));

    OverLayTerrain(scene, picture, true);
    EXPECT_EQ(picture.at(100, 0), TerrainShade(scene, 100, 256));
}

} // namespace
} // namespace arbolith
