#pragma once
// The library object of an imported model: one component per level of detail, each drawn with
// the model's own materials and switched by its size on screen.

#include "core/records.h"
#include "modelimport/model_data.h"

#include <string>
#include <vector>

namespace arbolith::modelimport {

// The name made safe as a POV-Ray identifier and file name: letters, digits and "_", lower
// case, not starting with a digit, at most 24 characters (POV-Ray identifiers are limited).
// Empty when the name holds nothing usable.
std::string SafeName(const std::string& name);

// True for the ten group keys of the library ("trees", "shrubs" ... "animals").
bool IsGroupKey(const std::string& group);
// The keys separated by ", ", for messages.
std::string GroupKeyList();

// Pixel-size ranges (min, max; max 0 = no upper limit) of each level, the finest first.
std::vector<std::pair<float, float>> LevelPixelRanges(int levelCount);

// The library object for the levels written to includeFile with identifiers from prefix.
// bounds is the fitted model's box in POV-Ray axes (y up).
LibraryObject MakeLibraryEntry(const std::string& name, const std::string& group,
                               const std::string& description, const std::string& includeFile,
                               const std::string& prefix, int levelCount, const Bounds& bounds);

} // namespace arbolith::modelimport
