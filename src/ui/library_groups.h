#pragma once
// The library editor's fixed groups and the keys of its tree nodes.

#include <array>
#include <cstdint>
#include <string>

namespace arbolith {

struct LibraryGroup {
    const char* key;         // the LibraryObject::Group value, lower case
    const char* treeText;    // the group node's text
    const char* category;    // the category list's text (the key in upper case)
    const char* description; // shown when the group is selected
};

inline constexpr std::array<LibraryGroup, 10> kLibraryGroups{{
    {"trees", "Trees", "TREES", "Trees"},
    {"shrubs", "Shrubs", "SHRUBS", "Shrubs and Bushes"},
    {"plants", "Plants", "PLANTS", "Smaller Plants and Flowers"},
    {"aircraft", "Aircraft", "AIRCRAFT", "Aircraft/Spacecraft"},
    {"rocks", "Rocks", "ROCKS", "Rocks and Boulders"},
    {"watercraft", "Water Craft", "WATERCRAFT", "Ships and Boats"},
    {"vehicles", "Vehicles", "VEHICLES", "Ground Vehicles"},
    {"misc", "Miscellaneous", "MISC", "Miscellaneous"},
    {"buildings", "Buildings", "BUILDINGS", "Buildings and Structures"},
    {"animals", "Animals", "ANIMALS", "Animals, Birds and People"},
}};

// The group of that key, or null for a group the editor does not know.
const LibraryGroup* FindLibraryGroup(const std::string& key);

enum class LibraryNodeKind { Group, Object, Component };

// A tree node key taken apart: "L12" is object 12, "L12C3" its third component, anything else
// a group key.
struct LibraryNodeKey {
    LibraryNodeKind kind = LibraryNodeKind::Group;
    std::int32_t object = 0;    // 1-based
    std::int32_t component = 0; // 1-based
};

std::string ObjectNodeKey(std::int32_t object);
std::string ComponentNodeKey(std::int32_t object, std::int32_t component);
LibraryNodeKey ParseNodeKey(const std::string& key);

// A number as the editor shows it: the Str form without its leading blank (0.5 is ".5").
std::string EditorNumberText(float value);

} // namespace arbolith
