#pragma once
// The names POV-Ray is given for the program's files. POV-Ray reads only plain ASCII file names
// (other characters turn into blanks), while the program folder may be named with any letters.
// POV-Ray always starts in the Scenes folder, so a file of the program folder can be named
// from there ("../Terrains/Heightfield.tga") whatever the folder above is called; the same
// names hold inside the sandbox, which keeps the program folder's layout.

#include <string>

namespace arbolith {

// path as POV-Ray should read it: unchanged when it is plain ASCII (or lies outside the program
// folder); else, for a path inside the program folder, relative to its Scenes folder.
std::string PovFileName(const std::string& programFolder, const std::string& path);

} // namespace arbolith
