// The entry of the module arbolith_model_reader.so (see core/module_loader.h).

#include "modelimport/model_reader_module.h"
#include "core/module_loader.h"
#include "modelimport/assimp_model_reader.h"

namespace {

using namespace arbolith;
using namespace arbolith::modelimport;

// Wraps the reader's RunOutcome into the table's plain bool-and-message form through PassOutcome.
bool Read(const std::string& path, const ReadLimits& limits, Model& model, std::string& error,
          std::string* outsidePath) {
    return PassOutcome(AssimpReadModel(path, limits, model, outsidePath), error);
}

bool ReadFromMemory(std::span<const std::byte> bytes, const std::string& extension,
                    const ReadLimits& limits, Model& model, std::string& error) {
    return PassOutcome(AssimpReadModelFromMemory(bytes, extension, limits, model), error);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const void*
arbolith_module_functions(int interfaceVersion) {
    // Static, so the returned pointer stays valid for the module's lifetime.
    static const ModelReaderFunctions functions{&Read, &ReadFromMemory, &AssimpFilePatterns};
    // A caller built against a different interface number gets null, so a table whose layout has
    // changed is never used.
    return interfaceVersion == kModelReaderInterface ? &functions : nullptr;
}
