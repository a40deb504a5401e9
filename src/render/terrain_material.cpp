/*
 * Writes the terrain material pieces shared by the scene scripts, prefixing each line with the
 * caller's indent so it nests inside the surrounding block.
 */
#include "render/terrain_material.h"

#include "render/pov_file_names.h"

#include <algorithm>
#include <cctype>

namespace arbolith {

// "Maps/Ground.TGA" gives tga "Maps/Ground.TGA". A name shorter than three characters is used
// whole as the type.
std::string ImageReference(const std::string& file) {
    std::string type = file.size() >= 3 ? file.substr(file.size() - 3) : file;
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type + " \"" + file + "\"";
}

void WritePlainTerrainTexture(pov::ScriptText& out, Colour colour, std::string_view indent) {
    out.Line(indent, "pigment { rgb ", pov::Col(colour, 1), " }");
    out.Line(indent, "normal { granite, 0.8 scale <3,1,3> }");
    out.Line(indent, "finish {");
    out.Line(indent, "  ambient 0.3");
    out.Line(indent, "  diffuse 0.8");
    out.Line(indent, "  brilliance 1.0");
    out.Line(indent, "  }");
}

// once stops the picture repeating, and interpolate 2 smooths it. Scaling by 256 and turning it
// about x lays the unit picture over the 0..256 square in x and z.
void WriteTerrainImagePigment(pov::ScriptText& out, const SceneState& scene,
                              std::string_view indent) {
    out.Line(indent, "pigment {");
    out.Line(indent, "  image_map {");
    out.Line(indent, "    ", ImageReference(PovFileName(scene.ProgramFolder, scene.Texture)));
    out.Line(indent, "    once");
    out.Line(indent, "    interpolate 2");
    out.Line(indent, "    }");
    out.Line(indent, "  scale  <256, 256, 256>");
    out.Line(indent, "  rotate  x*90");
    out.Line(indent, "  }");
}

} // namespace arbolith
