#pragma once
// Case folding for names the program compares without regard to case (file extensions, INI
// keys, component names). ASCII only: those names are ASCII in every file format here.

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace arbolith {

inline std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Compares without regard to ASCII case and without a copy of either text.
inline bool EqualAsciiNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

} // namespace arbolith
