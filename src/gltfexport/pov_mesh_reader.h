#pragma once
// The mesh2 objects an include file declares (the starter plants and imported models), read
// back as triangles so that other programs can draw the same geometry.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace arbolith::gltf {

// One mesh2 in POV-Ray axes. normals and uvs are empty or have one entry per vertex.
struct PovMesh {
    std::vector<float> positions;           // x, y, z
    std::vector<float> normals;             // x, y, z
    std::vector<float> uvs;                 // u, v
    std::vector<std::uint32_t> indices;     // three per triangle
    std::vector<std::uint32_t> faceTexture; // per triangle, into textures (0 without a list)
    // The identifiers of the texture list, with macro arguments put in; "" for a texture
    // written out in place.
    std::vector<std::string> textures;
};

// Every mesh2 the text declares ("#declare NAME = mesh2 {...}", or a macro whose body is a
// mesh2 called as "#declare NAME = MACRO(ARGS)"), by identifier. A mesh2 that cannot be read
// (counts that do not match, an index out of range, blocks this reader does not take such as
// normal_indices) is left out; other declarations are not meshes and are left out too.
std::map<std::string, PovMesh> ReadMeshDeclarations(const std::string& text);

// The text with // and /* */ comments replaced by blanks (quoted strings kept).
std::string WithoutComments(const std::string& text);

// The body between the braces after "#declare NAME =" or "#local NAME =" (any keyword before the
// brace: texture, material, pigment); empty when the text does not declare it that way.
std::string DeclarationBody(const std::string& text, const std::string& name);

} // namespace arbolith::gltf
