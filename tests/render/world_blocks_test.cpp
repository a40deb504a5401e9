/*
 * Tests the writers of fog, cloud and water blocks, and CloudCover. Each writer puts POV-Ray text
 * into a string through pov::ScriptText.
 */
#include "render/world_blocks.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

// Writes fog layer number 2 at time t into a fresh string.
std::string Fog(const FogLayer& fog, double t) {
    std::string text;
    pov::ScriptText out(text);
    WriteFogLayer(out, fog, 2, t);
    return text;
}

TEST(WorldBlocks, FogTurbulenceLinesOnlyWhenTurbulent) {
    FogLayer fog;
    fog.Type = FogType::Ground;
    fog.Thickness = 30;
    fog.HalfHeight = 20;
    fog.Colour = Rgb(224, 224, 255);
    // With no turbulence the block has no turbulence line at all.
    EXPECT_EQ(Fog(fog, 0).find("turbulence"), std::string::npos);

    fog.Turbulence = 5;
    fog.Swirliness = 4;
    // Turbulence 5 and swirliness 4 at time 0 give these exact lines.
    const std::string still = Fog(fog, 0);
    EXPECT_NE(still.find("  turbulence  .5\r\n  octaves 5\r\n  omega  .64\r\n  lambda  2\r\n"),
              std::string::npos)
        << still;
    // Over time omega and lambda swirl.
    EXPECT_EQ(Fog(fog, 3).find("omega  .64\r\n"), std::string::npos);
}

TEST(WorldBlocks, CloudCoverSwingsFromCoverageTowardsEighty) {
    CloudLayer cloud;
    cloud.Coverage = 40;
    cloud.Swirliness = 10;
    // Coverage 40 is the start at time 0. With swirliness 10, at time 15 the cosine reaches -1 and
    // the cover reaches 80; swirliness 0 stops the swing.
    EXPECT_FLOAT_EQ(CloudCover(cloud, 0), 40);
    EXPECT_NEAR(CloudCover(cloud, 15), 80, 1e-4); // cos(pi) turns the swing fully
    cloud.Swirliness = 0;
    EXPECT_FLOAT_EQ(CloudCover(cloud, 15), 40);
}

TEST(WorldBlocks, CumulusUsesVectorTurbulenceAndBrightAmbientForSkyLighting) {
    CloudLayer cloud;
    cloud.Type = CloudType::Cumulus;
    cloud.Turbulence = 8;
    cloud.Coverage = 50;
    std::string text;
    pov::ScriptText out(text);
    // Cumulus writes bozo with vector turbulence, and point-light sky lighting gives the bright
    // ambient.
    WriteCloudLayer(out, cloud, SkyLighting::PointLight, 0);
    EXPECT_NE(text.find("    bozo\r\n    turbulence < 2, .16, .04>\r\n    octaves 6\r\n"
                        "    omega 0.6\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    ambient rgb <6,6,6>\r\n"), std::string::npos);
}

TEST(WorldBlocks, WaterByPass) {
    SceneState scene;
    scene.Waterlevel = 2;
    scene.WaterWaveHeight = 0;
    std::string full, mask;
    pov::ScriptText fullOut(full), maskOut(mask);
    // The same water is written for the full pass and for the objects mask.
    scene.InfiniteWater = kTrue;
    WriteWater(fullOut, scene, RenderType::POVRayOnly, 0);
    WriteWater(maskOut, scene, RenderType::ObjectsMask, 0);
    EXPECT_NE(full.find("  plane {y, -8 }"), std::string::npos); // ground 10 below the water
    EXPECT_EQ(full.find("intersection"), std::string::npos);
    EXPECT_EQ(full.find("normal {\r\n        wrinkles"), std::string::npos); // no waves
    // The mask pass paints the water plain red and writes no infinite ground.
    EXPECT_NE(mask.find("      pigment { rgb <1,0,0> }"), std::string::npos);
    EXPECT_EQ(mask.find("Infinite Ground"), std::string::npos);
}

} // namespace
} // namespace arbolith
