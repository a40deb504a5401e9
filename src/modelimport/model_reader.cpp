/*
 * Forwards every read to a function table from a shared module, which is loaded lazily on first
 * use. The table's plain bool-and-message results are turned into RunOutcome reports that name the
 * file. When the module cannot be loaded, its loading problem becomes the read's error, and
 * ModelFilePatterns returns an empty string. Both read paths clear the model first, so the reader
 * always starts from an empty model.
 */
#include "modelimport/model_reader.h"

#include "core/module_loader.h"
#include "modelimport/model_reader_module.h"

namespace arbolith::modelimport {

namespace {

// The module is opened once, by the first read that needs it.
const ModelReaderFunctions* Assimp(std::string& error) {
    // A function-local static: the load is attempted once, and its result, success or failure, is
    // kept for every later call.
    static const LoadedModule module = LoadModule(kModelReaderModule, kModelReaderInterface);
    if (!module.Functions) error = module.Problem;
    return static_cast<const ModelReaderFunctions*>(module.Functions);
}

// The table keeps plain signatures across the shared-object boundary: the report is made here.
RunOutcome Outcome(bool read, const std::string& error, const std::string& file) {
    if (read) return {};
    return RunOutcome::Failure(ErrorReport{error, kErrorBadFormat, kModelImportModule, file});
}

bool ReadModelFile(const std::string& path, const ReadLimits& limits, Model& model,
                   std::string& error, std::string* outsidePath) {
    model = Model{};
    const ModelReaderFunctions* assimp = Assimp(error);
    // Short-circuit: when the module is missing, Read is not called and error already holds the
    // load problem.
    return assimp && assimp->Read(path, limits, model, error, outsidePath);
}

bool ReadModelBytes(std::span<const std::byte> bytes, const std::string& extension,
                    const ReadLimits& limits, Model& model, std::string& error) {
    model = Model{};
    const ModelReaderFunctions* assimp = Assimp(error);
    return assimp && assimp->ReadFromMemory(bytes, extension, limits, model, error);
}

} // namespace

RunOutcome ReadModel(const std::string& path, const ReadLimits& limits, Model& model,
                     std::string* outsidePath) {
    std::string error;
    const bool read = ReadModelFile(path, limits, model, error, outsidePath);
    return Outcome(read, error, path);
}

RunOutcome ReadModelFromMemory(std::span<const std::byte> bytes, const std::string& extension,
                               const ReadLimits& limits, Model& model) {
    std::string error;
    const bool read = ReadModelBytes(bytes, extension, limits, model, error);
    // The report names no file, because the model came from memory.
    return Outcome(read, error, "");
}

std::string ModelFilePatterns() {
    std::string error;
    const ModelReaderFunctions* assimp = Assimp(error);
    return assimp ? assimp->FilePatterns() : std::string();
}

} // namespace arbolith::modelimport
