#include "modelimport/mesh_levels.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cstdint>
#include <future>

namespace arbolith::modelimport {

namespace {

// Relative deformation (of the part's size) a simplification may cause.
constexpr float kLockedError = 0.02f;
constexpr float kFreeError = 0.05f;

template <typename T>
void CopyVertex(const std::vector<T>& from, std::vector<T>& to, std::size_t vertex,
                std::size_t width) {
    if (from.empty()) return;
    to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(vertex * width),
              from.begin() + static_cast<std::ptrdiff_t>((vertex + 1) * width));
}

// Index buffers that join vertices by position and uv alone: normals split by hard edges must
// not look like open borders to the simplifier. With useUv false, uv seams are joined too.
std::vector<std::uint32_t> ShadowIndices(const ModelPart& part, bool useUv) {
    const std::size_t count = part.VertexCount();
    const bool uv = useUv && !part.uvs.empty();
    const std::size_t width = uv ? 5 : 3;
    std::vector<float> keys(count * width);
    for (std::size_t v = 0; v < count; ++v) {
        std::copy_n(&part.positions[v * 3], 3, &keys[v * width]);
        if (uv) std::copy_n(&part.uvs[v * 2], 2, &keys[v * width + 3]);
    }
    std::vector<std::uint32_t> shadow(part.indices.size());
    meshopt_generateShadowIndexBuffer(shadow.data(), part.indices.data(), part.indices.size(),
                                      keys.data(), count, width * sizeof(float),
                                      width * sizeof(float));
    return shadow;
}

std::vector<std::uint32_t> Simplify(const ModelPart& part, std::size_t targetIndices) {
    std::vector<std::uint32_t> best = part.indices, out;
    // Keeps the smallest result; true once it is near enough the target.
    const auto keep = [&] {
        if (!out.empty() && out.size() < best.size()) best.swap(out);
        return best.size() <= 2 * targetIndices;
    };
    const auto run = [&](const std::vector<std::uint32_t>& indices, unsigned options, float error) {
        out.resize(indices.size());
        out.resize(meshopt_simplify(out.data(), indices.data(), indices.size(),
                                    part.positions.data(), part.VertexCount(), sizeof(float) * 3,
                                    targetIndices, error, options, nullptr));
        return keep();
    };
    const std::vector<std::uint32_t> withSeams = ShadowIndices(part, true);
    if (run(withSeams, meshopt_SimplifyLockBorder, kLockedError)) return best;
    if (run(withSeams, 0, kFreeError)) return best;
    const std::vector<std::uint32_t> joined = ShadowIndices(part, false);
    if (!part.uvs.empty() && run(joined, 0, kFreeError)) return best;
    // Meshes the simplifier cannot collapse (edges shared by more than two triangles, as in
    // two-sided surfaces) are clustered instead; the outline suffers a little, but a far level
    // of a few hundred pixels hides that.
    out.resize(joined.size());
    out.resize(meshopt_simplifySloppy(out.data(), joined.data(), joined.size(),
                                      part.positions.data(), part.VertexCount(), sizeof(float) * 3,
                                      targetIndices, kFreeError, nullptr));
    keep();
    return best;
}

} // namespace

ModelPart CompactPart(const ModelPart& part, std::vector<std::uint32_t> indices) {
    ModelPart out;
    out.material = part.material;
    std::vector<std::uint32_t> remap(part.VertexCount(), UINT32_MAX);
    for (std::uint32_t& index : indices) {
        if (remap[index] == UINT32_MAX) {
            remap[index] = static_cast<std::uint32_t>(out.VertexCount());
            CopyVertex(part.positions, out.positions, index, 3);
            CopyVertex(part.normals, out.normals, index, 3);
            CopyVertex(part.uvs, out.uvs, index, 2);
            CopyVertex(part.colours, out.colours, index, 3);
        }
        index = remap[index];
    }
    out.indices = std::move(indices);
    return out;
}

std::vector<Model> MakeLevels(const Model& model, int levels) {
    // Every level is simplified from the full model, so the levels are worked out side by side.
    std::vector<std::future<Model>> simpler;
    std::size_t divisor = 1;
    for (int level = 2; level <= levels; ++level) {
        divisor *= 4;
        simpler.push_back(std::async(std::launch::async, [&model, divisor] {
            Model out;
            out.materials = model.materials;
            out.textures = model.textures;
            for (const ModelPart& part : model.parts) {
                const std::size_t target =
                    std::max<std::size_t>(3, part.indices.size() / divisor / 3 * 3);
                std::vector<std::uint32_t> indices = Simplify(part, target);
                if (!indices.empty()) out.parts.push_back(CompactPart(part, std::move(indices)));
            }
            return out;
        }));
    }
    std::vector<Model> result{model};
    for (std::future<Model>& level : simpler) {
        Model next = level.get();
        const std::size_t triangles = next.TriangleCount();
        if (triangles == 0 || triangles >= result.back().TriangleCount() * 9 / 10) continue;
        result.push_back(std::move(next));
    }
    return result;
}

} // namespace arbolith::modelimport
