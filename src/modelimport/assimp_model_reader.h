#pragma once
// The Open Asset Import Library's side of the model reader (modelimport/model_reader.h, which
// describes what is read): the only code that calls assimp. It is built into the module
// arbolith_model_reader.so, which the reader opens on first use, so that a program start never
// loads assimp; the fuzz targets link it directly.

#include "modelimport/model_reader.h"

namespace arbolith::modelimport {

// ReadModel and ReadModelFromMemory (modelimport/model_reader.h) without the module.
RunOutcome AssimpReadModel(const std::string& path, const ReadLimits& limits, Model& model,
                           std::string* outsidePath);
RunOutcome AssimpReadModelFromMemory(std::span<const std::byte> bytes, const std::string& extension,
                                     const ReadLimits& limits, Model& model);
std::string AssimpFilePatterns();

} // namespace arbolith::modelimport
