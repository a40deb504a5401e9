#pragma once
// Case folding for names the program compares without regard to case (file extensions, INI
// and scene keys, component names). ASCII only: those names are ASCII in every file format here.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace arbolith {

// A table rather than two comparisons a character: the readers upper-case the key of every line
// they take.
inline void UpperAsciiInPlace(std::string& text) {
    static constexpr auto kUpper = [] {
        std::array<char, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[static_cast<std::size_t>(c)] =
                static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return table;
    }();
    for (char& c : text) c = kUpper[static_cast<unsigned char>(c)];
}

inline std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    UpperAsciiInPlace(upper);
    return upper;
}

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
