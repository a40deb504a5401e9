#pragma once
// The name by which an object set's Type names a library object.

#include "core/records.h"
#include "core/text_case.h"

#include <string>

namespace arbolith {

// Its group in capitals, " - ", its name: "TREES - Oak".
inline std::string LibraryTypeName(const LibraryObject& object) {
    return UpperAscii(object.Group) + " - " + object.Name;
}

} // namespace arbolith
