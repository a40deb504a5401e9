#pragma once
// Reading any model file that the Open Asset Import Library reads. The library is loaded with
// the module arbolith_model_reader.so on first use; a missing module is reported as the read's
// error (and ModelFilePatterns is then empty).

#include "core/run_outcome.h"
#include "modelimport/model_data.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace arbolith::modelimport {

// Models larger than this are refused before any simplification or writing.
constexpr std::size_t kMaxTriangles = 5'000'000;
// Model files larger than this are not read at all.
constexpr std::uintmax_t kMaxModelFileBytes = 1'000'000'000;

struct ReadLimits {
    std::size_t maxTriangles = kMaxTriangles;
    std::uintmax_t maxFileBytes = kMaxModelFileBytes;
    // One more folder besides the model's own that the model may refer to ("" = none).
    std::string allowFolder;
};

// Reads path into model: triangulated, normals generated where missing, the node transforms
// applied and the meshes joined per material; points and lines are dropped. Fails (a sentence
// for the user, naming the file) when the file cannot be read as a model, is larger than the
// limits (checked before the model is built in memory) or refers to a file outside the model's
// folder and limits.allowFolder (that file's path then goes to outsidePath).
RunOutcome ReadModel(const std::string& path, const ReadLimits& limits, Model& model,
                     std::string* outsidePath = nullptr);

// The same for a model file's bytes in memory, of the format extension names (".obj", ".gltf",
// ".glb" ...). The model may refer to no other file.
RunOutcome ReadModelFromMemory(std::span<const std::byte> bytes, const std::string& extension,
                               const ReadLimits& limits, Model& model);

// "The model has N triangles; at most M can be imported. ..."
inline std::string TooManyTrianglesMessage(std::uint64_t triangles, std::size_t maxTriangles) {
    return "The model has " + std::to_string(triangles) + " triangles; at most " +
           std::to_string(maxTriangles) +
           " can be imported. Reduce it in a modelling program "
           "first.";
}

// The file name patterns of every format the reader knows ("*.obj;*.fbx;..."), for file dialogs.
std::string ModelFilePatterns();

} // namespace arbolith::modelimport
