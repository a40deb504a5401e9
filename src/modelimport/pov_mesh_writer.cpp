/*
 * Writes a model's levels of detail as POV-Ray text: first one texture table shared by all levels,
 * then, for each level, a macro that emits a mesh2 and is declared twice, once with real textures
 * and once with every slot set to the red texture. MakeTextureTable must run first, because the
 * texture declarations and each face's texture indices come from it. LevelMacro then writes
 * vertex, normal and uv blocks, the texture_list and FaceBlock's faces, in that order. All text is
 * appended to one string, which Flush hands to the optional sink once it reaches a mebibyte.
 */
#include "modelimport/pov_mesh_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

namespace arbolith::modelimport {

namespace {

// Flush runs after each vertex or face, so out passes this size by at most one item before the
// sink sees it.
constexpr std::size_t kSinkSize = 1 << 20;

// Shortest general notation with up to six significant digits: 0.123456789 becomes 0.123457 and
// 1.0 becomes 1.
void Number(std::string& out, float value) {
    char text[24];
    // Six significant digits keep a tree's leaves in place at a fraction of the text.
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    out.append(text, result.ptr);
}

void Integer(std::string& out, std::size_t value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

void Vector(std::string& out, const float* v, int count) {
    out += '<';
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        Number(out, v[i]);
    }
    out += '>';
}

// Vertex colours become one plain texture per distinct colour, rounded to 1/32 steps so that a
// model with smoothly varying colours does not get a texture per vertex.
using ColourKey = std::tuple<int, int, int>;

// Each channel is clamped to [0,1], multiplied by 31 and rounded to nearest with halves away from
// zero, so 0.5 maps to 16 and 1.2 to 31; equal keys share one texture.
ColourKey KeyOf(const float* rgb) {
    const auto q = [](float c) {
        return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 31));
    };
    return {q(rgb[0]), q(rgb[1]), q(rgb[2])};
}

// Entries hold the material textures first, one per material in material order, then one per
// distinct colour key in order of first appearance; entry N is declared as prefix_texN, and both
// maps index into entries.
struct TextureTable {
    std::vector<std::string> entries; // texture bodies without the mask switch
    std::vector<int> materialEntry;   // per material
    std::map<ColourKey, int> colourEntry;
};

const char* kFinish = " finish { ambient 0.12 diffuse 0.75 }";

std::string ColourTexture(const float* rgb) {
    std::string text = "pigment { color rgb ";
    Vector(text, rgb, 3);
    return text + " }" + kFinish;
}

// FaceBlock and MakeTextureTable must agree on this test, since colourEntry.at throws for a key
// that was never added.
bool UsesVertexColours(const Model& model, const ModelPart& part, const IncludeDescription& d) {
    const int texture = model.materials[part.material].texture;
    const bool textured = texture >= 0 && !d.texturePaths[texture].empty() && !part.uvs.empty();
    return !textured && !part.colours.empty();
}

// Only the first level's materials make entries, so every level's part.material must index that
// list.
TextureTable MakeTextureTable(const std::vector<Model>& levels, const IncludeDescription& d) {
    TextureTable table;
    const Model& model = levels.front();
    for (const ModelMaterial& material : model.materials) {
        table.materialEntry.push_back(static_cast<int>(table.entries.size()));
        if (material.texture >= 0 && !d.texturePaths[material.texture].empty()) {
            table.entries.push_back(
                "uv_mapping pigment { image_map { " + d.textureKinds[material.texture] + " \"" +
                d.texturePaths[material.texture] + "\" interpolate 2 } }" + kFinish);
        } else {
            table.entries.push_back(ColourTexture(material.colour));
        }
    }
    for (const Model& level : levels) {
        for (const ModelPart& part : level.parts) {
            if (!UsesVertexColours(level, part, d)) continue;
            for (std::size_t v = 0; v < part.VertexCount(); ++v) {
                const ColourKey key = KeyOf(&part.colours[v * 3]);
                if (table.colourEntry.count(key)) continue;
                // The entry stores the quantised colour k/31, not the vertex's own value: key 16
                // writes 0.516129.
                const float rgb[3] = {std::get<0>(key) / 31.0f, std::get<1>(key) / 31.0f,
                                      std::get<2>(key) / 31.0f};
                table.colourEntry[key] = static_cast<int>(table.entries.size());
                table.entries.push_back(ColourTexture(rgb));
            }
        }
    }
    return table;
}

void Flush(std::string& out, TextSink* sink) {
    if (sink != nullptr && out.size() >= kSinkSize) sink->Grown(out);
}

// Items follow part order, matching vertex_vectors; v restarts per part, so a new line starts
// every four vertices and at each part's first vertex. count must equal the number of items
// written.
template <typename Each>
void VectorBlock(std::string& out, TextSink* sink, const char* name, std::size_t count,
                 const Model& level, Each each) {
    out += "  ";
    out += name;
    out += " { ";
    Integer(out, count);
    for (const ModelPart& part : level.parts) {
        for (std::size_t v = 0; v < part.VertexCount(); ++v) {
            out += v % 4 == 0 ? ",\n    " : ", ";
            each(part, v);
            Flush(out, sink);
        }
    }
    out += "\n  }\n";
}

void FaceBlock(std::string& out, TextSink* sink, const Model& level, const TextureTable& table,
               const IncludeDescription& d) {
    out += "  face_indices { ";
    Integer(out, level.TriangleCount());
    // Parts' vertices are concatenated in vertex_vectors, so base shifts local indices: after a
    // part of 100 vertices, local index 5 becomes 105.
    std::size_t base = 0;
    for (const ModelPart& part : level.parts) {
        const bool perVertex = UsesVertexColours(level, part, d);
        const int entry = table.materialEntry[part.material];
        for (std::size_t i = 0; i < part.indices.size(); i += 3) {
            out += i % 12 == 0 ? ",\n    <" : ", <";
            for (int k = 0; k < 3; ++k) {
                if (k > 0) out += ',';
                Integer(out, base + part.indices[i + k]);
            }
            out += ">,";
            // A per-vertex-coloured face lists three texture indices, one per corner, looked up by
            // that corner's quantised colour; any other face lists its material's single entry.
            if (perVertex) {
                for (int k = 0; k < 3; ++k) {
                    if (k > 0) out += ',';
                    Integer(out,
                            table.colourEntry.at(KeyOf(&part.colours[part.indices[i + k] * 3])));
                }
            } else {
                Integer(out, entry);
            }
            Flush(out, sink);
        }
        base += part.VertexCount();
    }
    out += "\n  }\n";
}

void LevelMacro(std::string& out, TextSink* sink, const Model& level, int number,
                const TextureTable& table, const IncludeDescription& d) {
    // textured repeats the first half of UsesVertexColours; one textured part is enough to write
    // uv_vectors for the whole level.
    std::size_t vertices = 0;
    bool textured = false;
    for (const ModelPart& part : level.parts) {
        vertices += part.VertexCount();
        const int texture = level.materials[part.material].texture;
        textured =
            textured || (texture >= 0 && !d.texturePaths[texture].empty() && !part.uvs.empty());
    }
    const std::string name = LevelName(d.prefix, number);
    out += "#macro " + name + "_mesh(Red)\nmesh2 {\n";
    VectorBlock(
        out, sink, "vertex_vectors", vertices, level,
        [&](const ModelPart& part, std::size_t v) { Vector(out, &part.positions[v * 3], 3); });
    VectorBlock(
        out, sink, "normal_vectors", vertices, level,
        [&](const ModelPart& part, std::size_t v) { Vector(out, &part.normals[v * 3], 3); });
    if (textured) {
        VectorBlock(out, sink, "uv_vectors", vertices, level,
                    [&](const ModelPart& part, std::size_t v) {
                        // Parts without uvs get <0,0> for each vertex, so uv_vectors keeps one
                        // entry per vertex, aligned with vertex_vectors.
                        static const float kNone[2] = {0, 0};
                        Vector(out, part.uvs.empty() ? kNone : &part.uvs[v * 2], 2);
                    });
    }
    out += "  texture_list { ";
    Integer(out, table.entries.size());
    // For the mask, the red texture is repeated once per entry, so every face's texture index
    // stays in range.
    out += ",\n    #if (Red)\n      #local I = 0;\n      #while (I < ";
    Integer(out, table.entries.size());
    out += ")\n        texture { " + d.prefix +
           "_red }\n        #local I = I + 1;\n      #end\n"
           "    #else\n";
    for (std::size_t t = 0; t < table.entries.size(); ++t) {
        out += "      texture { " + d.prefix + "_tex" + std::to_string(t) + " }\n";
    }
    out += "    #end\n  }\n";
    FaceBlock(out, sink, level, table, d);
    out += "}\n#end\n#declare " + name + " = " + name + "_mesh(false)\n#declare " +
           MaskName(d.prefix, number) + " = " + name + "_mesh(true)\n\n";
}

} // namespace

// Prefix obj_oak and level 2 give obj_oak_L2, and MaskName then gives obj_oak_L2_mask.
std::string LevelName(const std::string& prefix, int level) {
    return prefix + "_L" + std::to_string(level);
}

std::string MaskName(const std::string& prefix, int level) {
    return LevelName(prefix, level) + "_mask";
}

void WriteModelInclude(const std::vector<Model>& levels, const IncludeDescription& d,
                       std::string& out, TextSink* sink) {
    // levels must not be empty, as MakeTextureTable reads levels.front(); the _texN declarations
    // are written ahead of every face that refers to them.
    const TextureTable table = MakeTextureTable(levels, d);
    out += "// " + d.title + "\n";
    out += "// Units: terrain units (about 10 m); the foot is at the origin, y is up.\n";
    for (std::size_t k = 0; k < levels.size(); ++k) {
        out += "//   " + LevelName(d.prefix, static_cast<int>(k + 1)) + " (and _mask)   ";
        Integer(out, levels[k].TriangleCount());
        out += " triangles\n";
    }
    out += "\n#declare " + d.prefix +
           "_red = texture { pigment { color rgb <1.0, 0.0, 0.0> }"
           " finish { diffuse 1.0 ambient 0.0 brilliance 0.0 } }\n";
    for (std::size_t t = 0; t < table.entries.size(); ++t) {
        out += "#declare " + d.prefix + "_tex" + std::to_string(t) + " = texture { " +
               table.entries[t] + " }\n";
    }
    out += "\n";
    // Whatever is left in out after the last level stays with the caller, as Flush only fires
    // above the threshold.
    for (std::size_t k = 0; k < levels.size(); ++k) {
        LevelMacro(out, sink, levels[k], static_cast<int>(k + 1), table, d);
    }
}

// Exact, case-sensitive lookup of the bare extension: "jpg" gives jpeg, while "JPG" or ".jpg" give
// an empty string.
std::string ImageMapKind(const std::string& extension) {
    static const std::map<std::string, std::string> kinds = {
        {"png", "png"}, {"jpg", "jpeg"}, {"jpeg", "jpeg"}, {"tga", "tga"},
        {"gif", "gif"}, {"tif", "tiff"}, {"tiff", "tiff"}, {"bmp", "bmp"},
        {"ppm", "ppm"}, {"hdr", "hdr"},  {"exr", "exr"}};
    const auto found = kinds.find(extension);
    return found == kinds.end() ? std::string() : found->second;
}

} // namespace arbolith::modelimport
