#pragma once
// The boulder's name rule and its library entry.

#include "boulders/boulder_params.h"
#include "core/records.h"

#include <string>
#include <string_view>

namespace arbolith {

// Library group every generated boulder is filed under.
inline constexpr const char* kBoulderGroup = "rocks";

// The name becomes part of a file name and of POV-Ray identifiers, so only letters, digits and
// underscores are allowed, and it must not start with a digit.
bool IsValidBoulderName(std::string_view name);

// Fills a library object as the boulder params describe: name, description, group, scale and
// bounding box from the sizes, five fresh components (one per level of detail). The object's
// translation and rotation are left as they were.
void FillBoulderEntry(LibraryObject& object, const BoulderParams& params);

} // namespace arbolith
