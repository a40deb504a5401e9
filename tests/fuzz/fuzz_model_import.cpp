// A model (OBJ, glTF or binary glTF) read from memory by the model library and walked by the
// importer into meshes per material, within the import's size limits. The reader is linked
// directly (the programs open it as a module), so the fuzzer sees its coverage.

#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "modelimport/assimp_model_reader.h"

namespace arbolith::fuzz {

int FuzzModelImport(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the format.
    static const char* const kFormats[] = {".obj", ".gltf", ".glb"};
    modelimport::ReadLimits limits;
    limits.maxTriangles = 100'000; // a fuzzed model needs no more to reach every branch
    limits.maxFileBytes = 1'000'000;
    modelimport::Model model;
    modelimport::AssimpReadModelFromMemory(AsBytes(data + 1, size - 1), kFormats[data[0] % 3],
                                           limits, model);
    return 0;
}

} // namespace arbolith::fuzz
