/*
 * Builds the library record of an imported model, together with the naming helpers it needs. Group
 * keys are checked against a fixed list. SafeName turns a free name into an identifier.
 * MakeLibraryEntry fills a LibraryObject with the model's box in program axes and one component
 * per level. Each component takes identifiers from LevelName and MaskName and a pixel-size range
 * from LevelPixelRanges.
 */
#include "modelimport/library_entry.h"

#include "modelimport/pov_mesh_writer.h"

#include <cctype>

namespace arbolith::modelimport {

namespace {
// The order here is the order GroupKeyList shows in messages.
const char* const kGroups[] = {"trees",      "shrubs",   "plants", "aircraft",  "rocks",
                               "watercraft", "vehicles", "misc",   "buildings", "animals"};
} // namespace

bool IsGroupKey(const std::string& group) {
    for (const char* key : kGroups) {
        if (group == key) return true;
    }
    return false;
}

std::string GroupKeyList() {
    std::string list;
    // Gives "trees, shrubs, plants, ..." with no separator before the first key.
    for (const char* key : kGroups) list += (list.empty() ? "" : ", ") + std::string(key);
    return list;
}

// Example: "Oak Tree #2" becomes "oak_tree_2", and "3D Car" becomes "3d_car", then "m3d_car".
std::string SafeName(const std::string& name) {
    std::string safe;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // The byte < 0x80 test keeps letters from non-ASCII bytes out, whatever the locale. Every
        // run of other characters becomes one "_", and leading ones are dropped because safe is
        // still empty.
        if (std::isalnum(byte) && byte < 0x80) {
            safe += static_cast<char>(std::tolower(byte));
        } else if (!safe.empty() && safe.back() != '_') {
            safe += '_';
        }
    }
    while (!safe.empty() && safe.back() == '_') safe.pop_back();
    // Cutting to 24 characters can end on "_", so the trailing ones are trimmed again.
    if (safe.size() > 24) safe.resize(24);
    while (!safe.empty() && safe.back() == '_') safe.pop_back();
    if (!safe.empty() && std::isdigit(static_cast<unsigned char>(safe.front()))) safe = "m" + safe;
    return safe;
}

// The starter trees switch at 60 and 15 pixels: a level with a quarter of the triangles looks
// the same once the object is a quarter as tall on screen.
std::vector<std::pair<float, float>> LevelPixelRanges(int levelCount) {
    // Any level count other than 1 or 2 gets the three-level ranges. With three levels, the finest
    // shows at 60 pixels and above, the middle from 15 to 60, and the coarsest below 15.
    switch (levelCount) {
    case 1:
        return {{0.0f, 0.0f}};
    case 2:
        return {{20.0f, 0.0f}, {0.0f, 20.0f}};
    default:
        return {{60.0f, 0.0f}, {15.0f, 60.0f}, {0.0f, 15.0f}};
    }
}

LibraryObject MakeLibraryEntry(const std::string& name, const std::string& group,
                               const std::string& description, const std::string& includeFile,
                               const std::string& prefix, int levelCount, const Bounds& bounds) {
    LibraryObject object;
    object.Name = name;
    object.Description = description;
    object.Group = group;
    object.Scale = {1, 1, 1};
    // Program axes: x, y on the ground, z up; POV-Ray's are x, z, y.
    object.BBox = {bounds.Size(0), bounds.Size(2), bounds.Size(1)};
    object.BBoxO = {(bounds.min[0] + bounds.max[0]) / 2, (bounds.min[2] + bounds.max[2]) / 2,
                    (bounds.min[1] + bounds.max[1]) / 2};
    const auto ranges = LevelPixelRanges(levelCount);
    std::string componentBase;
    // Only spaces are replaced, so "Oak Tree" gives components named "Oak_Tree_Level_1" and so on.
    for (char c : name) componentBase += c == ' ' ? '_' : c;
    for (int level = 1; level <= levelCount; ++level) {
        LibraryComponent component;
        component.Component = componentBase + "_Level_" + std::to_string(level);
        component.POVName = LevelName(prefix, level);
        component.POVMaskName = MaskName(prefix, level);
        component.POVObjFile = includeFile;
        component.UseOwnMaterials = kTrue;
        component.POVMatFile = "<Blank>";
        // Level n takes entry n - 1, the finest range first.
        component.POVMinPixelSize = ranges[static_cast<std::size_t>(level - 1)].first;
        component.POVMaxPixelSize = ranges[static_cast<std::size_t>(level - 1)].second;
        object.Components.push_back(component);
    }
    return object;
}

} // namespace arbolith::modelimport
