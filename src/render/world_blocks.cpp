/*
 * Writes the sky, fog, cloud and water blocks of a scene script. The time t animates them: fog
 * turbulence, cloud cover, the cloud pattern and wind drift, and water waves. WriteWater picks its
 * material by pass. Its helpers close the texture block it opened, and WriteWater then closes the
 * material and the object.
 */
#include "render/world_blocks.h"

#include "core/angles.h"
#include "core/number_text.h"
#include "render/terrain_material.h"

#include <cmath>

namespace arbolith {

using pov::Col;
using pov::P;
using pov::S;
using pov::Sd;

float TerrainBaseAltitude(const SceneState& scene) {
    return static_cast<float>(scene.TerrainBaseHeight) -
           static_cast<float>(scene.TerrainHeightScale) / 2.0f;
}

// After scale 2 and translate -y, the gradient runs from 0 to 1 between y -1 and 1. The sky colour
// holds up to 0.998, and the narrow top band forms a pale disc. The rotations turn that top toward
// the sun; at altitude 90 there is no x rotation and the disc stays at the zenith.
void WriteSkySphere(pov::ScriptText& out, const SceneState& scene) {
    out.Line("sky_sphere {");
    out.Line("  pigment {");
    out.Line("    gradient y");
    out.Line("    color_map {");
    out.Line("      [ 0.0 color rgb ", Col(scene.SkyColour, 1), " ]");
    out.Line("      [ 0.9980 color rgb ", Col(scene.SkyColour, 1), " ]");
    out.Line("      [ 0.9997 color rgb <1,1,1> ]");
    out.Line("      [ 0.9998 color rgb <1,1,0.9> ]");
    out.Line("      [ 1.0 color rgb <1,1,0.9> ]");
    out.Line("      }");
    out.Line("    scale 2");
    out.Line("    translate -y");
    out.Line("    rotate x*", P(90 - scene.SunAltitude));
    out.Line("    rotate y*", P(scene.SunHead));
    out.Line("    }");
    out.Line("  }");
}

// Distance falls with the square of thickness: thickness 40 gives 32000 / 1600 = 20. Transparency
// divided by 10 becomes the transmit value.
void WriteFogLayer(pov::ScriptText& out, const FogLayer& fog, int position, double t) {
    const double thickness = fog.Thickness;
    const std::string transparency = ", " + SForm(fog.Transparency / 10.0f);
    out.Line("fog {");
    if (fog.Type != FogType::Constant) {
        out.Line("  fog_type 2");
        out.Line("  distance ", Sd(32000 / (thickness * thickness)));
        out.Line("  color rgbt ", Col(fog.Colour, 1, transparency));
        out.Line("  fog_alt ", Sd(fog.HalfHeight * 0.414213562));
        out.Line("  fog_offset ", S(fog.Base));
        // Turbulent fog varies its omega and lambda with t, mixed with the layer's position.
        if (fog.Turbulence > 0) {
            const double j = position;
            out.Line("  turbulence ", S(fog.Turbulence / 10.0f));
            out.Line("  octaves 5");
            out.Line("  omega ",
                     Sd(0.6 + fog.Swirliness * 0.01 * std::cos(kPi * t * 1.731579 / j)));
            out.Line("  lambda ", Sd(2 + fog.Swirliness * std::sin(kPi * t * j / 10)));
        }
    } else {
        out.Line("  fog_type 1");
        out.Line("  distance ", Sd(32000 / (thickness * thickness)));
        out.Line("  color rgbt ", Col(fog.Colour, 1, transparency));
    }
    out.Line("  }");
}

// Haze uses density in place of thickness: density 80 gives 64000 / 6400 = 10. It starts at the
// terrain's lowest altitude.
void WriteHazeFog(pov::ScriptText& out, const SceneState& scene) {
    const double density = scene.FogDensity;
    out.Line("fog {");
    out.Line("  fog_type 2");
    out.Line("  distance ", Sd(64000 / (density * density)));
    out.Line("  color rgbt < 0,0,0, 0.005 >");
    out.Line("  fog_alt ", Sd(scene.HalfHeight * 0.414213562));
    out.Line("  fog_offset ", S(TerrainBaseAltitude(scene)));
    out.Line("  }");
}

// At t 0 the cosine is 1, so the cover equals Coverage. It swings up to 80 when the cosine reaches
// -1; for example, Coverage 20 and Swirliness 50 reach 80 at t 3.
float CloudCover(const CloudLayer& cloud, double t) {
    const double coverage = cloud.Coverage;
    return static_cast<float>(coverage / 2 + 40 -
                              (80 - coverage) * std::cos(kPi * t * cloud.Swirliness / 150) / 2);
}

void WriteCloudLayer(pov::ScriptText& out, const CloudLayer& cloud, SkyLighting skyLightingType,
                     double t) {
    const float k = CloudCover(cloud, t);
    const float turbulence = cloud.Turbulence;
    out.Line("object { //Sky");
    out.Line("  plane { y, ", S(cloud.Height), " hollow }");
    out.Line("  pigment {");
    if (cloud.Type == CloudType::Cumulus) {
        out.Line("    bozo");
        out.Line("    turbulence <", S(turbulence / 4), ",", S(turbulence / 50), ",",
                 S(turbulence / 200), ">");
        out.Line("    octaves 6");
        out.Line("    omega 0.6");
    } else {
        out.Line(cloud.Type == CloudType::Stratus ? "    wrinkles" : "    bozo");
        out.Line("    turbulence ", S(turbulence / 5));
        out.Line("    octaves 6");
        out.Line("    omega 0.7");
    }
    out.Line("    lambda 2");
    out.Line("    color_map {");
    // With k 80 the stops fall at 0.5, 0.667 and 1.0, and the note reads 100%. A smaller k lowers
    // the fully transparent stop and leaves less cloud.
    out.Line("    // (Cloud cover for this frame: ", Sd(k / 0.8), "%");
    const std::string thin = "," + SForm(cloud.Transparency / 10.0f);
    // thinner lies between thin and full transmit: Transparency 0 gives 0.23 and Transparency 10
    // gives 1.0.
    const std::string thinner = "," + SForm((cloud.Transparency / 10.0 + 0.3) / 1.3);
    out.Line("      [0.0 color rgbt ", Col(cloud.Colour, 1, ",0.0"), " ]");
    out.Line("      [", S(k / 160), " color rgbt ", Col(cloud.Colour, 0.9f, thin), "  ]");
    out.Line("      [", S(k / 120), " color rgbt ", Col(cloud.Colour, 1, thinner), "  ]");
    out.Line("      [", S(k / 80), " color rgbt ", Col(cloud.Colour, 0.8f, ",1.0"), " ]");
    out.Line("      [1.0 color rgbt <0.0, 0.0, 0.0, 1.0> ]");
    out.Line("      }");
    out.Line("    scale <120,1,120>");
    // Sliding the pattern in y changes the slice the plane shows, so the shapes evolve over time
    // while the outer translate moves them with the wind.
    out.Line("    translate <0,", S(static_cast<float>(t * cloud.Swirliness / 100)), ",0>");
    out.Line("    }");
    out.Line("  finish {");
    // This depends on the enum's order: PointLight and every value after it get the brighter
    // ambient.
    out.Line(skyLightingType < SkyLighting::PointLight ? "    ambient rgb <2,2,2>"
                                                       : "    ambient rgb <6,6,6>");
    out.Line("    diffuse 0.0");
    out.Line("    brilliance 0");
    out.Line("    }");
    out.Line("  translate < ", S(static_cast<float>(cloud.WindX * t)), ",0,",
             S(static_cast<float>(cloud.WindY * t)), ">");
    out.Line("  no_shadow");
    out.Line("  }");
    out.Blank();
}

namespace {

// A ground plane 10 units below the water, in the plain terrain texture, gives the see-through
// water a floor beyond the height field's square.
void WriteGroundUnderWater(pov::ScriptText& out, const SceneState& scene) {
    out.Line("object { // Need Infinite Ground Plane under Water Plane");
    out.Line("  plane {y, ", S(scene.Waterlevel - 10), " }");
    out.Line("  material {");
    out.Line("    texture {");
    WritePlainTerrainTexture(out, scene.TerrainColour, "      ");
    out.Line("      }");
    out.Line("    }");
    out.Line("  }");
}

void WriteWaterMaterial(pov::ScriptText& out, const SceneState& scene, double t) {
    // Filter 0.9 and transmit 0.2 let the water tint what lies under it. Waves appear only with a
    // positive height: height 25 gives wrinkles 0.1 and a scale of about 0.83.
    out.Line("      pigment { color rgbft ", Col(scene.WaterColour, 1, ", 0.9, 0.2"), " }");
    if (scene.WaterWaveHeight > 0) {
        const float wave = scene.WaterWaveHeight;
        out.Line("      normal {");
        out.Line("        wrinkles ", S(wave / 250));
        out.Line("        translate <0,", S(static_cast<float>(t * scene.WaterSwirliness / 30)),
                 ",0>");
        out.Line("        scale <", S(wave / 30), ", 1, ", S(wave / 30), ">");
        out.Line("        }");
    }
    out.Line("      finish {");
    out.Line("        ambient 0.2");
    out.Line("        diffuse 0.1");
    out.Line("        reflection 0.3");
    out.Line("        specular 1");
    out.Line("        roughness 0.02");
    out.Line("        }");
    out.Line("      }");
    // The interior follows the closed texture inside the material. Its ior of 1.333 is water's
    // refractive index.
    out.Line("    interior {");
    out.Line("      ior 1.333");
    out.Line("      fade_distance 1");
    out.Line("      fade_power 1");
    out.Line("      }");
}

void WriteMaskMaterial(pov::ScriptText& out, const char* pigment) {
    out.Line(pigment);
    out.Line("      finish {");
    out.Line("        brilliance 0.0");
    out.Line("        ambient 0.0");
    out.Line("        diffuse 1.0");
    out.Line("        }");
    out.Line("      }");
}

} // namespace

void WriteWater(pov::ScriptText& out, const SceneState& scene, RenderType pass, double t) {
    const bool infinite = IsSet(scene.InfiniteWater);
    if (DrawsFullScene(pass) && infinite) WriteGroundUnderWater(out, scene);
    out.Line("object { //Water Plane");
    // The box keeps the water over x and z 0..257 and y -100..100, so the water shows only while
    // Waterlevel lies in that range.
    if (DrawsFullScene(pass) && !infinite) {
        // Without the infinite plane the water stays over the terrain's square.
        out.Line("  intersection {");
        out.Line("    plane {y, ", S(scene.Waterlevel), " }");
        out.Line("    box { <0,-100,0> <257,100,257> }");
        out.Line("    }");
    } else {
        out.Line("  plane {y, ", S(scene.Waterlevel), " }");
    }
    out.Line("  material {");
    out.Line("    texture {");
    switch (pass) {
    case RenderType::POVRayOnly:
    case RenderType::Background:
    case RenderType::WholeScene:
        WriteWaterMaterial(out, scene, t);
        break;
    case RenderType::ObjectsMask:
        WriteMaskMaterial(out, "      pigment { rgb <1,0,0> }");
        break;
    case RenderType::ShadowsMask:
    case RenderType::FalseShadowsMask:
        WriteMaskMaterial(out, "      pigment { rgb <1,1,1> }");
        break;
    }
    out.Line("  }");
    out.Line("}");
    out.Blank();
}

} // namespace arbolith
