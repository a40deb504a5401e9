/*
 * Writes the lights and terrain blocks of a scene script, shaped by the pass in
 * scene.CurrentRenderType. POVRayOnly and Background get a visible sun, optional reverse and sky
 * lights, and the full terrain material. WholeScene gets a plain sun and a flat terrain. The mask
 * passes get white lights and flat-coloured terrain: green for ObjectsMask, white for the shadow
 * masks. WriteTerrain opens the object and material blocks and leaves them to its material helper,
 * so each helper must end by closing its texture, the material and the object.
 */
#include "render/script_blocks.h"

#include "render/pov_file_names.h"
#include "render/terrain_material.h"

namespace arbolith {

using pov::Col;
using pov::P;
using pov::S;
using pov::Vec;

namespace {

// The sun starts 10000 units along z. It is tilted by the altitude about x, then turned by the
// heading about y, and that order fixes its direction. The final translate centres it on
// scene.Target instead of the origin.
void WriteSun(pov::ScriptText& out, const SceneState& scene) {
    out.Line("light_source {");
    out.Line("  <0,0,10000>");
    out.Line("  color rgb ", Col(scene.SunColour, 0.85f));
    out.Line("  rotate -x*", P(scene.SunAltitude));
    out.Line("  rotate y*", P(scene.SunHead));
    out.Line("  translate ", Vec(scene.Target));
    // looks_like puts a radius-300 sphere with a very high ambient at the light, so the sun shows
    // as a bright disc in the sky.
    out.Line("  looks_like {  object { sphere { <0,0,0>, 300 pigment { color rgb ",
             Col(scene.SunColour, 1), " } finish { ambient 10 brilliance 0 } } } }");
    out.Line("}");
    // The reverse light shines from the opposite heading at the same altitude. It is shadowless,
    // so it fills in the dark sides without casting a second set of shadows.
    if (IsSet(scene.UseReverseLight)) {
        out.Line("light_source {");
        out.Line("  <0,0,10000>");
        out.Line("  color rgb ", Col(scene.AmbientColour, 0.3f));
        out.Line("  rotate -x*", P(scene.SunAltitude));
        out.Line("  rotate y*", P(scene.SunHead + 180));
        out.Line("  translate ", Vec(scene.Target));
        out.Line("  shadowless");
        out.Line("}");
    }
    // Point and area sky lighting add a fixed light at <128,512,128>. The area variant spreads it
    // over a 2 by 2 grid spanning 128 units in x and z, which softens its shadows.
    if (scene.SkyLightingType == SkyLighting::PointLight ||
        scene.SkyLightingType == SkyLighting::AreaLight) {
        out.Line("light_source {");
        out.Line("  <128,512,128>");
        out.Line("  color rgb ", Col(scene.AmbientColour, 0.5f));
        if (scene.SkyLightingType == SkyLighting::AreaLight)
            out.Line("  area_light <128,0,0>, <0,0,128>, 2, 2");
        out.Line("}");
    }
}

// Order matters: a POV-Ray material_map selects a texture by the image's colour index, so index 0
// takes the first name, index 1 the second, and so on.
constexpr const char* kTerrainTextures[] = {
    "tex000_grass1", "tex001_grass2", "tex002_grass3", "tex003_grass4", "tex004_stone1",
    "tex005_stone2", "tex006_stone3", "tex007_stone4", "tex008_water1", "tex009_water2",
    "tex010_water3", "tex011_water4", "tex012_snow1",  "tex013_snow2",  "tex014_snow3",
    "tex015_snow4",  "tex016_sand1",  "tex017_sand2",  "tex018_sand3",  "tex019_sand4",
    "tex020_mud1",   "tex021_mud2",   "tex022_mud3",   "tex023_mud4",
};

// There are three cases. With no texture file the plain terrain colour is used. With MaterialMap
// set, a material_map is used. Otherwise the picture becomes a pigment with granite bumps and a
// finish that depends on the season.
void WriteFullSceneTerrainMaterial(pov::ScriptText& out, const SceneState& scene) {
    out.Line("    texture {");
    if (scene.Texture.empty()) {
        WritePlainTerrainTexture(out, scene.TerrainColour, "      ");
    } else if (IsSet(scene.MaterialMap)) {
        out.Line("      material_map {");
        out.Line("        ", ImageReference(PovFileName(scene.ProgramFolder, scene.Texture)));
        out.Line("        once ");
        for (const char* name : kTerrainTextures) out.Line("        texture { ", name, " }");
        out.Line("        }");
        // The map covers a unit square. Scale 256 stretches it and rotate x*90 lays it flat on the
        // ground, the same placement WriteTerrainImagePigment uses.
        out.Line("      scale 256");
        out.Line("      rotate  x*90");
    } else {
        WriteTerrainImagePigment(out, scene, "      ");
        out.Line("      normal { granite, 0.8 scale <2, 1, 2> } ");
        out.Line("      finish {");
        if (scene.Season == SeasonOfYear::Winter) {
            out.Line("        ambient 0.3");
            out.Line("        diffuse 1.0");
            out.Line("        brilliance 0.5");
        } else {
            out.Line("        ambient 0.3");
            out.Line("        diffuse 0.8");
            out.Line("        brilliance 1");
        }
        out.Line("        }");
    }
    // These close the texture, the material and the object that WriteTerrain opened.
    out.Line("      }");
    out.Line("    }");
    out.Line("}");
}

// The finish is written after the material closes, so it stands at object level.
void WriteWholeSceneTerrainMaterial(pov::ScriptText& out, const SceneState& scene) {
    out.Line("  texture {");
    if (scene.Texture.empty()) {
        out.Line("    pigment { rgb ", Col(scene.TerrainColour, 1), " }");
    } else {
        WriteTerrainImagePigment(out, scene, "  ");
    }
    out.Line("    }");
    out.Line("  }");
    out.Line("finish {");
    out.Line("  ambient 0.3");
    out.Line("  diffuse 0.7");
    out.Line("  brilliance 1.0");
    out.Line("  }");
    out.Line("}");
}

void WriteMaskTerrainMaterial(pov::ScriptText& out, const char* pigment) {
    out.Line("  texture {");
    out.Line(pigment);
    out.Line("    }");
    out.Line("  }");
    out.Line("finish {");
    out.Line("  brilliance 0.0");
    out.Line("  ambient 0.0");
    out.Line("  diffuse 1.0");
    out.Line("  }");
    out.Line("}");
}

} // namespace

void WriteLights(pov::ScriptText& out, const SceneState& scene) {
    switch (scene.CurrentRenderType) {
    case RenderType::POVRayOnly:
    case RenderType::Background:
        WriteSun(out, scene);
        break;
    case RenderType::WholeScene:
        out.Line("light_source {");
        out.Line("<0,0,10000>");
        out.Line("color rgb ", Col(scene.SunColour, 1));
        out.Line("rotate -x*", P(scene.SunAltitude));
        out.Line("rotate y*", P(scene.SunHead));
        out.Line("translate ", Vec(scene.Target));
        out.Line("}");
        break;
    // Rotating <0,0,0> leaves it at the origin, so only the translate counts: this light sits at
    // the camera and casts no shadows.
    case RenderType::ObjectsMask:
        out.Line("light_source {");
        out.Line("<0,0,0>");
        out.Line("color rgb <1,1,1>");
        out.Line("shadowless");
        out.Line("rotate -x*", P(scene.SunAltitude));
        out.Line("rotate y*", P(scene.SunHead));
        out.Line("translate ", Vec(scene.Camera));
        out.Line("}");
        break;
    // The shadow masks keep a white sun from the full scene's direction, with shadows, so the
    // shadows fall on the white terrain.
    case RenderType::ShadowsMask:
    case RenderType::FalseShadowsMask:
        out.Line("light_source {");
        out.Line("<0,0,10000>");
        out.Line("color < 1, 1, 1 >");
        out.Line("rotate -x*", P(scene.SunAltitude));
        out.Line("rotate y*", P(scene.SunHead));
        out.Line("translate ", Vec(scene.Target));
        out.Line("}");
        break;
    }
    out.Blank();
}

void WriteTerrain(pov::ScriptText& out, const SceneState& scene) {
    const RenderType pass = scene.CurrentRenderType;
    // base is the terrain's lowest point. For example, base height 100 and height scale 50 give
    // 75, and the field then spans 75 to 125. n and m are the cell counts, one less than the point
    // counts.
    const float base = static_cast<float>(scene.TerrainBaseHeight) -
                       static_cast<float>(scene.TerrainHeightScale) / 2.0f;
    const float n = static_cast<float>(scene.TerrainPointsX - 1);
    const float m = static_cast<float>(scene.TerrainPointsY - 1);
    // Infinite water adds a plane in the terrain colour at that lowest level, extending the ground
    // beyond the height field's square.
    if (DrawsFullScene(pass) && IsSet(scene.InfiniteWater)) {
        out.Line("object { ");
        out.Line("  plane { y, ", S(base), " hollow }");
        out.Line("  pigment { rgb ", Col(scene.TerrainColour, 1), " }");
        out.Line("  finish {");
        out.Line("    ambient 0.3");
        out.Line("    diffuse 0.8");
        out.Line("    brilliance 1.0");
        out.Line("    }");
        out.Line("  }");
        out.Blank();
    }
    out.Line("object {  ");
    out.Line("  height_field {");
    out.Line("    tga \"", PovFileName(scene.ProgramFolder, scene.TargaFile), "\"");
    out.Line("    water_level 0.0");
    if (DrawsFullScene(pass)) out.Line("    smooth");
    out.Line("    }");
    // The heightfield image is mirrored in x; the negative scale and the shift put it back.
    out.Line("  scale < -", P(n), ", ", S(static_cast<float>(scene.TerrainHeightScale)), ", ", P(m),
             ">");
    // With 257 points, n is 256: the scale puts x at -256..0, and this shift moves it back to
    // 0..256.
    out.Line("  translate <", P(n), ",", S(base), ",0>");
    out.Blank();
    out.Line("  material {");
    switch (pass) {
    case RenderType::POVRayOnly:
    case RenderType::Background:
        WriteFullSceneTerrainMaterial(out, scene);
        break;
    case RenderType::WholeScene:
        WriteWholeSceneTerrainMaterial(out, scene);
        break;
    case RenderType::ObjectsMask:
        WriteMaskTerrainMaterial(out, "    pigment { rgb <0,1,0> }");
        break;
    case RenderType::ShadowsMask:
    case RenderType::FalseShadowsMask:
        WriteMaskTerrainMaterial(out, "    pigment { rgb <1,1,1> }");
        break;
    }
}

// POV-Ray needs each #declare before the name is used, so this block comes ahead of the objects.
// The material and the texture are the same pure red with no ambient.
void WriteRedDeclarations(pov::ScriptText& out) {
    out.Line("#declare Arbolith_AllRedMaterial =");
    out.Line("  material {");
    out.Line("    texture {");
    out.Line("      pigment { ");
    out.Line("        color rgb <1.0, 0.0, 0.0>");
    out.Line("        }");
    out.Line("      finish {");
    out.Line("        diffuse 1.0");
    out.Line("        ambient 0.0");
    out.Line("        brilliance 0.0");
    out.Line("        }");
    out.Line("      }");
    out.Line("    }");
    out.Blank();
    out.Line("#declare Arbolith_AllRedTexture =");
    out.Line("    texture {");
    out.Line("      pigment { ");
    out.Line("        color rgb <1.0, 0.0, 0.0>");
    out.Line("        }");
    out.Line("      finish {");
    out.Line("        diffuse 1.0");
    out.Line("        ambient 0.0");
    out.Line("        brilliance 0.0");
    out.Line("        }");
    out.Line("      }");
    out.Blank();
}

} // namespace arbolith
