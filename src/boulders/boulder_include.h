#pragma once
// The boulder include file: one #declare per level of detail.

#include "boulders/boulder_sphere.h"

#include <string>
#include <vector>

namespace arbolith {

class TextFileWriter;

// "rock_" + name + ".inc", the file in the Objects folder that holds the boulder.
std::string BoulderFileName(const std::string& name);

// "obj_" + name + "_main_L" + level, the name the include file declares for a level.
std::string BoulderLevelName(const std::string& name, int level);

// Writes the five declarations: levels 1 to 4 as blobs of the unit sphere and the spheres that
// belong to the level, level 5 as a plain sphere.
void WriteBoulderInclude(TextFileWriter& out, const std::string& name,
                         const std::vector<BoulderSphere>& spheres);

} // namespace arbolith
