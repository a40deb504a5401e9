/*
 * Merges library files that were dropped into the Libraries folder under the program folder into
 * the scene library, one at a time. FindLibraryFile picks the file to merge on each pass,
 * MergedLibraryFileName chooses the name it is moved to, and ImportNewLibraryFiles loops until no
 * library file is left or a write or rename fails. A renamed file no longer ends in ".olf", so it
 * is not found again.
 */
#include "library/new_library_files.h"

#include "core/error_report.h"
#include "core/paths.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "library/library_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace arbolith {
namespace {

constexpr const char* kModule = "ImportNewLibraryFiles";
constexpr int kMaxRenameSuffix = 1000;

// The last four characters are compared in lower case, so "TREES.OLF" matches. A name shorter than
// four characters cannot hold the extension.
bool HasLibraryExtension(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".olf";
}

// The first library file of the folder in name order, so merges happen in a stable order.
std::optional<std::string> FindLibraryFile(const std::string& folder) {
    std::error_code ec;
    std::optional<std::string> first;
    // An error opening or advancing the folder ends the scan with what was found so far. A missing
    // folder gives no file, which ends the import loop at once.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // typeError is kept apart from ec, so an entry whose type cannot be read is skipped
        // without stopping the scan.
        if (!HasLibraryExtension(name) || !it->is_regular_file(typeError)) continue;
        if (!first || name < *first) first = name;
    }
    return first;
}

} // namespace

std::string MergedLibraryFileName(const std::string& folder, const std::string& fileName) {
    // Example: "trees.olf" gives the base "trees.ol_", and the candidates after it are
    // "trees.ol_1" up to "trees.ol_1000".
    const std::string base = fileName.substr(0, fileName.size() - 1) + "_";
    std::error_code ec;
    for (int n = 0; n <= kMaxRenameSuffix; ++n) {
        const std::string candidate = n == 0 ? base : base + std::to_string(n);
        // symlink_status does not follow links, so a name held by a dangling link also counts as
        // taken.
        if (!fs::exists(fs::symlink_status(JoinPath(folder, candidate), ec))) return candidate;
    }
    // All 1001 candidates were taken.
    return {};
}

bool ImportNewLibraryFiles(SceneState& scene, Ui& ui) {
    const std::string folder = JoinPath(scene.ProgramFolder, "Libraries");
    const std::string master = JoinPath(scene.ProgramFolder, "library.olf");
    bool ok = true;
    // Each pass renames the file it merged or stops, so the loop ends.
    while (const auto name = FindLibraryFile(folder)) {
        const std::string path = JoinPath(folder, *name);
        // The import is called before ok is tested, so every file is still merged after an earlier
        // failure. The failure is only remembered in ok.
        ok = ImportPOVLibrary(scene.Library, path, ui) && ok;
        // Unless the merged library is safely on disk, the file stays to be merged next time.
        if (!ExportPOVLibrary(scene.Library, master, kWholeLibrary, false, ui)) return false;

        const std::string newName = MergedLibraryFileName(folder, *name);
        std::error_code ec;
        // A missing free name is reported through the same path as a failed rename.
        if (newName.empty()) {
            ec = std::make_error_code(std::errc::file_exists);
        } else {
            fs::rename(path, JoinPath(folder, newName), ec);
        }
        if (ec) {
            ShowErrorReport(ui, ErrorReport{ec.message(), ec.value(), kModule, path});
            return false;
        }
        ui.Message("Found new Object Library file:\r" + *name +
                       "\rObject has been imported and file renamed to:\r" + newName,
                   MessageIcon::Information, "Imported New Object");
    }
    // This is false when an import reported a problem even though every write and rename
    // succeeded.
    return ok;
}

} // namespace arbolith
