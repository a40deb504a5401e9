/*
 * Runs a model import in two stages that share the levels vector. PrepareImport checks the
 * options, then reads, size-checks, fits and simplifies the model, and fills the result without
 * touching the disk. WriteImport then stages the textures, streams the include into an atomically
 * replaced file, moves the textures into place, and only then commits the include. Each failure
 * path undoes what was written before it, so a refused import leaves neither the include nor the
 * texture folder behind. ImportModel chains both stages.
 */
#include "modelimport/model_import.h"

#include "core/paths.h"
#include "core/text_file.h"
#include "modelimport/library_entry.h"
#include "modelimport/mesh_levels.h"
#include "modelimport/model_reader.h"
#include "modelimport/model_textures.h"
#include "modelimport/pov_mesh_writer.h"

#include <filesystem>

namespace arbolith::modelimport {

namespace {

namespace fs = std::filesystem;

constexpr const char* kModule = kModelImportModule;

ErrorReport Failure(const std::string& text, const std::string& file,
                    int number = kErrorBadFormat) {
    return ErrorReport{text, number, kModule, file};
}

// Passes the growing include text on to the file, so a large model is never held as text.
class WriterSink : public TextSink {
  public:
    explicit WriterSink(TextFileWriter& writer) : writer_(writer) {}
    // Called as the text grows; writing and then clearing the buffer keeps memory bounded by one
    // chunk rather than the whole include.
    void Grown(std::string& out) override {
        writer_.Write(out);
        out.clear();
    }

  private:
    TextFileWriter& writer_;
};

} // namespace

bool PrepareImport(const ImportOptions& options, ImportResult& result, std::vector<Model>& levels,
                   ErrorReport& report) {
    result = ImportResult{};
    // The name is checked in its safe form, because that form names the include file, the texture
    // folder and the POV-Ray identifiers.
    if (SafeName(options.name).empty()) {
        report = Failure("The name \"" + options.name +
                             "\" holds no letters or digits to name the object by.",
                         options.path, kErrorBadValue);
        return false;
    }
    if (options.levels < 1 || options.levels > kMaxLevels) {
        report = Failure("The number of levels of detail must be 1, 2 or 3.", options.path,
                         kErrorBadValue);
        return false;
    }
    Model model;
    ReadLimits limits;
    limits.maxTriangles = options.maxTriangles;
    limits.allowFolder = options.allowFolder;
    if (const RunOutcome read = ReadModel(options.path, limits, model, &result.outsidePath);
        !read.Done()) {
        report = *read.Error;
        return false;
    }
    // A second check, on the model as built, refuses a model whose joined parts exceed the limit
    // even when the read itself succeeded.
    if (model.TriangleCount() > options.maxTriangles) {
        report = Failure(TooManyTrianglesMessage(model.TriangleCount(), options.maxTriangles),
                         options.path);
        return false;
    }
    if (const RunOutcome fitted = FitModel(model, options.size); !fitted.Done()) {
        report = *fitted.Error;
        report.file = options.path;
        return false;
    }
    result.bounds = BoundsOf(model);
    result.warnings = model.warnings;
    // MakeLevels may return fewer levels than asked for, so the summaries and the library entry
    // use levels.size(), not options.levels.
    levels = MakeLevels(model, options.levels);
    const std::string safe = SafeName(options.name);
    // The prefix starts every POV-Ray identifier of the object; LevelName derives one name per
    // level from it.
    const std::string prefix = "obj_" + safe;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        result.levels.push_back(
            {LevelName(prefix, static_cast<int>(k + 1)), levels[k].TriangleCount()});
    }
    result.object = MakeLibraryEntry(
        options.name, options.group, "Imported from " + fs::path(options.path).filename().string(),
        safe + ".inc", prefix, static_cast<int>(levels.size()), result.bounds);
    return true;
}

bool WriteImport(const std::string& objectsFolder, const ImportOptions& options,
                 const std::vector<Model>& levels, ImportResult& result, ErrorReport& report) {
    const std::string safe = SafeName(options.name);
    const std::string includePath = JoinPath(objectsFolder, safe + ".inc");
    std::error_code ec;
    // An existing include is refused rather than replaced, so an import never overwrites an object
    // already in the library; an error from exists counts as not existing.
    if (fs::exists(includePath, ec)) {
        report = Failure("An object include file " + safe +
                             ".inc already exists in the Objects folder; choose another name.",
                         options.path, EEXIST);
        return false;
    }
    StagedTextures textures;
    // Textures are staged from the first level, which is the full model itself.
    if (!StageTextures(levels.front(), objectsFolder, safe + "_textures", textures, result.warnings,
                       report)) {
        report.file = options.path;
        return false;
    }
    IncludeDescription description;
    description.prefix = "obj_" + safe;
    description.title = "Arbolith object " + options.name + ", imported from " +
                        fs::path(options.path).filename().string();
    description.texturePaths = textures.povPaths;
    description.textureKinds = textures.kinds;

    TextFileWriter writer;
    if (!writer.Open(includePath, TextFileWriter::Mode::AtomicReplace)) {
        report = ErrnoReport(writer.Error(), kModule, includePath);
        // The staging folder is removed here, since no include will name it.
        DiscardTextures(textures);
        return false;
    }
    WriterSink sink(writer);
    std::string text;
    WriteModelInclude(levels, description, text, &sink);
    writer.Write(text);
    // The textures go into place first: an include naming missing pictures would fail to render.
    if (!PlaceTextures(textures, report)) {
        // Abandon drops the partly written include, so neither the include nor the textures stay.
        writer.Abandon();
        DiscardTextures(textures);
        return false;
    }
    if (!writer.Commit()) {
        report = ErrnoReport(writer.Error(), kModule, includePath);
        // By this point the textures are already in their final folder, so that folder is what
        // must be removed.
        RemovePlacedTextures(textures);
        return false;
    }
    result.includePath = includePath;
    return true;
}

bool ImportModel(const ImportOptions& options, const std::string& objectsFolder,
                 ImportResult& result, ErrorReport& report) {
    std::vector<Model> levels;
    // Short-circuit: nothing is written unless preparation succeeded.
    return PrepareImport(options, result, levels, report) &&
           WriteImport(objectsFolder, options, levels, result, report);
}

} // namespace arbolith::modelimport
