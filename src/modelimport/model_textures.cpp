/*
 * Copies a model's textures into place without leaving a half-finished folder visible.
 * StageTextures writes each POV-Ray-readable picture as textureN.ext into a ".partial" folder,
 * which is created when the first such texture is found. PlaceTextures swaps that folder into its
 * final name, and DiscardTextures or RemovePlacedTextures undo either stage. The povPaths and
 * kinds vectors stay parallel to the model's texture list, with empty entries for skipped
 * pictures. A failing texture discards the staging folder before returning.
 */
#include "modelimport/model_textures.h"

#include "core/paths.h"
#include "core/text_file.h"
#include "modelimport/pov_mesh_writer.h"

#include <filesystem>
#include <system_error>

namespace arbolith::modelimport {

namespace {

namespace fs = std::filesystem;

constexpr const char* kModule = kModelImportModule;

// Names come from the texture's position, not its source: the third texture with extension "jpeg"
// becomes "texture3.jpg", so two source files with the same name cannot collide.
std::string TextureName(const ModelTexture& texture, std::size_t index) {
    const std::string extension = texture.extension == "jpeg" ? "jpg" : texture.extension;
    return "texture" + std::to_string(index + 1) + "." + extension;
}

std::string Describe(const ModelTexture& texture, std::size_t index) {
    return texture.sourcePath.empty()
               ? "embedded texture " + std::to_string(index + 1)
               : "texture " + fs::path(texture.sourcePath).filename().string();
}

} // namespace

bool StageTextures(const Model& model, const std::string& objectsFolder,
                   const std::string& folderName, StagedTextures& staged,
                   std::vector<std::string>& warnings, ErrorReport& report) {
    staged = StagedTextures{};
    staged.finalFolder = JoinPath(objectsFolder, folderName);
    staged.povPaths.assign(model.textures.size(), {});
    staged.kinds.assign(model.textures.size(), {});
    for (std::size_t t = 0; t < model.textures.size(); ++t) {
        const ModelTexture& texture = model.textures[t];
        const std::string kind = ImageMapKind(texture.extension);
        if (kind.empty()) {
            // This is not an error: the texture's entries stay empty and its material keeps the
            // base colour.
            warnings.push_back("The " + Describe(texture, t) +
                               " is a kind of picture POV-Ray cannot read; its base colour is "
                               "used instead.");
            continue;
        }
        const std::string name = TextureName(texture, t);
        // Named from the Objects folder, which every render puts on POV-Ray's library path: the
        // include keeps working when the library or the program folder moves.
        const std::string povPath = folderName + "/" + name;
        if (!IsPovSafeText(povPath)) {
            report = ErrorReport{"The texture name cannot be written into a POV-Ray file (it "
                                 "holds a quote, a line break or a character outside ASCII).",
                                 kErrorUnsafePath, kModule, povPath};
            DiscardTextures(staged);
            return false;
        }
        std::error_code ec;
        // The staging folder is made only once a readable texture exists, so for a model without
        // usable pictures stagingFolder stays empty and PlaceTextures does nothing.
        if (staged.stagingFolder.empty()) {
            staged.stagingFolder = staged.finalFolder + ".partial";
            // A left-over folder from an earlier failed import is cleared first, so
            // create_directories makes a fresh one.
            fs::remove_all(staged.stagingFolder, ec);
            if (!fs::create_directories(staged.stagingFolder, ec)) {
                report = ErrnoReport(ec.value(), kModule, staged.stagingFolder);
                // Cleared so that DiscardTextures and RemovePlacedTextures have no folder to
                // remove.
                staged.stagingFolder.clear();
                return false;
            }
        }
        const std::string target = JoinPath(staged.stagingFolder, name);
        int error = 0;
        if (texture.sourcePath.empty()) {
            error = WriteFileAtomically(target, texture.embeddedBytes);
        } else if (!fs::copy_file(texture.sourcePath, target, ec)) {
            error = ec.value();
        }
        if (error != 0) {
            report = ErrnoReport(error, kModule, target);
            DiscardTextures(staged);
            return false;
        }
        staged.povPaths[t] = povPath;
        staged.kinds[t] = kind;
    }
    return true;
}

bool PlaceTextures(const StagedTextures& staged, ErrorReport& report) {
    if (staged.stagingFolder.empty()) return true;
    std::error_code ec;
    // Any folder already at the final name is removed so the rename can take its place.
    fs::remove_all(staged.finalFolder, ec);
    fs::rename(staged.stagingFolder, staged.finalFolder, ec);
    if (ec) {
        report = ErrnoReport(ec.value(), kModule, staged.finalFolder);
        return false;
    }
    return true;
}

void DiscardTextures(const StagedTextures& staged) {
    std::error_code ec;
    if (!staged.stagingFolder.empty()) fs::remove_all(staged.stagingFolder, ec);
}

void RemovePlacedTextures(const StagedTextures& staged) {
    std::error_code ec;
    // A non-empty staging name means textures were staged, and after PlaceTextures they live in
    // finalFolder.
    if (!staged.stagingFolder.empty()) fs::remove_all(staged.finalFolder, ec);
}

} // namespace arbolith::modelimport
