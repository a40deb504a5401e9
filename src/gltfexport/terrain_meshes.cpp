/*
 * Builds glTF meshes for the scene's terrain grid and water plane, scaled to metres by the factor
 * TerrainMetresPerUnit reads from the terrain file's header. TerrainMetresPerUnit runs first, and
 * its result is passed as metresPerUnit to both mesh builders. Each builder appends one mesh to
 * the document's model and returns that mesh's index. Terrain vertices carry positions,
 * central-difference normals and vertex colours; the water is one flat quad at the water level.
 */
#include "gltfexport/terrain_meshes.h"

#include "core/paths.h"
#include "terrain/terragen_format.h"
#include "terrain/terrain_map.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace arbolith::gltf {

namespace {

// Maps a 0..255 channel onto 0..1; for example, 128 becomes about 0.502.
float Channel(int value) { return static_cast<float>(value) / 255.0f; }

// Pushes three floats in red, green, blue order, matching the three-component COLOR_0 accessor
// that AddTerrainMesh builds from this vector.
void PushColour(std::vector<float>& colours, Colour c) {
    colours.push_back(Channel(RedOf(c)));
    colours.push_back(Channel(GreenOf(c)));
    colours.push_back(Channel(BlueOf(c)));
}

} // namespace

std::optional<double> TerrainMetresPerUnit(const SceneState& scene, ErrorReport& failure) {
    const std::string path = ResolveInProgramFolder(scene.ProgramFolder, scene.TerrainFile);
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // The Closer deleter closes the file on every return below, including the one after the catch.
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        // The errno text from ErrnoReport is kept, with the path in front of it.
        failure = ErrnoReport(errno, "glTF Export", path);
        failure.description = "Cannot read the terrain file " + path + ": " + failure.description;
        return std::nullopt;
    }
    TerragenHeader header;
    // A reader error and a header without elevation data both end as the same bad-format report.
    try {
        TerragenReader in(file.get());
        if (!ScanTerragenHeader(in, header))
            throw TerragenReadError{"No ALTW elevation data found"};
    } catch (const TerragenReadError& error) {
        failure = ErrorReport{"Cannot read the terrain file " + path + ": " + error.description,
                              kErrorBadFormat, "glTF Export", path};
        return std::nullopt;
    }
    // The negated comparison also rejects NaN, and isfinite rejects infinity; only the X scale is
    // checked and returned.
    if (!(header.scaleX > 0) || !std::isfinite(header.scaleX)) {
        failure = ErrorReport{"The terrain file " + path + " declares a scale that is not above 0",
                              kErrorBadValue, "glTF Export", path};
        return std::nullopt;
    }
    return header.scaleX;
}

int AddTerrainMesh(const SceneState& scene, Document& document, double metresPerUnit) {
    const int nx = scene.TerrainPointsX, ny = scene.TerrainPointsY;
    const auto k = static_cast<float>(metresPerUnit);
    const double range = static_cast<double>(scene.MaxAltitude) - scene.MinAltitude;
    // Maps altitudes onto 0..255 colour levels. Flat terrain (a range of 0 or less) gives 0, so
    // every level is 0 and there is no division by zero. For example, min 0 and max 510 give 0.5.
    const double levelScale = range > 0 ? 255.0 / range : 0;
    std::vector<float> positions, normals, colours;
    // Every grid point adds three floats to each of the three vectors, so all three reserve the
    // same capacity.
    positions.reserve(static_cast<std::size_t>(nx) * ny * 3);
    normals.reserve(positions.capacity());
    colours.reserve(positions.capacity());
    // Clamping makes an edge point its own missing neighbour, so at the border the difference
    // spans one step but is still halved.
    const auto height = [&](int x, int y) {
        return scene.Terrain.at(std::clamp(x, 0, nx - 1), std::clamp(y, 0, ny - 1));
    };
    for (int y = 0; y < ny; ++y) {
        for (int x = 0; x < nx; ++x) {
            const float h = scene.Terrain.at(x, y);
            // Terrain x runs east, y north, heights up: glTF x, -z and y.
            positions.insert(positions.end(), {x * k, h * k, -static_cast<float>(y) * k});
            // The slope is in height units per grid step; positions scale both axes by k, so the
            // normal needs no extra scaling.
            const double dx = (height(x + 1, y) - height(x - 1, y)) / 2.0;
            const double dy = (height(x, y + 1) - height(x, y - 1)) / 2.0;
            // The normal is (-dx, 1, dy) after the terrain y is flipped to glTF -z, then
            // normalised. For example, dx 1 and dy 0 give length about 1.414 and the normal
            // (-0.707, 0.707, 0).
            const double length = std::sqrt(dx * dx + 1 + dy * dy);
            normals.insert(normals.end(),
                           {static_cast<float>(-dx / length), static_cast<float>(1 / length),
                            static_cast<float>(dy / length)});
            // Points at or below the water level take the water colour, so the shore under the
            // water plane matches it.
            if (h <= scene.Waterlevel) {
                PushColour(colours, scene.WaterColour);
            } else {
                // For example, min 0, levelScale 0.5 and h 100 give level 50.
                const int level =
                    static_cast<int>(std::lround((h - scene.MinAltitude) * levelScale));
                PushColour(colours, MapSampleColour(h, scene.Waterlevel, level));
            }
        }
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(nx - 1) * (ny - 1) * 6);
    // Vertices were pushed row by row, so point (x, y) has index y*nx + x. For example, with nx 3
    // the first cell gives the triangles (0,1,3) and (1,4,3).
    for (int y = 0; y + 1 < ny; ++y) {
        for (int x = 0; x + 1 < nx; ++x) {
            const auto a = static_cast<std::uint32_t>(y * nx + x);
            const auto b = a + 1, c = a + static_cast<std::uint32_t>(nx), d = c + 1;
            indices.insert(indices.end(), {a, b, c, b, d, c}); // counter-clockwise from above
        }
    }
    tinygltf::Primitive primitive = document.AddTriangles(positions, normals, indices);
    primitive.attributes["COLOR_0"] =
        document.AddFloats(colours, 3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
    // glTF multiplies the base colour by COLOR_0, so a white base leaves the vertex colours
    // unchanged.
    const float white[3] = {1, 1, 1};
    primitive.material = document.AddMaterial("Terrain", white, 0.9, -1, false);
    tinygltf::Mesh mesh;
    mesh.name = "Terrain";
    mesh.primitives.push_back(primitive);
    document.model().meshes.push_back(mesh);
    // The index of the mesh just appended.
    return static_cast<int>(document.model().meshes.size() - 1);
}

int AddWaterMesh(const SceneState& scene, Document& document, double metresPerUnit) {
    // The negated test also treats a NaN water level as no water.
    if (!(scene.Waterlevel > -1000)) return -1;
    const auto k = static_cast<float>(metresPerUnit);
    // The quad covers the grid's extent, (points - 1) steps each way. For example, 257 points at
    // 30 metres span 7680 metres; north is negative because terrain y maps to glTF -z.
    const float east = static_cast<float>(scene.TerrainPointsX - 1) * k;
    const float north = -static_cast<float>(scene.TerrainPointsY - 1) * k;
    const float level = scene.Waterlevel * k;
    // The corners are origin, east, north and north-east. The indices give the same winding as the
    // terrain's cells, so the upward normals match.
    const std::vector<float> positions = {0, level, 0,     east, level, 0,
                                          0, level, north, east, level, north};
    const std::vector<float> normals = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    tinygltf::Primitive primitive = document.AddTriangles(positions, normals, {0, 1, 2, 1, 3, 2});
    const float colour[3] = {Channel(RedOf(scene.WaterColour)), Channel(GreenOf(scene.WaterColour)),
                             Channel(BlueOf(scene.WaterColour))};
    primitive.material = document.AddMaterial("Water", colour, 0.05, -1, false);
    tinygltf::Mesh mesh;
    mesh.name = "Water";
    mesh.primitives.push_back(primitive);
    document.model().meshes.push_back(mesh);
    return static_cast<int>(document.model().meshes.size() - 1);
}

} // namespace arbolith::gltf
