#include "cli/commands.h"

namespace arbolith::cli {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"terrain", "FILE [--at X,Y]...", 1, "terrain file",
         "import a terrain and print its size, altitude range and samples",
         "  --at X,Y   print the elevation and slope at grid point X,Y (repeatable)\n",
         {},
         {"--at"},
         RunTerrain},
        {"resave", "SCENE OUT", 2, "scene file and output file", "read a scene file and write it again", "", {}, {}, RunResave},
    };
    return commands;
}

} // namespace arbolith::cli
