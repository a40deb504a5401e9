/*
 * Decides which files a model import may read. Each allowed folder is resolved once to a canonical
 * absolute path ending in "/", and every requested path is resolved the same way. A path is
 * accepted only when it starts with one of those folders. The trailing slash keeps a sibling such
 * as "/models/treesX" from matching the folder "/models/trees". ShownPath and OutsideFolderMessage
 * build the user's message for a refused path without resolving links.
 */
#include "modelimport/model_folders.h"

#include <filesystem>

namespace arbolith::modelimport {

namespace {

namespace fs = std::filesystem;

// The path with links resolved as far as it exists, and "." and ".." taken away.
std::string Resolved(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    // An empty result means the path could not be resolved: Allows then refuses the path, and the
    // constructor skips the folder.
    if (ec) return {};
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    if (ec) return {};
    return resolved.lexically_normal().string();
}

} // namespace

ReadableFolders::ReadableFolders(const std::string& modelPath, const std::string& extraFolder) {
    std::vector<std::string> wanted{fs::path(Resolved(modelPath)).parent_path().string()};
    if (!extraFolder.empty()) wanted.push_back(Resolved(extraFolder));
    for (const std::string& folder : wanted) {
        if (folder.empty()) continue;
        folders_.push_back(folder.back() == '/' ? folder : folder + "/");
    }
}

bool ReadableFolders::Allows(const std::string& path) const {
    const std::string resolved = Resolved(path);
    if (resolved.empty()) return false;
    for (const std::string& folder : folders_) {
        if (resolved.compare(0, folder.size(), folder) == 0) return true;
    }
    return false;
}

std::string ShownPath(const std::string& path) {
    std::error_code ec;
    const fs::path shown = fs::absolute(path, ec).lexically_normal();
    return ec ? path : shown.string();
}

std::string OutsideFolderMessage(const std::string& path) {
    return "The model refers to " + ShownPath(path) +
           " outside the model's folder; it was not read. Allow that folder for this import "
           "if the file belongs to the model.";
}

} // namespace arbolith::modelimport
