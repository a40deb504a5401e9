/*
 * Reads the import-model arguments into import options, prepares the model's mesh levels, and
 * prints per-level and bounding-box results. ReadOptions checks the flags and throws UsageError on
 * a missing or conflicting value. RunImportModel always calls PrepareImport. WriteImport, adding
 * the object to session.scene.Library and rewriting the library file in the program folder happen
 * only with --save. Any failure in preparing or writing prints the error report and returns
 * kExitFailure.
 */
#include "cli/commands.h"
#include "core/paths.h"
#include "library/library_file.h"
#include "modelimport/library_entry.h"
#include "modelimport/mesh_levels.h"
#include "modelimport/model_import.h"

#include <algorithm>
#include <ostream>

namespace arbolith::cli {

namespace {

// A POVMaxPixelSize of 0 means the range has no upper end: min 40 with max 0 gives "from 40
// pixels", while min 40 with max 200 gives "40 to 200 pixels".
std::string PixelRange(const LibraryComponent& c) {
    if (c.POVMaxPixelSize == 0) return "from " + ResultNumber(c.POVMinPixelSize) + " pixels";
    return ResultNumber(c.POVMinPixelSize) + " to " + ResultNumber(c.POVMaxPixelSize) + " pixels";
}

modelimport::ImportOptions ReadOptions(const Arguments& args) {
    modelimport::ImportOptions options;
    options.path = args.Positional()[0];
    const auto name = args.Value("--name");
    const auto group = args.Value("--group");
    if (!name || !group) throw UsageError("import-model needs --name NAME and --group GROUP");
    options.name = *name;
    options.group = *group;
    // The group is lowercased before the IsGroupKey check, so "Trees" and "TREES" both match a
    // lowercase key. The unsigned char parameter keeps tolower defined for bytes above 127.
    std::transform(options.group.begin(), options.group.end(), options.group.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!modelimport::IsGroupKey(options.group)) {
        throw UsageError("--group must be one of: " + modelimport::GroupKeyList());
    }
    const auto height = args.NumberValue("--height");
    const auto unit = args.NumberValue("--unit");
    // --height and --unit are two exclusive ways to size the model. The !(x > 0) tests also reject
    // NaN, which a plain x <= 0 test would let through.
    if (height && unit) throw UsageError("give --height or --unit, not both");
    if (height) {
        if (!(*height > 0)) throw UsageError("--height must be above 0");
        options.size.height = static_cast<float>(*height);
    }
    if (unit) {
        if (!(*unit > 0)) throw UsageError("--unit must be above 0");
        options.size.unitSize = static_cast<float>(*unit);
    }
    // Without --z-up the up axis keeps the ImportOptions default.
    if (args.Has("--z-up")) options.size.up = modelimport::UpAxis::Z;
    // --levels is read with the bounds 1 and kMaxLevels; when it is absent, options.levels keeps
    // its default.
    if (auto levels = args.IntValue("--levels", 1, modelimport::kMaxLevels)) {
        options.levels = static_cast<int>(*levels);
    }
    // An absent --allow-folder becomes an empty string.
    options.allowFolder = args.Value("--allow-folder").value_or("");
    return options;
}

} // namespace

int RunImportModel(CliSession& session) {
    const modelimport::ImportOptions options = ReadOptions(session.args);
    modelimport::ImportResult result;
    std::vector<modelimport::Model> levels;
    ErrorReport report;
    // The || chain stops at the first failure. WriteImport runs only after PrepareImport succeeded
    // and only with --save. Either failure fills report, whose description and file are printed.
    if (!modelimport::PrepareImport(options, result, levels, report) ||
        (session.args.Has("--save") &&
         !modelimport::WriteImport(session.scene.ObjectsFolder, options, levels, result, report))) {
        session.err << "error: " << report.description << " (" << report.file << ")\n";
        return kExitFailure;
    }
    for (const std::string& warning : result.warnings)
        session.err << "warning: " << warning << "\n";
    // result.levels and result.object.Components are indexed together by k, so each level takes
    // its pixel range from the component at the same index. Levels are printed counting from 1.
    for (std::size_t k = 0; k < result.levels.size(); ++k) {
        session.out << "level " << k + 1 << ": " << result.levels[k].povName << " "
                    << result.levels[k].triangles << " triangles, "
                    << PixelRange(result.object.Components[k]) << "\n";
    }
    const LibraryObject& o = result.object;
    session.out << "bounding box: " << ResultNumber(o.BBox.X) << " " << ResultNumber(o.BBox.Y)
                << " " << ResultNumber(o.BBox.Z) << " origin " << ResultNumber(o.BBoxO.X) << " "
                << ResultNumber(o.BBoxO.Y) << " " << ResultNumber(o.BBoxO.Z) << "\n";
    // Without --save the command ends here, after reporting, and leaves the library untouched.
    if (!session.args.Has("--save")) return kExitSuccess;
    session.scene.Library.push_back(result.object);
    // The whole library (kWholeLibrary) is exported again, so library.olf includes the object just
    // pushed. On failure the object stays in the in-memory library, but the command returns
    // kExitFailure.
    const std::string master = JoinPath(session.scene.ProgramFolder, "library.olf");
    if (!ExportPOVLibrary(session.scene.Library, master, kWholeLibrary, false, session.ui)) {
        return kExitFailure;
    }
    // Prints the include path from the import result and the library file path, one per line.
    session.out << result.includePath << "\n" << master << "\n";
    return kExitSuccess;
}

} // namespace arbolith::cli
