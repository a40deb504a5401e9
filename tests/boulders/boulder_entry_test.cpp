/*
 * Tests the two boulder-entry helpers: the name check, and FillBoulderEntry, which overwrites a
 * library object's identity, scale, bounding box and components from the boulder parameters while
 * keeping its translation and rotation.
 */
#include "boulders/boulder_entry.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

// Accepted names start with an ASCII letter or underscore and continue with letters, digits and
// underscores; the empty name, spaces, quotes, path parts, semicolons, line breaks, non-ASCII
// bytes and hyphens are refused.
TEST(BoulderEntry, NameMustBeAnIdentifierPart) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"granite", true},  {"Big_Rock2", true},      {"_x", true},
        {"", false},        {"2rocks", false},        {"big rock", false},
        {"rock\"x", false}, {"../x", false},          {"rock;#x", false},
        {"r\r\nx", false},  {"gr\xC3\xA4nit", false}, {"a-b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidBoulderName(c.name), c.valid) << c.name;
    }
}

// Scale is a tenth of each value (3 → 0.3, 1.5 → 0.15), the bounding box equals it, and seven
// existing components are cut to exactly five.
TEST(BoulderEntry, FillsTheObjectAndFiveLevelComponents) {
    BoulderParams params;
    params.Name = "granite";
    params.ScaleX = 3;
    params.ScaleY = 5;
    params.ScaleZ = 1.5f;
    LibraryObject object;
    object.Translate = {1, 2, 3, kTrue, 0, 0};
    object.Rotate = {10, 20, 30, 0, kTrue, 0};
    object.Components.resize(7);
    FillBoulderEntry(object, params);

    EXPECT_EQ(object.Name, "granite");
    EXPECT_EQ(object.Description, "created by Arbolith Boulder Generator");
    EXPECT_EQ(object.Group, "rocks");
    EXPECT_FLOAT_EQ(object.Scale.X, 0.3f);
    EXPECT_FLOAT_EQ(object.Scale.Y, 0.5f);
    EXPECT_FLOAT_EQ(object.Scale.Z, 0.15f);
    EXPECT_EQ(object.BBox.X, object.Scale.X);
    EXPECT_EQ(object.BBox.Y, object.Scale.Y);
    EXPECT_EQ(object.BBox.Z, object.Scale.Z);
    EXPECT_EQ(object.BBoxO, LockedVector{});
    EXPECT_EQ(object.Translate, (LockedVector{1, 2, 3, kTrue, 0, 0}));
    EXPECT_EQ(object.Rotate, (LockedVector{10, 20, 30, 0, kTrue, 0}));

    ASSERT_EQ(object.ComponentCount(), 5);
    // Each level's maximum pixel size is the previous level's minimum, so the five ranges meet end
    // to end.
    const float ranges[5][2] = {{200, 0}, {50, 200}, {25, 50}, {10, 25}, {0, 10}};
    for (int j = 1; j <= 5; ++j) {
        const LibraryComponent& c = object.Components[static_cast<std::size_t>(j - 1)];
        const std::string level = std::to_string(j);
        EXPECT_EQ(c.Component, "granite_Level_" + level);
        EXPECT_EQ(c.POVName, "obj_granite_main_L" + level);
        EXPECT_EQ(c.POVObjFile, "rock_granite.inc");
        EXPECT_EQ(c.POVMatFile, "default_materials_stone.inc");
        EXPECT_EQ(c.POVMatName, "mat_stone_granite_brown");
        EXPECT_EQ(c.UseOwnMaterials, kFalse);
        EXPECT_EQ(c.POVMaskName, "");
        EXPECT_EQ(c.POVMinPixelSize, ranges[j - 1][0]) << "level " << j;
        EXPECT_EQ(c.POVMaxPixelSize, ranges[j - 1][1]) << "level " << j;
    }
}

} // namespace
} // namespace arbolith
