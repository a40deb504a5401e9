/*
 * Assembles a tinygltf model with one buffer and one scene. Geometry, pictures and indices are
 * appended to buffer 0 as 4-byte-aligned views, and accessors describe them. Materials, textures,
 * nodes and extension names are added alongside. Every Add method returns the index of what it
 * appended, and that index is how a primitive, material or node refers to another part of the
 * model.
 */
#include "gltfexport/gltf_document.h"

#include <algorithm>
#include <limits>

namespace arbolith::gltf {

Document::Document() {
    model_.asset.version = "2.0";
    model_.asset.generator = "Arbolith";
    // Buffer 0 exists from construction on; AddView and Reserve use it without checking.
    model_.buffers.emplace_back();
    model_.scenes.emplace_back();
    model_.defaultScene = 0;
}

int Document::AddView(const void* bytes, std::size_t size, int target) {
    auto& data = model_.buffers[0].data;
    // Pads with zeros to a multiple of 4, for example 10 bytes to 12, so every view starts aligned
    // for floats and 32-bit indices.
    data.resize((data.size() + 3) / 4 * 4, 0);
    tinygltf::BufferView view;
    view.buffer = 0;
    // The offset is taken after the padding.
    view.byteOffset = data.size();
    view.byteLength = size;
    view.target = target;
    const auto* first = static_cast<const unsigned char*>(bytes);
    data.insert(data.end(), first, first + size);
    model_.bufferViews.push_back(view);
    return static_cast<int>(model_.bufferViews.size() - 1);
}

int Document::AddFloats(const std::vector<float>& values, int components, int target,
                        bool withBounds) {
    tinygltf::Accessor accessor;
    accessor.bufferView = AddView(values.data(), values.size() * sizeof(float), target);
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    // The count is in elements, not floats: 12 floats with 3 components gives 4 VEC3 values.
    accessor.count = values.size() / static_cast<std::size_t>(components);
    // Indexed by the component count, so 3 picks VEC3.
    static const int kTypes[] = {TINYGLTF_TYPE_SCALAR, TINYGLTF_TYPE_SCALAR, TINYGLTF_TYPE_VEC2,
                                 TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4};
    accessor.type = kTypes[components];
    if (withBounds) {
        // The minimum starts at the largest double and the maximum at the lowest, so the first
        // value replaces both; i % components picks the axis of the interleaved values x0 y0 z0 x1
        // and so on.
        accessor.minValues.assign(static_cast<std::size_t>(components),
                                  std::numeric_limits<double>::max());
        accessor.maxValues.assign(static_cast<std::size_t>(components),
                                  std::numeric_limits<double>::lowest());
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto c = i % static_cast<std::size_t>(components);
            accessor.minValues[c] = std::min<double>(accessor.minValues[c], values[i]);
            accessor.maxValues[c] = std::max<double>(accessor.maxValues[c], values[i]);
        }
    }
    model_.accessors.push_back(accessor);
    return static_cast<int>(model_.accessors.size() - 1);
}

int Document::AddIndices(const std::vector<std::uint32_t>& indices) {
    tinygltf::Accessor accessor;
    accessor.bufferView = AddView(indices.data(), indices.size() * sizeof(std::uint32_t),
                                  TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    accessor.count = indices.size();
    accessor.type = TINYGLTF_TYPE_SCALAR;
    model_.accessors.push_back(accessor);
    return static_cast<int>(model_.accessors.size() - 1);
}

tinygltf::Primitive Document::AddTriangles(const std::vector<float>& positions,
                                           const std::vector<float>& normals,
                                           const std::vector<std::uint32_t>& indices) {
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    // glTF requires bounds on POSITION accessors; the normals are written without them.
    primitive.attributes["POSITION"] = AddFloats(positions, 3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
    primitive.attributes["NORMAL"] = AddFloats(normals, 3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
    primitive.indices = AddIndices(indices);
    return primitive;
}

int Document::AddMaterial(const std::string& name, const float rgb[3], double roughness,
                          int texture, bool doubleSided) {
    tinygltf::Material material;
    material.name = name;
    // Opaque (alpha 1) and not metallic.
    material.pbrMetallicRoughness.baseColorFactor = {rgb[0], rgb[1], rgb[2], 1.0};
    material.pbrMetallicRoughness.metallicFactor = 0.0;
    material.pbrMetallicRoughness.roughnessFactor = roughness;
    material.pbrMetallicRoughness.baseColorTexture.index = texture;
    material.doubleSided = doubleSided;
    model_.materials.push_back(material);
    return static_cast<int>(model_.materials.size() - 1);
}

int Document::AddPicture(const std::string& name, const std::string& bytes,
                         const std::string& mimeType) {
    tinygltf::Image image;
    image.name = name;
    image.mimeType = mimeType;
    // The picture is stored in the buffer instead of being referenced by a URI; images pass a
    // target of 0.
    image.bufferView = AddView(bytes.data(), bytes.size(), 0);
    model_.images.push_back(image);
    // One linear, mipmapped sampler is made with the first picture, and every texture uses it as
    // sampler 0.
    if (model_.samplers.empty()) {
        tinygltf::Sampler sampler;
        sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
        model_.samplers.push_back(sampler);
    }
    tinygltf::Texture texture;
    texture.sampler = 0;
    texture.source = static_cast<int>(model_.images.size() - 1);
    model_.textures.push_back(texture);
    return static_cast<int>(model_.textures.size() - 1);
}

// Reserving ahead lets many following views append without repeated reallocation.
void Document::Reserve(std::size_t bytes) {
    auto& data = model_.buffers[0].data;
    data.reserve(data.size() + bytes);
}

int Document::AddNode(tinygltf::Node node) {
    model_.nodes.push_back(std::move(node));
    return static_cast<int>(model_.nodes.size() - 1);
}

void Document::UseExtension(const std::string& name, bool required) {
    auto add = [&](std::vector<std::string>& list) {
        // Names already listed are not added again; a required extension is also listed as used,
        // as glTF expects.
        if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
    };
    add(model_.extensionsUsed);
    if (required) add(model_.extensionsRequired);
}

} // namespace arbolith::gltf
