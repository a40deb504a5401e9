#pragma once
// Importing a 3D model file into the object library: read, fit to the program's axes and size,
// simplify into levels of detail, write the POV-Ray include (and its textures) into the Objects
// folder, and describe it as a library object.

#include "core/error_report.h"
#include "core/records.h"
#include "modelimport/model_data.h"
#include "modelimport/model_reader.h"
#include "modelimport/model_transform.h"

#include <cstddef>
#include <string>
#include <vector>

namespace arbolith::modelimport {

struct ImportOptions {
    std::string path;  // the model file
    std::string name;  // the library object's name
    std::string group; // library group key ("trees", "rocks" ...)
    SizeOptions size;
    int levels = 3; // 1 .. 3
    std::size_t maxTriangles = kMaxTriangles;
    // One more folder the model may read from besides its own ("" = none).
    std::string allowFolder;
};

struct LevelSummary {
    std::string povName;
    std::size_t triangles = 0;
};

struct ImportResult {
    LibraryObject object;
    std::vector<LevelSummary> levels;
    Bounds bounds;                     // POV-Ray axes, terrain units
    std::vector<std::string> warnings; // missing textures and the like
    std::string includePath;           // empty when nothing was written
    std::string outsidePath; // a file outside the readable folders that the model refers to
};

// Reads, fits and simplifies the model and fills result (without writing anything). Returns
// false with report set (naming the model file) when the model cannot be imported.
bool PrepareImport(const ImportOptions& options, ImportResult& result, std::vector<Model>& levels,
                   ErrorReport& report);

// Writes the include and the textures of prepared levels into objectsFolder: the include as
// <safe name>.inc, the textures into the folder <safe name>_textures beside it (the include names
// them from the Objects folder, which renders put on POV-Ray's library path). Either all of it
// is written or nothing stays behind. Refuses to replace an existing include.
bool WriteImport(const std::string& objectsFolder, const ImportOptions& options,
                 const std::vector<Model>& levels, ImportResult& result, ErrorReport& report);

// Both steps: the usual way to import.
bool ImportModel(const ImportOptions& options, const std::string& objectsFolder,
                 ImportResult& result, ErrorReport& report);

} // namespace arbolith::modelimport
