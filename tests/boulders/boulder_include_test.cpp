/*
 * Checks the POV-Ray include text that WriteBoulderInclude produces, once against a stored golden
 * file and once against text built inline.
 */
#include "boulders/boulder_include.h"
#include "core/text_file.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

constexpr float kPi = 3.14159265f;

BoulderSphere Sphere(float theta, float phi, float distance, float radius, float strength) {
    return BoulderSphere{theta, phi, distance, radius, strength};
}

// Writes through TextFileWriter into a temporary folder, commits, and returns the raw bytes so
// line endings are compared too.
std::string WriteToFile(const std::string& name, const std::vector<BoulderSphere>& spheres) {
    testing::TempFolder temp;
    const std::string path = temp.File("rock.inc");
    TextFileWriter out;
    EXPECT_TRUE(out.Open(path));
    WriteBoulderInclude(out, name, spheres);
    EXPECT_TRUE(out.Commit());
    return testing::ReadFileBytes(path);
}

TEST(BoulderInclude, FiveLevelsWithTheSpheresEachLevelKeeps) {
    // Level weights 3.74, 2.74, 0.71 and 1.41; centres on the axes, where rounding must not
    // leave a "-0".
    const std::vector<BoulderSphere> spheres = {
        Sphere(0, 0, 0.6f, 0.4f, 0.35f),
        Sphere(kPi / 2, kPi / 2, 0.55f, 0.3f, -0.25f),
        Sphere(kPi, 0, 0.5f, 0.1f, -0.05f),
        Sphere(kPi / 2, 0, 0.45f, 0.2f, 0.1f),
    };
    EXPECT_EQ(
        testing::CompareWithGolden(WriteToFile("granite", spheres), "boulders/rock_granite.inc"),
        "");
}

// Levels 1 to 4 each declare a blob with threshold 0.5 around a unit sphere, level 5 a plain
// sphere of radius 0.5; lines end in CRLF and a blank line follows each declaration.
TEST(BoulderInclude, WithoutSpheresTheBlobsHoldOnlyTheUnitSphere) {
    const std::string text = WriteToFile("pebble", {});
    const std::string blob = "  blob {\r\n    threshold 0.5\r\n    sphere { <0,0,0>, 1, 1 }\r\n"
                             "      }\r\n\r\n";
    std::string expected;
    for (int level = 1; level <= 4; ++level) {
        expected += "#declare obj_pebble_main_L" + std::to_string(level) + " =\r\n" + blob;
    }
    expected += "#declare obj_pebble_main_L5 =\r\n  sphere { <0,0,0>, 0.5 }\r\n\r\n";
    EXPECT_EQ(text, expected);
}

} // namespace
} // namespace arbolith
