// Imports real models of the distribution's assimp-testmodels package in several formats.
#include "modelimport/model_import.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace arbolith::modelimport {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Path of a model inside the installed test-model folder given by ARBOLITH_ASSIMP_MODELS_DIR.
std::string Model(const std::string& relative) {
    return std::string(ARBOLITH_ASSIMP_MODELS_DIR) + "/" + relative;
}

struct Case {
    const char* file;
    std::size_t minTriangles; // level 1 holds at least this many
    int levels;               // levels expected
    int textures;             // pictures copied next to the include
};

class RealModels : public ::testing::TestWithParam<Case> {};

TEST_P(RealModels, LevelsShrinkAndTheIncludeNamesThem) {
    const Case c = GetParam();
    // Without the package installed, the case is skipped rather than failed.
    if (!fs::exists(Model(c.file))) GTEST_SKIP() << "assimp-testmodels not installed: " << c.file;
    TempFolder objects;
    ImportOptions options;
    options.path = Model(c.file);
    options.name = "Test Model";
    options.group = "misc";
    // Only the height is set, so every model is scaled to 2 terrain units tall.
    options.size.height = 2;
    ImportResult result;
    ErrorReport report;
    ASSERT_TRUE(ImportModel(options, objects.path().string(), result, report)) << report.Text();

    ASSERT_EQ(result.levels.size(), static_cast<std::size_t>(c.levels));
    EXPECT_GE(result.levels[0].triangles, c.minTriangles);
    for (std::size_t k = 1; k < result.levels.size(); ++k) {
        // Each level must have fewer than 90% of the triangles of the level before, by integer
        // arithmetic, and still more than none. For example, 1300 triangles on level 1 lets level
        // 2 have at most 1169, since 1300 * 9 / 10 = 1170.
        EXPECT_LT(result.levels[k].triangles, result.levels[k - 1].triangles * 9 / 10) << k;
        EXPECT_GT(result.levels[k].triangles, 0u);
    }
    // The height asked for, the foot on the ground, centred over the origin.
    EXPECT_NEAR(result.object.BBox.Z, 2.0f, 1e-4f);
    // The bounds are in POV-Ray axes: the lowest y is 0, so the foot is on the ground, and x and z
    // run symmetrically around 0. BBoxO.Z at half the height of 2 puts the box's origin at
    // mid-height.
    EXPECT_NEAR(result.bounds.min[1], 0.0f, 1e-5f);
    EXPECT_NEAR(result.object.BBoxO.Z, 1.0f, 1e-4f);
    EXPECT_NEAR(result.bounds.min[0] + result.bounds.max[0], 0.0f, 1e-4f);
    EXPECT_NEAR(result.bounds.min[2] + result.bounds.max[2], 0.0f, 1e-4f);
    // The program's X and Y extents are the bounds' x and z sizes, and its Z extent is the height.
    EXPECT_NEAR(result.object.BBox.X, result.bounds.Size(0), 1e-5f);
    EXPECT_NEAR(result.object.BBox.Y, result.bounds.Size(2), 1e-5f);

    ASSERT_EQ(result.object.ComponentCount(), c.levels);
    const std::string include = testing::ReadFileBytes(result.includePath);
    for (const LibraryComponent& component : result.object.Components) {
        // The object name "Test Model" is expected to give the include file name test_model.inc,
        // shared by every level's component.
        EXPECT_EQ(component.POVObjFile, "test_model.inc");
        EXPECT_NE(include.find("#declare " + component.POVName + " = "), std::string::npos);
        EXPECT_NE(include.find("#declare " + component.POVMaskName + " = "), std::string::npos);
    }
    int pictures = 0;
    if (fs::exists(objects.path() / "test_model_textures")) {
        for (const auto& entry : fs::directory_iterator(objects.path() / "test_model_textures")) {
            // Named from the Objects folder, so that the library can move.
            const std::string name =
                "\"test_model_textures/" + entry.path().filename().string() + "\"";
            EXPECT_NE(include.find(name), std::string::npos) << name;
            ++pictures;
        }
    }
    // No absolute path into the Objects folder may appear in the include.
    EXPECT_EQ(include.find(objects.path().string()), std::string::npos);
    EXPECT_EQ(pictures, c.textures);
    // uv_mapping appears exactly when some picture was copied.
    EXPECT_EQ(include.find("uv_mapping") != std::string::npos, c.textures > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RealModels,
    ::testing::Values(Case{"OBJ/spider.obj", 1300, 3, 4}, // OBJ with JPEG textures
                      Case{"PLY/Wuson.ply", 3700, 3, 0},  // PLY, two-sided
                      Case{"glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb", 100000, 3, 0},
                      Case{"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", 12, 1, 1}));

// The box of the level-1 vertices is the box of the file's own vertices, scaled and mirrored.
TEST(RealModelBounds, MatchTheVerticesOfTheFile) {
    const std::string path = Model("OBJ/spider.obj");
    if (!fs::exists(path)) GTEST_SKIP() << "assimp-testmodels not installed";
    // Sentinels far outside any model's range, so the first vertex read replaces both.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // Only position lines count; "vt" and "vn" lines do not start with "v " and are skipped.
        if (line.rfind("v ", 0) != 0) continue;
        std::istringstream fields(line.substr(2));
        for (int a = 0; a < 3; ++a) {
            float v = 0;
            fields >> v;
            lo[a] = std::min(lo[a], v);
            hi[a] = std::max(hi[a], v);
        }
    }
    ImportOptions options;
    options.path = path;
    options.name = "Spider";
    options.size.unitSize = 0.01f;
    ImportResult result;
    std::vector<modelimport::Model> levels;
    ErrorReport report;
    ASSERT_TRUE(PrepareImport(options, result, levels, report)) << report.Text();
    // The file's y is up, so program Y comes from the file's z and program Z from its y. Each
    // extent is scaled by the unit size 0.01.
    EXPECT_NEAR(result.object.BBox.X, (hi[0] - lo[0]) * 0.01f, 1e-4f);
    EXPECT_NEAR(result.object.BBox.Y, (hi[2] - lo[2]) * 0.01f, 1e-4f);
    EXPECT_NEAR(result.object.BBox.Z, (hi[1] - lo[1]) * 0.01f, 1e-4f);
}

} // namespace
} // namespace arbolith::modelimport
