#pragma once
// A 3D model as the importer holds it between reading and writing: triangle meshes joined per
// material, with their materials and the textures they use.

#include <cstdint>
#include <string>
#include <vector>

namespace arbolith::modelimport {

// The module named in the error reports of a model import.
inline constexpr const char* kModelImportModule = "ImportModel";

// Where a material's diffuse texture comes from: a file next to the model, or image bytes
// embedded in the model file (glTF binary, FBX).
struct ModelTexture {
    std::string sourcePath;    // file on disk; empty for an embedded picture
    std::string embeddedBytes; // the compressed picture as stored in the model
    std::string extension;     // lower case, without the dot: "png", "jpg" ...
};

struct ModelMaterial {
    std::string name;
    float colour[3] = {0.7f, 0.7f, 0.7f}; // base colour, 0..1
    int texture = -1;                     // index into Model::textures, -1 = none
};

// The triangles of one material. Vertices are indexed; positions, normals, uvs and colours are
// parallel arrays (uvs and colours empty when the model has none).
struct ModelPart {
    int material = 0;
    std::vector<float> positions; // x, y, z
    std::vector<float> normals;   // x, y, z, unit length
    std::vector<float> uvs;       // u, v
    std::vector<float> colours;   // r, g, b
    std::vector<std::uint32_t> indices;

    std::size_t VertexCount() const { return positions.size() / 3; }
    std::size_t TriangleCount() const { return indices.size() / 3; }
};

struct Model {
    std::vector<ModelPart> parts;
    std::vector<ModelMaterial> materials;
    std::vector<ModelTexture> textures;
    std::vector<std::string> warnings; // for the user, one line each

    std::size_t TriangleCount() const {
        std::size_t count = 0;
        for (const ModelPart& part : parts) count += part.TriangleCount();
        return count;
    }
};

// Axis-aligned box of all positions of a model.
struct Bounds {
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
    float Size(int axis) const { return max[axis] - min[axis]; }
};

Bounds BoundsOf(const Model& model);

} // namespace arbolith::modelimport
