#include "modelimport/model_reader.h"

#include "core/module_loader.h"
#include "modelimport/model_reader_module.h"

namespace arbolith::modelimport {

namespace {

// The module is opened once, by the first read that needs it.
const ModelReaderFunctions* Assimp(std::string& error) {
    static const LoadedModule module = LoadModule(kModelReaderModule, kModelReaderInterface);
    if (!module.Functions) error = module.Problem;
    return static_cast<const ModelReaderFunctions*>(module.Functions);
}

} // namespace

bool ReadModel(const std::string& path, const ReadLimits& limits, Model& model, std::string& error,
               std::string* outsidePath) {
    model = Model{};
    const ModelReaderFunctions* assimp = Assimp(error);
    return assimp && assimp->Read(path, limits, model, error, outsidePath);
}

bool ReadModelFromMemory(std::span<const std::byte> bytes, const std::string& extension,
                         const ReadLimits& limits, Model& model, std::string& error) {
    model = Model{};
    const ModelReaderFunctions* assimp = Assimp(error);
    return assimp && assimp->ReadFromMemory(bytes, extension, limits, model, error);
}

std::string ModelFilePatterns() {
    std::string error;
    const ModelReaderFunctions* assimp = Assimp(error);
    return assimp ? assimp->FilePatterns() : std::string();
}

} // namespace arbolith::modelimport
