#pragma once
// Path helpers. Paths use "/" on this platform; the display helpers also split at "\".

#include <string>
#include <string_view>

namespace arbolith {

// folder + "/" + name, without doubling a separator already present.
std::string JoinPath(std::string_view folder, std::string_view name);

// A path of the scene as a file path: relative paths (as in the bundled demo scene) are taken
// from the program folder.
std::string ResolveInProgramFolder(std::string_view programFolder, std::string_view path);

// Shortens a path for menus: drops leading folders and puts ".../" in front.
std::string ShortenPath(std::string_view path);

// The part after the last "\" or "/"; without keepExtension a three-letter extension goes.
std::string FileNameOfPath(std::string_view path, bool keepExtension);

// True when the text can stand between double quotes in POV-Ray text unchanged: no quote, no
// line break, no NUL and nothing outside printable ASCII.
bool IsPovSafeText(std::string_view text);

} // namespace arbolith
