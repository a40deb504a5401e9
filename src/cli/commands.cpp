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
        {"place", "SCENE [--csv FILE]", 1, "scene file",
         "place every object set of a scene and print the counts",
         "  --csv FILE   also write one row per placed copy (index, position, rotation, scale)\n",
         {},
         {"--csv"},
         RunPlace},
        {"boulder",
         "NAME [--size X,Y,Z] [--dents N] [--ratio R] [--dimple-size S] [--dimple-strength S] "
         "[--lump-size S] [--lump-strength S] [--save]",
         1, "rock name", "generate a boulder include file and add it to the library",
         "  --size X,Y,Z        size in metres (default 3,3,3)\n"
         "  --dents N           number of random spheres (default 25)\n"
         "  --ratio R           0 all dimples .. 20 all lumps (default 4)\n"
         "  --dimple-size S, --dimple-strength S, --lump-size S, --lump-strength S   0..20\n"
         "  --save              write the master library file with the new rock\n",
         {"--save"},
         {"--size", "--dents", "--ratio", "--dimple-size", "--dimple-strength", "--lump-size",
          "--lump-strength"},
         RunBoulder},
        {"export-tgs", "SCENE OUT", 2, "scene file and output script",
         "write the scene's camera as a Terragen script", "", {}, {}, RunExportTgs},
        {"import-tgs", "SCENE IN [--sun] [--save]", 2, "scene file and Terragen script",
         "read a Terragen script into camera trajectories",
         "  --sun    keep the sun directions as a second trajectory\n"
         "  --save   write the scene file back with the new trajectories\n",
         {"--sun", "--save"},
         {},
         RunImportTgs},
        {"resave", "SCENE OUT", 2, "scene file and output file", "read a scene file and write it again", "", {}, {}, RunResave},
    };
    return commands;
}

} // namespace arbolith::cli
