/*
 * The table of arbolith-cli's subcommands, as main() reads it: main finds an entry by its name,
 * parses the words after it against the entry's flags (no value) and options (one value each),
 * checks the exact positional count, and then calls its run function with the session. The help
 * and usage texts here are the only description the user gets, so they must be kept in step with
 * what each run function reads. Several commands share the render options and limits from
 * render_arguments, merged into their sets by the two helpers below.
 */
#include "cli/commands.h"

#include "cli/render_arguments.h"

namespace arbolith::cli {

namespace {
// Adds the shared render option flags to a command's own flags. The set is taken by value and
// returned, so a braced list at the call site becomes the full set. Flags already present are kept
// once, because std::set ignores duplicates.
std::set<std::string> With(std::set<std::string> flags) {
    // Inserting a range into the set leaves any existing entries unchanged.
    flags.insert(RenderOptionFlags().begin(), RenderOptionFlags().end());
    // Returned by value, so each command entry owns its own set.
    return flags;
}
// Adds the shared render limit options, which take a value, to a command's own options. Only
// render and run-queue use it, and they are the two commands whose help ends with
// kRenderLimitsHelp.
std::set<std::string> WithLimits(std::set<std::string> options) {
    // The same range insert as in With, over the limit options.
    options.insert(RenderLimitOptions().begin(), RenderLimitOptions().end());
    return options;
}

} // namespace

// Builds the table once, on the first call, as a function-local static whose initialisation C++
// guarantees runs only once. Each call returns the same vector by reference, so a Command pointer
// from FindCommand stays valid until the program ends.
const std::vector<Command>& Commands() {
    // Each entry lists its fields in the order of Command: name, usage, positional count, what the
    // positionals are, summary, help, flags, options and run function. --yes and --allow-flat
    // appear in no flag set because main adds them to every command; this is why queue's help can
    // offer --yes. A count of 0 (run-queue) leaves the positional description empty. farm counts 2
    // positionals: the action, then the scene or job id. A help text that begins with
    // std::string(...) can be joined with + to the shared help constants; a plain literal is
    // converted on its own.
    static const std::vector<Command> commands = {
        {"script",
         "SCENE [--type N] [--frame F --camera-path NAME] [--ini] [render options]",
         1,
         "scene file",
         "write the POV-Ray scene script of a scene (as Create Script without Auto-Render)",
         std::string("  --ini           also write the INI file\n"
                     "  --frame F       the script of animation frame F, with the camera on\n"
                     "  --camera-path NAME   the flight path NAME\n") +
             kRenderTypeHelp + kRenderOptionsHelp,
         With({"--ini"}),
         {"--type", "--frame", "--camera-path"},
         RunScript},
        {"render", "SCENE [--type N] [--width W --height H] [render options]", 1, "scene file",
         "render a scene with POV-Ray without a display and print the image path",
         std::string("  --width W --height H   image size in pixels (default: the scene's)\n") +
             kRenderTypeHelp + kRenderOptionsHelp + kRenderLimitsHelp,
         With({}), WithLimits({"--type", "--width", "--height"}), RunRender},
        {"queue",
         "SCENE [--yes] [render options]",
         1,
         "scene file",
         "write the four compositing passes into the render queue (Send All To Queue)",
         std::string("  --yes           answer Yes when asked to clear the queue first\n") +
             kRenderOptionsHelp,
         With({}),
         {},
         RunQueue},
        {"run-queue",
         "[--jobs N] [--wait]",
         0,
         "",
         "render every INI file of the Queue folder with POV-Ray; finished ones go to Queue/done",
         std::string(
             "  --jobs N   renders at the same time (default: the number of cores)\n"
             "  --wait     when another process renders or submits the queue, wait for it (else\n"
             "             stop and say which process it is)\n") +
             kRenderLimitsHelp,
         {"--wait"},
         WithLimits({"--jobs"}),
         RunRunQueue},
        {"merge",
         "SCENE [--frames A-B] [--bmp] [--false-shadows] [--passes NAME]",
         1,
         "scene file",
         "composite the rendered passes over the background into the final image",
         "  --frames A-B      merge animation frames A to B (default: the still image)\n"
         "  --bmp             the background is the bitmap Arbolith-R0.bmp\n"
         "  --false-shadows   include the false-shadows pass\n"
         "  --passes NAME     the passes and the final image are named NAME-R1.tga ...\n"
         "                    (a farm job's own name); the background keeps the scene's\n",
         {"--bmp", "--false-shadows"},
         {"--frames", "--passes"},
         RunMerge},
        {"animate",
         "SCENE --camera-path NAME [--frames LIST] [--fps N] [--type N] [render options]",
         1,
         "scene file",
         "write and queue the scripts of animation frames (Render Selected Frame(s))",
         std::string("  --camera-path NAME   the flight path the camera follows\n"
                     "  --frames LIST        e.g. 1-120 or 5,10,15 (default: every frame)\n"
                     "  --fps N              frames per second\n") +
             kRenderTypeHelp + kRenderOptionsHelp,
         With({}),
         {"--camera-path", "--frames", "--fps", "--type"},
         RunAnimate},
        {"farm",
         "submit SCENE [--frames LIST --camera-path NAME] [--merge] [--bands N] [--partition P] "
         "[--sbatch-arg ARG]... [--wait] [render options] | status JOBID | wait JOBID | cancel "
         "JOBID",
         2,
         "action and scene file or job id",
         "render the queue on a Slurm cluster: one job array, the merge as a dependent job",
         std::string(
             "  submit SCENE     write the passes (or frames) as queue / animate do and submit\n"
             "                   them as one Slurm job array, one task per INI file; prints the\n"
             "                   job ids, one per line\n"
             "  --frames LIST --camera-path NAME   animation frames instead of the still passes\n"
             "  --fps N          frames per second of the animation\n"
             "  --merge          merge the passes (--false-shadows, --bmp) in a job that runs\n"
             "                   only when every task succeeded\n"
             "  --bands N        split each still pass into N row bands, one task each, joined\n"
             "                   into the pass image before the merge\n"
             "  --partition P    the Slurm partition (default: the cluster's)\n"
             "  --sbatch-arg ARG one more argument for sbatch (repeatable), such as a time limit\n"
             "  --wait           wait for the jobs; exit 0 only when every task succeeded; also\n"
             "                   wait for another process that renders or submits the queue\n"
             "                   (else stop and say which process it is)\n"
             "  status JOBID     one line per task: index, INI file, state\n"
             "  wait JOBID       wait for a submitted job as --wait does\n"
             "  cancel JOBID     cancel the tasks and the merge\n\n"
             "The program folder (--home) and arbolith-cli must be visible at the same paths on\n"
             "every node of the cluster (a shared file system); a program folder under /tmp is\n"
             "refused on a cluster of more than one node. POV-Ray runs on the nodes as it does\n"
             "here, in its sandbox unless that is turned off.\n\n"
             "The pass of the frames (--type) and the render options:\n") +
             kRenderTypeHelp + kRenderOptionsHelp,
         With({"--merge", "--wait", "--false-shadows", "--bmp"}),
         {"--frames", "--camera-path", "--fps", "--type", "--bands", "--partition", "--sbatch-arg"},
         RunFarm},
        {"terrain",
         "FILE [--resample] [--crop X,Y,W,H] [--out FILE] [--at X,Y]...",
         1,
         "terrain file",
         "import a terrain or elevation data and print its size, altitude range and samples",
         "  --resample        bring a terrain of another size onto 257 x 257 points\n"
         "  --crop X,Y,W,H    use only this window of the source (in source pixels)\n"
         "  --out FILE        where the converted terrain goes (default: the Terrains folder)\n"
         "  --at X,Y          print the elevation and slope at grid point X,Y (repeatable)\n"
         "FILE is a Terragen .ter file or elevation data GDAL reads (GeoTIFF, SRTM .hgt,\n"
         "Esri ASCII grid, ENVI, 16-bit PNG ...); elevation data is only reported until\n"
         "one of --resample, --crop or --out converts it.\n",
         {"--resample"},
         {"--at", "--crop", "--out"},
         RunTerrain},
        {"place",
         "SCENE [--csv FILE]",
         1,
         "scene file",
         "place every object set of a scene and print the counts",
         "  --csv FILE   also write one row per placed copy (index, position, rotation, scale)\n",
         {},
         {"--csv"},
         RunPlace},
        {"boulder",
         "NAME [--size X,Y,Z] [--dents N] [--ratio R] [--dimple-size S] [--dimple-strength S] "
         "[--lump-size S] [--lump-strength S] [--save]",
         1,
         "rock name",
         "generate a boulder include file and add it to the library",
         "  --size X,Y,Z        size in metres (default 3,3,3)\n"
         "  --dents N           number of random spheres (default 25)\n"
         "  --ratio R           0 all dimples .. 20 all lumps (default 4)\n"
         "  --dimple-size S, --dimple-strength S, --lump-size S, --lump-strength S   0..20\n"
         "  --save              write the master library file with the new rock\n",
         {"--save"},
         {"--size", "--dents", "--ratio", "--dimple-size", "--dimple-strength", "--lump-size",
          "--lump-strength"},
         RunBoulder},
        {"import-model",
         "FILE --name NAME --group GROUP [--height H | --unit U] [--z-up] [--levels N] "
         "[--allow-folder DIR] [--save]",
         1,
         "model file",
         "import a 3D model (OBJ, glTF, FBX, PLY, 3DS ...) as a library object with levels of "
         "detail",
         "  --name NAME     the library object's name\n"
         "  --group GROUP   trees, shrubs, plants, aircraft, rocks, watercraft, vehicles, misc,\n"
         "                  buildings or animals\n"
         "  --height H      scale the model to H terrain units tall\n"
         "  --unit U        terrain units per model unit (default 0.1: a model in metres)\n"
         "  --z-up          the model's up axis is z (default y)\n"
         "  --levels N      levels of detail, 1 to 3 (default 3)\n"
         "  --allow-folder DIR   the model may also read files (buffers, materials, textures)\n"
         "                  from DIR; otherwise only from its own folder\n"
         "  --save          write the include into Objects and add the object to the library\n"
         "                  (without it nothing is written)\n"
         "Models above 5000000 triangles or files above 1000 MB are refused before reading.\n",
         {"--z-up", "--save"},
         {"--name", "--group", "--height", "--unit", "--levels", "--allow-folder"},
         RunImportModel},
        {"export-gltf",
         "SCENE --out FILE [--frame N --camera-path NAME] [--lod auto|1|2|3] [--no-terrain] "
         "[--instancing ext|nodes] [--culled]",
         1,
         "scene file",
         "export the placed landscape as glTF 2.0 (terrain, water, every copy, camera, sun)",
         "  --out FILE            FILE.glb (binary, the default) or FILE.gltf with FILE.bin\n"
         "  --frame N --camera-path NAME   the animation frame N: the camera and the flying\n"
         "                        copies on their paths\n"
         "  --lod auto|1|2|3      level of detail: auto chooses by size on screen as the\n"
         "                        scripts do (default), or the given level of every object\n"
         "  --no-terrain          leave out the terrain and the water\n"
         "  --instancing ext|nodes  copies through EXT_mesh_gpu_instancing (default), or one\n"
         "                        node per copy for readers without that extension\n"
         "  --culled              only the copies the camera sees\n"
         "Prints the file, the copy and mesh counts, and one line \"bounding box NAME\" per\n"
         "object without a mesh (POV-Ray scene language only), exported as its bounding box.\n",
         {"--no-terrain", "--culled"},
         {"--out", "--frame", "--camera-path", "--lod", "--instancing"},
         RunExportGltf},
        {"export-tgs",
         "SCENE OUT",
         2,
         "scene file and output script",
         "write the scene's camera as a Terragen script",
         "",
         {},
         {},
         RunExportTgs},
        {"import-tgs",
         "SCENE IN [--sun] [--save]",
         2,
         "scene file and Terragen script",
         "read a Terragen script into camera trajectories",
         "  --sun    keep the sun directions as a second trajectory\n"
         "  --save   write the scene file back with the new trajectories\n",
         {"--sun", "--save"},
         {},
         RunImportTgs},
        {"resave",
         "SCENE OUT",
         2,
         "scene file and output file",
         "read a scene file and write it again",
         "",
         {},
         {},
         RunResave},
    };
    // Always the same object, so callers may keep references or pointers into it.
    return commands;
}

} // namespace arbolith::cli
