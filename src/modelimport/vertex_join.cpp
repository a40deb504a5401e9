#include "modelimport/vertex_join.h"

#include <meshoptimizer.h>

namespace arbolith::modelimport {

namespace {

void Remap(std::vector<float>& values, std::size_t width, std::size_t vertexCount,
           std::size_t joinedCount, const std::vector<unsigned>& remap) {
    if (values.empty()) return;
    std::vector<float> joined(joinedCount * width);
    meshopt_remapVertexBuffer(joined.data(), values.data(), vertexCount, width * sizeof(float),
                              remap.data());
    values.swap(joined);
}

} // namespace

void JoinIdenticalVertices(ModelPart& part) {
    const std::size_t count = part.VertexCount();
    if (count == 0 || part.indices.empty()) return;
    std::vector<meshopt_Stream> streams;
    const auto add = [&](const std::vector<float>& values, std::size_t width) {
        if (!values.empty())
            streams.push_back({values.data(), width * sizeof(float), width * sizeof(float)});
    };
    add(part.positions, 3);
    add(part.normals, 3);
    add(part.uvs, 2);
    add(part.colours, 3);
    // Hashing every attribute at once is linear in the vertices, where a search by nearness (as
    // the model library's own joining does) took over a second for a million triangles.
    std::vector<unsigned> remap(count);
    const std::size_t joined =
        meshopt_generateVertexRemapMulti(remap.data(), part.indices.data(), part.indices.size(),
                                         count, streams.data(), streams.size());
    Remap(part.positions, 3, count, joined, remap);
    Remap(part.normals, 3, count, joined, remap);
    Remap(part.uvs, 2, count, joined, remap);
    Remap(part.colours, 3, count, joined, remap);
    meshopt_remapIndexBuffer(part.indices.data(), part.indices.data(), part.indices.size(),
                             remap.data());
}

} // namespace arbolith::modelimport
