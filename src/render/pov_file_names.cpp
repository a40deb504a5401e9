/*
 * Maps a non-ASCII path inside the program folder to a name relative to the Scenes folder; other
 * paths pass through unchanged.
 */
#include "render/pov_file_names.h"

#include <algorithm>

namespace arbolith {

namespace {

bool PlainAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string PovFileName(const std::string& programFolder, const std::string& path) {
    if (PlainAscii(path) || programFolder.empty()) return path;
    std::string folder = programFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The folder must be followed by '/', so a folder "/a/Arb" does not match the path
    // "/a/Arb2/x".
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0 ||
        path[folder.size()] != '/') {
        return path;
    }
    // With folder "/ü/Arb", "/ü/Arb/Textures/t.tga" gives "../Textures/t.tga" and
    // "/ü/Arb/Scenes/x.pov" gives "x.pov".
    std::string inside = path.substr(folder.size() + 1);
    while (!inside.empty() && inside.front() == '/') inside.erase(0, 1);
    constexpr std::string_view kScenes = "Scenes/";
    if (inside.compare(0, kScenes.size(), kScenes) == 0) return inside.substr(kScenes.size());
    if (inside == "Scenes") return ".";
    return "../" + inside;
}

} // namespace arbolith
