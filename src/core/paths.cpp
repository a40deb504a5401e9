/*
 * Builds and reshapes path strings: joins with a single '/', resolves relative scene paths against
 * the program folder, and shortens or trims paths for display, where both '/' and '\' count as
 * separators.
 */
#include "core/paths.h"

namespace arbolith {

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // An empty folder adds no separator, so JoinPath("", "a") gives "a".
    if (!path.empty() && path.back() != '/') path.push_back('/');
    path.append(name);
    return path;
}

std::string ResolveInProgramFolder(std::string_view programFolder, std::string_view path) {
    // Empty and absolute paths pass unchanged, and so does any path when the program folder is
    // empty.
    if (path.empty() || path.front() == '/' || programFolder.empty()) return std::string(path);
    return JoinPath(programFolder, path);
}

namespace {
constexpr std::size_t kShortPathLength = 40;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::size_t FindSeparator(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsSeparator(text[i])) return i;
    }
    return std::string_view::npos;
}
} // namespace

std::string ShortenPath(std::string_view path) {
    if (path.size() < kShortPathLength) return std::string(path);
    std::string_view rest = path;
    // While 40 or more characters remain, the leading component is dropped up to and including its
    // separator. A tail without a separator stays long: "a/b/" plus a 45-character name gives
    // ".../" plus the name.
    while (rest.size() >= kShortPathLength) {
        const std::size_t cut = FindSeparator(rest);
        if (cut == std::string_view::npos) break;
        rest = rest.substr(cut + 1);
    }
    // The prefix uses '\' when the path holds any backslash, else '/'.
    const char separator = path.find('\\') != std::string_view::npos ? '\\' : '/';
    return std::string("...") + separator + std::string(rest);
}

std::string FileNameOfPath(std::string_view path, bool keepExtension) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (IsSeparator(path[i])) start = i + 1;
    }
    std::string name(path.substr(start));
    // Only a dot fourth from the end counts, so "tree.pov" gives "tree" while "tree.jpeg" stays
    // whole.
    if (!keepExtension && name.size() >= 4 && name[name.size() - 4] == '.') {
        name.resize(name.size() - 4);
    }
    return name;
}

bool IsPovSafeText(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The same test as PovStringRefusal, giving only whether every character passes.
        if (byte < 0x20 || byte >= 0x7F || c == '"') return false;
    }
    return true;
}

} // namespace arbolith
