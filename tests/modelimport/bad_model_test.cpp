// Models that cannot be imported give a message naming the file and leave nothing behind; a
// missing texture only warns.
#include "modelimport/model_import.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace arbolith::modelimport {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// A valid one-triangle OBJ, used by the rows where the file itself is fine and only an option
// makes the import fail.
const char* kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

struct BadCase {
    const char* label;
    const char* fileName;
    const char* content; // nullptr: no file at all
    float unitSize;
    std::size_t maxTriangles;
    const char* name;
    const char* expected; // part of the message
};

class BadModels : public ::testing::TestWithParam<BadCase> {};

// Each row writes its model into one temporary folder and imports into a second, empty one, so
// anything the failed import leaves behind can be detected.
TEST_P(BadModels, AreRefusedWithAMessageNamingTheFile) {
    const BadCase c = GetParam();
    TempFolder source, objects;
    const std::string path = source.File(c.fileName);
    // A null content leaves the path unwritten, which gives the missing-file row.
    if (c.content != nullptr) testing::WriteFileBytes(path, c.content);
    ImportOptions options;
    options.path = path;
    options.name = c.name;
    options.group = "misc";
    options.size.unitSize = c.unitSize;
    options.maxTriangles = c.maxTriangles;
    ImportResult result;
    ErrorReport report;
    // A failed import must do four things: put the expected phrase in the description, name the
    // model path both in report.file and in the "File: " line of Text(), leave the Objects folder
    // empty, and return no include path.
    EXPECT_FALSE(ImportModel(options, objects.path().string(), result, report)) << c.label;
    EXPECT_NE(report.description.find(c.expected), std::string::npos) << report.description;
    EXPECT_EQ(report.file, path);
    EXPECT_NE(report.Text().find("File: " + path), std::string::npos);
    EXPECT_TRUE(fs::is_empty(objects.path())) << "something was left in the Objects folder";
    EXPECT_TRUE(result.includePath.empty());
}

// The unit sizes 1e6 and 1e-7 push the one-unit triangle out of the allowed size range in each
// direction. A maxTriangles of 0 refuses even one triangle. The name "***" keeps no letters or
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, BadModels,
    ::testing::Values(
        BadCase{"missing", "nothing.obj", nullptr, 0.1f, kMaxTriangles, "X", "does not exist"},
        BadCase{"broken", "broken.ply",
                "ply\nformat ascii 1.0\nelement vertex 3\nproperty"
                " float x\nend_header\n1\n",
                0.1f, kMaxTriangles, "X", "could not be read"},
        BadCase{"not a model", "notes.txt", "just some words\n", 0.1f, kMaxTriangles, "X",
                "could not be read"},
        BadCase{"no triangles", "points.obj", "v 0 0 0\nv 1 1 1\np 1 2\nl 1 2\n", 0.1f,
                kMaxTriangles, "X", "no triangles"},
        BadCase{"all one point", "dot.obj", "v 1 1 1\nv 1 1 1\nv 1 1 1\nf 1 2 3\n", 0.1f,
                kMaxTriangles, "X", "no triangles"},
        BadCase{"absurdly large", "huge.obj", kTriangle, 1e6f, kMaxTriangles, "X",
                "terrain units across"},
        BadCase{"absurdly small", "tiny.obj", kTriangle, 1e-7f, kMaxTriangles, "X",
                "terrain units across"},
        BadCase{"too many triangles", "many.obj", kTriangle, 0.1f, 0, "X", "at most 0"},
        BadCase{"unusable name", "ok.obj", kTriangle, 0.1f, kMaxTriangles, "***",
                "no letters or digits"}),
    [](const auto& info) {
        std::string name = info.param.label;
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes "_". For example, "all one point" becomes "all_one_point".
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A texture the material names but that does not exist must not fail the import. Instead it gives
// exactly one warning naming the picture, and the include falls back to the material's Kd colour.
TEST(BadModelFiles, MissingTextureFallsBackToTheBaseColour) {
    TempFolder source, objects;
    testing::WriteFileBytes(source.File("leaf.mtl"),
                            "newmtl Leaf\nKd 0.2 0.6 0.1\nmap_Kd gone.png\n");
    testing::WriteFileBytes(source.File("leaf.obj"),
                            "mtllib leaf.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                            "usemtl Leaf\nf 1/1 2/2 3/3\n");
    ImportOptions options;
    options.path = source.File("leaf.obj");
    options.name = "Leaf";
    options.group = "plants";
    options.levels = 1;
    ImportResult result;
    ErrorReport report;
    ASSERT_TRUE(ImportModel(options, objects.path().string(), result, report)) << report.Text();
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("gone.png"), std::string::npos) << result.warnings[0];
    const std::string include = testing::ReadFileBytes(result.includePath);
    EXPECT_EQ(include.find("image_map"), std::string::npos);
    // The Kd values 0.2 0.6 0.1 are expected to appear in the include unchanged, as color rgb
    // <0.2,0.6,0.1>.
    EXPECT_NE(include.find("color rgb <0.2,0.6,0.1>"), std::string::npos);
    // With no picture to copy, no textures folder is created for the object.
    EXPECT_FALSE(fs::exists(objects.path() / "leaf_textures"));
}

TEST(BadModelFiles, AnExistingIncludeIsNotReplaced) {
    TempFolder source, objects;
    testing::WriteFileBytes(source.File("a.obj"), kTriangle);
    // The object named Rock is expected to write rock.inc. A file already there must make the
    // import fail with that name in the message and keep its bytes unchanged.
    testing::WriteFileBytes(objects.File("rock.inc"), "// the user's own rock\n");
    ImportOptions options;
    options.path = source.File("a.obj");
    options.name = "Rock";
    options.group = "rocks";
    ImportResult result;
    ErrorReport report;
    EXPECT_FALSE(ImportModel(options, objects.path().string(), result, report));
    EXPECT_NE(report.description.find("rock.inc already exists"), std::string::npos);
    EXPECT_EQ(testing::ReadFileBytes(objects.File("rock.inc")), "// the user's own rock\n");
}

} // namespace
} // namespace arbolith::modelimport
