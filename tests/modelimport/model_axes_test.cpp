// Axes and scale on a model whose size is known: a wedge 2 wide (x), 4 deep (z) and 6 tall (y)
// standing at (10, 5, 3), with its tip on the +z side.
#include "modelimport/library_entry.h"
#include "modelimport/model_import.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace arbolith::modelimport {
namespace {

using testing::TempFolder;

// Base corners (x, z) = (9, 1), (11, 1), (10, 5) at y = 5; the tip at (10, 11, 5).
const char* kWedgeYUp =
    "v 9 5 1\nv 11 5 1\nv 10 5 5\nv 10 11 5\nf 1 2 3\nf 1 2 4\nf 2 3 4\nf 3 1 4\n";
// The same wedge turned to stand with z up, as CAD programs write it: (x, y, z) -> (x, -z, y).
const char* kWedgeZUp =
    "v 9 -1 5\nv 11 -1 5\nv 10 -5 5\nv 10 -5 11\nf 1 2 3\nf 1 2 4\nf 2 3 4\nf 3 1 4\n";

struct Case {
    const char* text;
    UpAxis up;
    float height; // 0: by unit size
    float unitSize;
    float scale; // expected terrain units per model unit
};

class Axes : public ::testing::TestWithParam<Case> {};

TEST_P(Axes, FootAtOriginYUpLeftHanded) {
    const Case c = GetParam();
    TempFolder folder;
    testing::WriteFileBytes(folder.File("wedge.obj"), c.text);
    ImportOptions options;
    options.path = folder.File("wedge.obj");
    options.name = "Wedge";
    options.group = "misc";
    options.size = {c.up, c.height, c.unitSize};
    options.levels = 1;
    ImportResult result;
    std::vector<Model> levels;
    ErrorReport report;
    ASSERT_TRUE(PrepareImport(options, result, levels, report)) << report.Text();

    // Program axes: x, y on the ground (POV-Ray's x and z), z up.
    EXPECT_NEAR(result.object.BBox.X, 2 * c.scale, 1e-5f);
    EXPECT_NEAR(result.object.BBox.Y, 4 * c.scale, 1e-5f);
    EXPECT_NEAR(result.object.BBox.Z, 6 * c.scale, 1e-5f);
    EXPECT_NEAR(result.object.BBoxO.Z, 3 * c.scale, 1e-5f);
    // The tip stands over the centre of the x range; the model's +z side (where the base's
    // third corner is) turns to POV-Ray's -z, which mirrors the right-handed file into
    // POV-Ray's left-handed axes.
    const ModelPart& part = levels[0].parts[0];
    // The file gives each face its own corners; corners the faces share become one vertex.
    EXPECT_EQ(part.VertexCount(), 4u);
    bool tipFound = false, thirdCornerFound = false;
    for (std::size_t v = 0; v < part.VertexCount(); ++v) {
        const float* p = &part.positions[v * 3];
        if (std::abs(p[1] - 6 * c.scale) < 1e-5f) {
            tipFound = true;
            EXPECT_NEAR(p[0], 0, 1e-5f);
            EXPECT_NEAR(p[2], -2 * c.scale, 1e-5f);
        }
        if (std::abs(p[1]) < 1e-6f && std::abs(p[0]) < 1e-6f) {
            thirdCornerFound = true;
            EXPECT_NEAR(p[2], -2 * c.scale, 1e-5f);
        }
    }
    EXPECT_TRUE(tipFound);
    EXPECT_TRUE(thirdCornerFound);
}

INSTANTIATE_TEST_SUITE_P(Wedges, Axes,
                         ::testing::Values(Case{kWedgeYUp, UpAxis::Y, 0, 0.1f, 0.1f},
                                           Case{kWedgeYUp, UpAxis::Y, 3, 0, 0.5f},
                                           Case{kWedgeZUp, UpAxis::Z, 1.2f, 0, 0.2f}));

TEST(SafeNames, FitPovRayIdentifiers) {
    EXPECT_EQ(SafeName("Oak Tree #2"), "oak_tree_2");
    EXPECT_EQ(SafeName("  3D-Birch  "), "m3d_birch");
    EXPECT_EQ(SafeName("Ünïcode ✓"), "n_code");
    EXPECT_EQ(SafeName("!!!"), "");
    EXPECT_EQ(SafeName("a very long object name that goes on"), "a_very_long_object_name");
}

TEST(LevelRanges, CoverEverySizeOnceWithoutGaps) {
    for (int count = 1; count <= 3; ++count) {
        const auto ranges = LevelPixelRanges(count);
        ASSERT_EQ(ranges.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(ranges.front().second, 0.0f); // the finest level has no upper limit
        EXPECT_EQ(ranges.back().first, 0.0f);   // the coarsest reaches down to nothing
        for (std::size_t k = 1; k < ranges.size(); ++k) {
            EXPECT_EQ(ranges[k].second, ranges[k - 1].first);
        }
    }
}

} // namespace
} // namespace arbolith::modelimport
