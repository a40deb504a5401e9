#pragma once
// Writing a glTF document to disk without ever leaving a partial file: binary .glb, or .gltf
// with its buffer in a .bin beside it.

#include "core/error_report.h"

#include <tiny_gltf.h>

#include <optional>
#include <string>

namespace arbolith::gltf {

// True when the name ends in .gltf (any case): the text form with a .bin beside it.
bool IsTextGltfPath(const std::string& path);

// The file(s) are written under temporary names in the target's folder and renamed into place
// only when complete. The model's buffer gets the .bin name for the text form.
std::optional<ErrorReport> WriteGltfFile(tinygltf::Model& model, const std::string& path);

} // namespace arbolith::gltf
