#include "placement/image_map_shading.h"
#include "placement_scene.h"

#include <gtest/gtest.h>

#include <set>

namespace arbolith {
namespace {

using testing::RampScene;

TEST(ImageMapShading, GreyByAltitudeBlueUnderWaterRedWhenFlat) {
    const SceneState scene = RampScene(testing::kRampWater);
    EXPECT_EQ(TerrainShade(scene, 10, 5), Rgb(0, 0, 64));       // at the water level
    EXPECT_EQ(TerrainShade(scene, 128, 5), Rgb(128, 128, 128)); // 127.5 -> 128
    EXPECT_EQ(TerrainShade(scene, 256, 5), Rgb(255, 255, 255));
    SceneState flat;
    EXPECT_EQ(TerrainShade(flat, 3, 4), Rgb(255, 0, 0));

    const ImageMapPicture shading = ShadeTerrain(flat);
    EXPECT_EQ(std::set<Colour>(shading.Pixels.begin(), shading.Pixels.end()),
              std::set<Colour>{Rgb(255, 0, 0)});
}

// The paint is a layer of its own: shading shows where nothing is painted, and a file gets the
// paint over grey only, so that no shade reads back as paint.
TEST(ImageMapShading, PaintLiesOverTheShadingAndNeverMixesWithIt) {
    const SceneState scene = RampScene(testing::kRampWater);
    const ImageMapPicture shading = ShadeTerrain(scene);
    // Row r shows terrain row 256 - r; the terrain's row 0 and column 256 fall outside.
    EXPECT_EQ(shading.at(100, 1), TerrainShade(scene, 100, 255));
    EXPECT_EQ(shading.at(200, 255), TerrainShade(scene, 200, 1));
    EXPECT_EQ(shading.at(10, 5), Rgb(0, 0, 64)); // under water

    ImageMapPicture paint;
    paint.set(100, 0, Rgb(0, 255, 0));
    paint.set(100, 1, Rgb(90, 90, 90)); // grey paint is paint too while it is in the window
    paint.set(9, 5, Rgb(0, 0, 250));
    const ImageMapPicture shown = ShadedUnderPaint(shading, paint);
    EXPECT_EQ(shown.at(100, 0), Rgb(0, 255, 0));
    EXPECT_EQ(shown.at(100, 1), Rgb(90, 90, 90));
    EXPECT_EQ(shown.at(100, 2), shading.at(100, 2));

    const ImageMapPicture file = PictureForFile(shading, paint);
    EXPECT_EQ(file.at(100, 0), Rgb(0, 255, 0));
    EXPECT_EQ(file.at(9, 5), Rgb(0, 0, 250)); // paint over water stays
    EXPECT_EQ(file.at(10, 5), Rgb(0, 0, 0));  // the water itself is not written as a colour
    EXPECT_EQ(file.at(100, 2), shading.at(100, 2));

    ErasePaintAt(scene, paint, 100, 256); // terrain row 256 is picture row 0
    EXPECT_EQ(paint.at(100, 0), kUnpainted);
    EXPECT_EQ(paint.at(100, 1), Rgb(90, 90, 90));
}

} // namespace
} // namespace arbolith
