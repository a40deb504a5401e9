/*
 * Turns the scene into vertex arrays for the hardware preview: terrain strips shaded by
 * LightFactor, a water quad, one vertical line per placed copy, and arrows for objects on flight
 * paths. Each group lives in a VertexRuns, filled only through StartRun and Append, so that Starts
 * and Counts stay in step with Vertices. Vertex writes every point in the drawing axes, putting
 * the height second and grid y third.
 */
#include "preview/hardware_geometry.h"

#include "placement/find_flight_path.h"
#include "terrain/directions.h"

#include <algorithm>
#include <cmath>

namespace arbolith {

namespace {

constexpr double kRadiansPerDegree = 0.01745329252;

// The highest grid index used along an axis, at most kSize - 2; for 129 points on a large enough
// grid this gives 128.
int LastPoint(std::int16_t points) { return std::min<int>(points, TerrainGrid::kSize - 1) - 1; }

ColouredVertex Vertex(double x, double y, double altitude, float r, float g, float b) {
    return {static_cast<float>(x), static_cast<float>(altitude), static_cast<float>(y), r, g, b, 1};
}

// Append adds to the newest run, so StartRun must come first; Append on a VertexRuns with no run
// would touch an empty Counts.
void StartRun(VertexRuns& runs) {
    runs.Starts.push_back(runs.Vertices.size());
    runs.Counts.push_back(0);
}

void Append(VertexRuns& runs, const ColouredVertex& v) {
    runs.Vertices.push_back(v);
    ++runs.Counts.back();
}

void AddTerrain(const SceneState& scene, VertexRuns& strips) {
    const TerrainGrid& grid = scene.Terrain;
    const int lastX = LastPoint(scene.TerrainPointsX);
    const int lastY = LastPoint(scene.TerrainPointsY);
    // Red is the height as a fraction of MaxAltitude times the light, and green is 0.8 light +
    // 0.2. A MaxAltitude of zero gives red 0 rather than a division by zero.
    const auto vertex = [&](int i, int j) {
        const double h = grid.at(i, j);
        const double q = scene.MaxAltitude != 0 ? h / scene.MaxAltitude : 0;
        const double light = LightFactor(scene, i, j);
        return Vertex(i, j, h, static_cast<float>(q * light), static_cast<float>(0.8 * light + 0.2),
                      0.3f);
    };
    // Fewer than two points along either axis makes no strip at all.
    if (lastX < 1 || lastY < 1) return;
    // Strips start at every second column. With lastX = 128, x runs 0, 2, …, 126, and (127 / 2) +
    // 1 = 64 strips; each takes two vertices per pair.
    const auto stripCount = static_cast<std::size_t>((lastX - 1) / 2 + 1);
    const auto pairs = static_cast<std::size_t>((lastY - 1) / 2 + 1);
    strips.Vertices.reserve(stripCount * pairs * 2);
    for (int x = 0; x <= lastX - 1; x += 2) {
        StartRun(strips);
        for (int y = 0; y <= lastY - 1; y += 2) {
            // Vertices alternate between column x + 2 and column x, so the strip zigzags between
            // the two columns.
            Append(strips, vertex(x + 2, y));
            Append(strips, vertex(x, y));
        }
    }
}

void AddWater(const SceneState& scene, VertexRuns& water) {
    const double w = scene.Waterlevel;
    const double px = scene.TerrainPointsX, py = scene.TerrainPointsY;
    StartRun(water);
    // The corners come in strip order, so the four vertices make two triangles that cover the
    // whole terrain at water level.
    for (const auto& [x, y] : {std::pair{px, 0.0}, {0.0, 0.0}, {px, py}, {0.0, py}})
        Append(water, Vertex(x, y, w, 0.2f, 0.2f, 1));
}

void AddMarkers(const SceneState& scene, VertexRuns& blocks) {
    for (const PlacedInstance& copy : scene.PlacedInstances) {
        // The indices are 1-based; a copy whose object or library entry is out of range gets no
        // marker.
        if (copy.ObjectIndex < 1 || copy.ObjectIndex > scene.ObjectCount()) continue;
        if (copy.LibraryIndex < 1 || copy.LibraryIndex > scene.LibraryCount()) continue;
        const Colour c = Element(scene.Objects, copy.ObjectIndex).MarkerColour;
        const double height = Element(scene.Library, copy.LibraryIndex).BBox.Z * copy.Scale.Z;
        // Each copy adds two vertices, so a block's count goes 0, 2, …, 4080 and then a new block
        // starts; a block never holds more than kMarkerBlockFull vertices.
        if (blocks.Counts.empty() || blocks.Counts.back() >= kMarkerBlockFull) {
            StartRun(blocks);
            blocks.Vertices.reserve(blocks.Vertices.size() + kMarkerBlockSize);
        }
        const float r = RedOf(c) / 255.0f, g = GreenOf(c) / 255.0f, b = BlueOf(c) / 255.0f;
        const LockedVectorD& p = copy.Position;
        Append(blocks, Vertex(p.X, p.Y, p.Z, r, g, b));
        // The line reaches from the copy's position up by the library bounding box's height times
        // the copy's z scale.
        Append(blocks, Vertex(p.X, p.Y, p.Z + height, r, g, b));
    }
}

struct Point3 {
    double x, y, up;
};

} // namespace

double LightFactor(const SceneState& scene, int i, int j) {
    const TerrainGrid& grid = scene.Terrain;
    // The neighbours stay on the terrain: the row past its last point holds no height.
    const int lastX = LastPoint(scene.TerrainPointsX);
    const int lastY = LastPoint(scene.TerrainPointsY);
    // At an edge the missing neighbour is replaced by the point itself, so di or dj becomes 1
    // instead of 2.
    const int iMinus = i > 0 ? i - 1 : i, iPlus = i < lastX ? i + 1 : i;
    const int jMinus = j > 0 ? j - 1 : j, jPlus = j < lastY ? j + 1 : j;
    // A = (di, 0, dhA), B = (0, dj, dhB); N = A x B.
    const double di = iPlus - iMinus, dj = jPlus - jMinus;
    const double dhA = double(grid.at(iPlus, j)) - grid.at(iMinus, j);
    const double dhB = double(grid.at(i, jPlus)) - grid.at(i, jMinus);
    // The cross product of A and B. On flat ground (dhA = dhB = 0, di = dj = 2) it is (0, 0, 4),
    // pointing straight up.
    const double nx = -dhA * dj, ny = -di * dhB, nz = di * dj;
    const double head = scene.SunHead * kRadiansPerDegree;
    const double elevation = scene.SunAltitude * kRadiansPerDegree;
    // The sun's heading is measured from +y towards +x. With a sun altitude of 30 degrees, flat
    // ground gets cos = sin 30° = 0.5.
    const double sx = std::sin(head) * std::cos(elevation);
    const double sy = std::cos(head) * std::cos(elevation);
    const double sz = std::sin(elevation);
    const double lengths =
        std::sqrt(sx * sx + sy * sy + sz * sz) * std::sqrt(nx * nx + ny * ny + nz * nz);
    // A zero-length normal or a NaN gives 0, so there is no division by zero.
    if (!(lengths > 0)) return 0;
    return (sx * nx + sy * ny + sz * nz) / lengths;
}

HardwareGeometry BuildHardwareGeometry(const SceneState& scene) {
    HardwareGeometry geometry;
    AddTerrain(scene, geometry.TerrainStrips);
    AddWater(scene, geometry.Water);
    AddMarkers(scene, geometry.MarkerBlocks);
    return geometry;
}

std::vector<ColouredVertex> FlyingArrow(const TrajectoryPoint& sample,
                                        const TrajectoryPoint& offset) {
    enum { Nose, Right, Left, FinTop, FinBottom };
    // The arrow in its own frame: nose half a unit ahead on +y, wings 0.3 to either side at the
    // back, and fins 0.2 above and below the centre.
    Point3 points[] = {{0, 0.5, 0}, {0.3, -0.5, 0}, {-0.3, -0.5, 0}, {0, 0, 0.2}, {0, 0, -0.2}};
    for (Point3& p : points) {
        // The offset is added before the turns, so it is measured in the arrow's own frame and
        // turns with it.
        p.x += offset.PosX;
        p.y += offset.PosY;
        p.up += offset.PosZ;
        // The turns run in this order: DirZ (bank) first, then DirY (pitch), then DirX (heading).
        // Only after that is the sample position added.
        RotateXY(p.x, p.up, sample.DirZ);
        RotateXY(p.up, p.y, sample.DirY);
        RotateXY(p.x, p.y, sample.DirX);
        p.x += sample.PosX;
        p.y += sample.PosY;
        p.up += sample.PosZ;
    }
    struct Triangle {
        int a, b, c;
        float r, g, bl;
    };
    // Each face twice, once per side, so that its top and underside show different colours.
    static constexpr Triangle kTriangles[] = {{Nose, Right, Left, 1, 0, 0},
                                              {Nose, Left, Right, 0.5f, 0, 0},
                                              {Nose, FinTop, FinBottom, 1, 1, 0},
                                              {Nose, FinBottom, FinTop, 0, 0.5f, 1}};
    std::vector<ColouredVertex> vertices;
    // Four triangles of three corners each.
    vertices.reserve(12);
    for (const Triangle& t : kTriangles) {
        for (int corner : {t.a, t.b, t.c}) {
            const Point3& p = points[corner];
            vertices.push_back(Vertex(p.x, p.y, p.up, t.r, t.g, t.bl));
        }
    }
    return vertices;
}

std::vector<ColouredVertex> FlyingObjectMarkers(const SceneState& scene, std::int32_t frame) {
    std::vector<ColouredVertex> vertices;
    for (const SceneObject& set : scene.Objects) {
        // Only object sets with the FlightPath shape and a path name are drawn. A name that
        // FindFlightPath does not resolve to an index of 1 or more is skipped.
        if (set.Shape != ObjectShape::FlightPath || set.FlightPath.empty()) continue;
        const std::int32_t index = FindFlightPath(scene, set.FlightPath);
        if (index < 1) continue;
        const FlightPath& path = Element(scene.FlightPaths, index);
        if (frame < 1 || static_cast<std::size_t>(frame) > path.FramePoints.size()) continue;
        // A frame that has a sample but no offset uses a default TrajectoryPoint as its offset.
        const TrajectoryPoint offset = static_cast<std::size_t>(frame) <= path.FrameOffsets.size()
                                           ? Element(path.FrameOffsets, frame)
                                           : TrajectoryPoint{};
        const auto arrow = FlyingArrow(Element(path.FramePoints, frame), offset);
        // Each drawn object adds 12 vertices, in the order of scene.Objects.
        vertices.insert(vertices.end(), arrow.begin(), arrow.end());
    }
    return vertices;
}

} // namespace arbolith
