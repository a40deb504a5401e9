#pragma once
// A glTF document being built: one binary buffer that grows as views and accessors are added.

#include <tiny_gltf.h>

#include <cstdint>
#include <string>
#include <vector>

namespace arbolith::gltf {

class Document {
  public:
    Document();
    tinygltf::Model& model() { return model_; }
    const tinygltf::Model& model() const { return model_; }

    // A buffer view of the bytes (4-byte aligned in the buffer); target 0 for none.
    int AddView(const void* bytes, std::size_t size, int target);
    // Float accessors of VEC2/VEC3/VEC4 (components 2..4) or SCALAR; withBounds adds min/max.
    int AddFloats(const std::vector<float>& values, int components, int target, bool withBounds);
    int AddIndices(const std::vector<std::uint32_t>& indices);
    // A triangle list of positions (with bounds, as glTF asks) and normals, without material.
    tinygltf::Primitive AddTriangles(const std::vector<float>& positions,
                                     const std::vector<float>& normals,
                                     const std::vector<std::uint32_t>& indices);
    // A material with a base colour (0..1) and a roughness; texture -1 for none.
    int AddMaterial(const std::string& name, const float rgb[3], double roughness, int texture,
                    bool doubleSided);
    // A picture stored in the buffer; mimeType image/png or image/jpeg. Returns a texture index.
    int AddPicture(const std::string& name, const std::string& bytes, const std::string& mimeType);
    int AddNode(tinygltf::Node node);
    // Room for this many more bytes, so that large views are not copied as the buffer grows.
    void Reserve(std::size_t bytes);
    void UseExtension(const std::string& name, bool required);

  private:
    tinygltf::Model model_;
};

} // namespace arbolith::gltf
