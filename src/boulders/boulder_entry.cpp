/*
 * Checks boulder names and fills a boulder's library entry from its params. Each of the entry's
 * five components names one level's declaration, from BoulderLevelName, inside the file that
 * BoulderFileName names. Each component also gets a pixel-size range from kLevelRanges, which
 * decides which level is used at which on-screen size.
 */
#include "boulders/boulder_entry.h"

#include "boulders/boulder_include.h"
#include "boulders/boulder_sphere.h"

#include <array>

namespace arbolith {
namespace {

// Fixed ASCII ranges keep the test independent of the locale, so accented letters are refused.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The rows of kLevelRanges are indexed by level - 1. Level 1 covers 200 pixels and up, level 5
// covers below 10, and neighbouring rows share their boundary value.
struct PixelRange {
    float Min;
    float Max; // 0: no maximum
};

// Finer levels take over as the rock grows on screen.
constexpr std::array<PixelRange, kBoulderLevels> kLevelRanges{{
    {200, 0},
    {50, 200},
    {25, 50},
    {10, 25},
    {0, 10},
}};

} // namespace

bool IsValidBoulderName(std::string_view name) {
    // Empty names and names starting with a digit are refused before the loop. "9rock" fails here,
    // while "rock_9" passes.
    if (name.empty() || IsAsciiDigit(name.front())) return false;
    for (char c : name) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') return false;
    }
    return true;
}

void FillBoulderEntry(LibraryObject& object, const BoulderParams& params) {
    object.Name = params.Name;
    object.Description = "created by Arbolith Boulder Generator";
    object.Group = kBoulderGroup;
    // The chained assignment sets scale and bounding box to the same value: a size of 3 gives 0.3.
    object.Scale.X = object.BBox.X = params.ScaleX / 10;
    object.Scale.Y = object.BBox.Y = params.ScaleY / 10;
    object.Scale.Z = object.BBox.Z = params.ScaleZ / 10;
    object.BBoxO.X = object.BBoxO.Y = object.BBoxO.Z = 0;

    // Clearing first means that regenerating over an existing rock replaces its five components
    // instead of adding five more.
    object.Components.clear();
    for (int level = 1; level <= kBoulderLevels; ++level) {
        LibraryComponent component;
        component.Component = params.Name + "_Level_" + std::to_string(level);
        component.POVName = BoulderLevelName(params.Name, level);
        component.POVObjFile = BoulderFileName(params.Name);
        component.POVMatFile = "default_materials_stone.inc";
        component.POVMatName = "mat_stone_granite_brown";
        component.UseOwnMaterials = kFalse;
        component.POVMinPixelSize = kLevelRanges[static_cast<std::size_t>(level - 1)].Min;
        component.POVMaxPixelSize = kLevelRanges[static_cast<std::size_t>(level - 1)].Max;
        object.Components.push_back(std::move(component));
    }
}

} // namespace arbolith
