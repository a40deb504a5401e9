#pragma once
// Object library files (.olf): reading them into the library and writing the library back.

#include "core/records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace arbolith {

class Ui;

// objectIndex value of ExportPOVLibrary that writes the whole library.
constexpr std::int32_t kWholeLibrary = -1;

// Largest "Components =" count a library file may announce; more is taken as a damaged file
// rather than a reason to allocate without bound.
constexpr std::int32_t kMaxComponentCount = 10000;

// Reads the library file at path and applies it to library: objects are appended, or the
// library is emptied first when the file says "ResetAll = True". A missing file is ignored.
// Errors stop the import with the standard report (objects read before stay); returns false
// then.
bool ImportPOVLibrary(std::vector<LibraryObject>& library, const std::string& path, Ui& ui);
// The same from the file's text; source names it in the error report.
bool ImportPOVLibraryText(std::vector<LibraryObject>& library, std::string_view text,
                          const std::string& source, Ui& ui);

// Writes the whole library (objectIndex kWholeLibrary: header, "ResetAll = True", every object)
// or the one object at 1-based objectIndex, replacing the file or, with append, adding header
// and object to its end. The file is replaced through a temporary file, so a failed write
// leaves the previous file intact. Returns false after reporting an error.
bool ExportPOVLibrary(const std::vector<LibraryObject>& library, const std::string& path,
                      std::int32_t objectIndex, bool append, Ui& ui);

} // namespace arbolith
