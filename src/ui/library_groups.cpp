#include "ui/library_groups.h"

#include "core/number_text.h"

#include <cctype>
#include <charconv>

namespace arbolith {

const LibraryGroup* FindLibraryGroup(const std::string& key) {
    for (const LibraryGroup& group : kLibraryGroups) {
        if (key == group.key) return &group;
    }
    return nullptr;
}

std::string ObjectNodeKey(std::int32_t object) { return "L" + std::to_string(object); }

std::string ComponentNodeKey(std::int32_t object, std::int32_t component) {
    return ObjectNodeKey(object) + "C" + std::to_string(component);
}

namespace {

// Reads the digits at pos into value; false when there are none (or too many).
bool ReadIndex(const std::string& key, std::size_t& pos, std::int32_t& value) {
    const char* begin = key.data() + pos;
    const char* end = key.data() + key.size();
    const auto [next, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || next == begin || value < 1) return false;
    pos = static_cast<std::size_t>(next - key.data());
    return true;
}

} // namespace

LibraryNodeKey ParseNodeKey(const std::string& key) {
    // Only keys this editor makes count as object or component keys, so that a group whose
    // name happens to start with "L" or hold a "C" stays a group.
    LibraryNodeKey parsed;
    std::size_t pos = 1;
    std::int32_t object = 0, component = 0;
    if (key.empty() || key[0] != 'L' || !ReadIndex(key, pos, object)) return parsed;
    if (pos == key.size()) return {LibraryNodeKind::Object, object, 0};
    if (key[pos] != 'C') return parsed;
    ++pos;
    if (!ReadIndex(key, pos, component) || pos != key.size()) return parsed;
    return {LibraryNodeKind::Component, object, component};
}

std::string EditorNumberText(float value) {
    std::string text = SForm(value);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

} // namespace arbolith
