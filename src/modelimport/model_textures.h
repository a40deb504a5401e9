#pragma once
// The pictures of an imported model, copied into a folder beside its include. They are first
// written to a staging folder and moved into place together, so a failed import leaves none.

#include "core/error_report.h"
#include "modelimport/model_data.h"

#include <string>
#include <vector>

namespace arbolith::modelimport {

struct StagedTextures {
    std::string stagingFolder; // empty when the model needs no pictures
    std::string finalFolder;
    // Per model texture: the name POV-Ray will read it by, relative to the Objects folder
    // (folderName/textureN.ext), and its image_map keyword; empty when the texture is not used.
    std::vector<std::string> povPaths;
    std::vector<std::string> kinds;
};

// Copies (or, for embedded pictures, writes) every texture POV-Ray can read into the staging
// folder objectsFolder/folderName + ".partial". A picture POV-Ray cannot read adds a warning and
// its material falls back to the base colour.
bool StageTextures(const Model& model, const std::string& objectsFolder,
                   const std::string& folderName, StagedTextures& staged,
                   std::vector<std::string>& warnings, ErrorReport& report);

// Moves the staging folder to its final name (replacing a left-over folder of that name).
bool PlaceTextures(const StagedTextures& staged, ErrorReport& report);

// Removes the staging folder, or the placed folder after a later step failed.
void DiscardTextures(const StagedTextures& staged);
void RemovePlacedTextures(const StagedTextures& staged);

} // namespace arbolith::modelimport
