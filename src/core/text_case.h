#pragma once
// Case folding for names the program compares without regard to case (file extensions, INI
// keys, component names). ASCII only: those names are ASCII in every file format here.

#include <algorithm>
#include <cctype>
#include <string>

namespace arbolith {

inline std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace arbolith
