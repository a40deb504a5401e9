/*
 * Runs the heavier commands through the command-line program. Object placement is checked for
 * repeatable CSV output, the copy limit, refused device and pipe inputs, and a missing surface
 * map. Boulder and model import each write an include and a library entry, and a library that
 * fails to save must leave no files behind. Terragen scripts are checked by exporting and
 * importing one. Scenes are written with CRLF line endings, so read-back lines keep a trailing
 * carriage return.
 */
#include "cli_runner.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace arbolith::testing {
namespace {

// Fixture folder set by the build.
const std::string kFixtures = ARBOLITH_FIXTURES_DIR;

// A scene on a real terrain with one box of pines.
std::string PineScene(const std::string& terrain) {
    return "TerrainFile=" + terrain +
           "\r\nWaterlevel=-100\r\nNewObjectNumber=1\r\n  ObjectName=Pines\r\n  ObjectShape= 5\r\n"
           "  ObjectSeed= 7\r\n  ObjectDensity= 50\r\n  ObjectType=TREES - Pine\r\n"
           "  ObjectCoord1X= 60\r\n  ObjectCoord1Y= 60\r\n  ObjectCoordZlock=True\r\n"
           "  ObjectCoord2X= 200\r\n  ObjectCoord2Y= 200\r\n  ObjectScaleX= 1\r\n"
           "  ObjectScaleY= 1\r\n  ObjectScaleZ= 1\r\n  ObjectHeightA=-1000\r\n"
           "  ObjectHeightB=-1000\r\n  ObjectHeightC= 1000\r\n  ObjectHeightD= 1000\r\n"
           "  ObjectSlopeC= 90\r\n  ObjectSlopeD= 90\r\n  ObjectQualityLevel= 1\r\n";
}

TEST(CliEngines, PlaceIsReproducibleAndWritesCsv) {
    TempFolder home;
    const std::string scene = home.File("pines.sce");
    WriteFileBytes(scene, PineScene(kFixtures + "/terrain-ter/gdal362_257x257.ter"));
    const std::string csv = home.File("placed.csv");
    // The pine box asks for density 50, and all 50 copies place on the 257 terrain.
    const CliResult first = RunCli({"--home", home.path().string(), "place", scene, "--csv", csv});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "placed 50\nfailed 0\n" + csv + "\n");
    const std::string rows = ReadFileBytes(csv);
    std::istringstream lines(rows);
    std::string line;
    std::getline(lines, line);
    // The header ends in \r because rows end in CRLF and getline splits only on \n.
    EXPECT_EQ(line, "ObjectIndex,LibraryIndex,FlightPathIndex,PositionX,PositionY,PositionZ,"
                    "RotationX,RotationY,RotationZ,ScaleX,ScaleY,ScaleZ\r");
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_EQ(line.rfind("1,1,0,", 0), 0u) << line; // set 1, the first library object
    }
    EXPECT_EQ(count, 50);

    // A second run over the same scene must write byte-identical rows, so placement depends only
    // on the scene's seed.
    const CliResult second = RunCli({"--home", home.path().string(), "place", scene, "--csv", csv});
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(ReadFileBytes(csv), rows);

    // A missing scene fails in the scene reader with status 1.
    const CliResult missing = RunCli({"--home", home.path().string(), "place", home.File("x.sce")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Module: ReadSceneFile"), std::string::npos);
}

// Copies per object set (1-based index) in a placement CSV.
std::map<int, int> CopiesPerSet(const std::string& csv) {
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line); // header
    std::map<int, int> copies;
    while (std::getline(lines, line)) ++copies[std::stoi(line)];
    return copies;
}

TEST(CliEngines, PlaceSaysHowManyCopiesADensityWouldMakeAndPlacesNone) {
    TempFolder home;
    const std::string scene = home.File("pines.sce");
    std::string text = PineScene(kFixtures + "/terrain-ter/gdal362_257x257.ter");
    // 17 is the length of "ObjectDensity= 50", so only the value is replaced.
    text.replace(text.find("ObjectDensity= 50"), 17, "ObjectDensity= 30000000");
    WriteFileBytes(scene, text);
    const CliResult refused = RunCli({"--home", home.path().string(), "place", scene});
    EXPECT_EQ(refused.exitCode, 1);
    // The total is checked before placing, so nothing is printed on standard output.
    EXPECT_TRUE(refused.out.empty()) << refused.out;
    EXPECT_NE(refused.err.find("The object sets would place 30000000 copies (\"Pines\" alone "
                               "30000000); at most 2000000 are placed."),
              std::string::npos)
        << refused.err;
    // The limit is the program folder's option.
    text.replace(text.find("ObjectDensity= 30000000"), 23, "ObjectDensity= 3000");
    WriteFileBytes(scene, text);
    // A limit of 2999 refuses 3000 copies, while a limit of 3000 places them, so the bound is
    // inclusive.
    WriteFileBytes(home.File("arbolith-cli.conf"), "[Options]\nMostPlacedCopies=2999\n");
    EXPECT_EQ(RunCli({"--home", home.path().string(), "place", scene}).exitCode, 1);
    WriteFileBytes(home.File("arbolith-cli.conf"), "[Options]\nMostPlacedCopies=3000\n");
    const CliResult placed = RunCli({"--home", home.path().string(), "place", scene});
    EXPECT_EQ(placed.exitCode, 0) << placed.err;
    EXPECT_EQ(placed.out.rfind("placed ", 0), 0u) << placed.out;
}

// Reading a FIFO or a device can block or never end, so the command must refuse it by its file
// type, with status 1.
TEST(CliEngines, TerrainRefusesDevicesAndPipesAtOnce) {
    TempFolder home;
    const std::string pipe = home.File("pipe.ter");
    // Creates a named pipe only the owner can read and write.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path :
         {std::string("/dev/zero"), std::string("/dev/urandom"), pipe, home.File("pipe.tif")}) {
        SCOPED_TRACE(path);
        // Terragen files by their name, the rest through GDAL: both refuse.
        if (path.ends_with(".tif")) std::filesystem::rename(pipe, path);
        const CliResult result = RunCli({"--home", home.path().string(), "terrain", path});
        EXPECT_EQ(result.exitCode, 1);
        // The message must start with the path and say it is not a regular file.
        EXPECT_EQ(result.err.rfind("Cannot read " + path + ": Not a regular file", 0), 0u)
            << result.err;
    }
}

TEST(CliEngines, PlaceReadsTheImageMapTheSceneNamesAndGoesOnWithoutIt) {
    TempFolder home;
    const std::string csv = home.File("placed.csv");
    const std::string painted = (home.path() / "Scenes" / "PaintedValley.sce").string();
    // The first run seeds the program folder, the bundled painted scene and its map included.
    const CliResult placed =
        RunCli({"--home", home.path().string(), "place", painted, "--csv", csv});
    ASSERT_EQ(placed.exitCode, 0) << placed.err;
    EXPECT_EQ(placed.err.find("Error Number"), std::string::npos) << placed.err;
    const std::map<int, int> withMap = CopiesPerSet(ReadFileBytes(csv));
    // With the map, each of sets 1 to 4 places more than 20 copies; a set absent from the map
    // counts as 0.
    for (int set = 1; set <= 4; ++set)
        EXPECT_GT(withMap.count(set) ? withMap.at(set) : 0, 20) << set;

    std::string text = ReadFileBytes(painted);
    const std::string named = "SurfaceMap=Scenes/PaintedValley.bmp";
    ASSERT_NE(text.find(named), std::string::npos);
    // Points the scene at a map file that does not exist.
    text.replace(text.find(named), named.size(), "SurfaceMap=Scenes/Gone.bmp");
    WriteFileBytes(home.File("gone.sce"), text);
    const CliResult without =
        RunCli({"--home", home.path().string(), "place", home.File("gone.sce"), "--csv", csv});
    // The rest of the scene still places; the status tells a batch run that something was amiss.
    EXPECT_EQ(without.exitCode, 1);
    EXPECT_EQ(without.out.rfind("placed ", 0), 0u) << without.out;
    const std::string report = "Module: LoadSurfaceMap";
    ASSERT_NE(without.err.find(report), std::string::npos) << without.err;
    // A second search starting just past the first match must find nothing, so the missing map is
    // reported once, not once per set.
    EXPECT_EQ(without.err.find(report, without.err.find(report) + 1), std::string::npos)
        << "reported once";
    std::map<int, int> withoutMap = CopiesPerSet(ReadFileBytes(csv));
    // Sets 1 to 4 place nothing without their map, while set 5 places the same count as before.
    for (int set = 1; set <= 4; ++set) EXPECT_EQ(withoutMap.count(set), 0u) << set;
    EXPECT_EQ(withoutMap.at(5), withMap.at(5)) << "the other sets place as before";
}

TEST(CliEngines, BoulderWritesTheIncludeAndSavesTheLibrary) {
    TempFolder home;
    const std::string folder = home.path().string();
    const CliResult result = RunCli(
        {"--home", folder, "boulder", "Granite", "--size", "2,3,1.5", "--dents", "12", "--save"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The include goes under Objects as rock_<name>.inc, and with --save the library file follows;
    // both paths are printed.
    EXPECT_EQ(result.out, folder + "/Objects/rock_Granite.inc\n" + folder + "/library.olf\n");
    EXPECT_NE(ReadFileBytes(folder + "/library.olf").find("Name = Granite\r\n"), std::string::npos);

    // A name starting with a digit is refused with status 1 before the include is written.
    const CliResult badName = RunCli({"--home", folder, "boulder", "9lives"});
    EXPECT_EQ(badName.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(folder + "/Objects/rock_9lives.inc"));
    // A ratio of 21 and a size with two values are usage errors, 2.
    EXPECT_EQ(RunCli({"--home", folder, "boulder", "X", "--ratio", "21"}).exitCode, 2);
    EXPECT_EQ(RunCli({"--home", folder, "boulder", "X", "--size", "1,2"}).exitCode, 2);
}

// The library cannot be saved (a write past 8 KB fails, as on a full disk; the rock's include is
// smaller, the library larger): neither the new rock nor its entry stays, an older rock of the
// name is kept, and nothing says the rock was made.
TEST(CliEngines, BoulderSaveThatCannotSaveTheLibraryLeavesNeitherFile) {
    TempFolder home;
    const std::string folder = home.path().string();
    const std::string rock = folder + "/Objects/rock_Granite.inc";
    // Building one rock first creates the library, which must exceed 8192 bytes so that the capped
    // write below fails on it but not on the smaller include.
    ASSERT_EQ(RunCli({"--home", folder, "boulder", "Flint", "--dents", "1"}).exitCode, 0);
    const std::string library = ReadFileBytes(folder + "/library.olf");
    ASSERT_GT(library.size(), 8192u);
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "replacing a rock" : "a new rock");
        if (older) WriteFileBytes(rock, "// the older rock\r\n");
        const CliResult result = RunCli(
            {"--home", folder, "--yes", "boulder", "Granite", "--dents", "1", "--save"}, {}, 8192);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err.find("generated successfully"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("the library could not be saved"), std::string::npos)
            << result.err;
        // The library must be unchanged byte for byte, with no half-written copy.
        EXPECT_EQ(ReadFileBytes(folder + "/library.olf"), library);
        if (older) {
            EXPECT_EQ(ReadFileBytes(rock), "// the older rock\r\n");
        } else {
            EXPECT_FALSE(std::filesystem::exists(rock));
        }
        // No .kept copy of the older rock may be left behind either.
        EXPECT_FALSE(std::filesystem::exists(rock + ".kept"));
    }
}

// Without --save the import only reports; with it the include and the library are written.
TEST(CliEngines, ImportModelReportsLevelsAndSavesOnlyWhenAsked) {
    TempFolder home;
    const std::string folder = home.path().string();
    const std::string model = home.File("wedge.obj");
    // A four-faced wedge spanning 2, 6 and 4 units; a height of 3 halves it, giving the 1, 2 and 3
    // of the reported box.
    WriteFileBytes(model,
                   "v 0 0 0\nv 2 0 0\nv 1 0 4\nv 1 6 1\nf 1 2 3\nf 1 2 4\nf 2 3 4\nf 3 1 4\n");
    const std::vector<std::string> import = {"--home",   folder,  "import-model", model,
                                             "--name",   "Wedge", "--group",      "Rocks",
                                             "--height", "3"};
    const CliResult look = RunCli(import);
    ASSERT_EQ(look.exitCode, 0) << look.err;
    EXPECT_EQ(look.out, "level 1: obj_wedge_L1 4 triangles, from 0 pixels\n"
                        "bounding box: 1 2 3 origin 0 0 1.5\n");
    // Without --save neither the include nor a library entry appears.
    EXPECT_FALSE(std::filesystem::exists(folder + "/Objects/wedge.inc"));
    EXPECT_EQ(ReadFileBytes(folder + "/library.olf").find("Name = Wedge"), std::string::npos);

    std::vector<std::string> save = import;
    save.push_back("--save");
    const CliResult saved = RunCli(save);
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    // Saving prints the same report, then the include path and the library path.
    EXPECT_EQ(saved.out, look.out + folder + "/Objects/wedge.inc\n" + folder + "/library.olf\n");
    const std::string library = ReadFileBytes(folder + "/library.olf");
    // The group given as "Rocks" is stored lower-cased, and the description names the source file.
    EXPECT_NE(
        library.find("Name = Wedge\r\nDescription =Imported from wedge.obj\r\nGroup = rocks\r\n"),
        std::string::npos);
    EXPECT_NE(library.find("POVMaskName = obj_wedge_L1_mask\r\n"), std::string::npos);

    // Saving again is refused with status 1, because the include already exists.
    const CliResult again = RunCli(save);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("wedge.inc already exists"), std::string::npos);
    // Each of these argument sets must be refused with status 2.
    for (const std::vector<std::string>& usage :
         {std::vector<std::string>{"import-model", model, "--name", "W"},
          {"import-model", model, "--name", "W", "--group", "forest"},
          {"import-model", model, "--name", "W", "--group", "misc", "--height", "1", "--unit", "2"},
          {"import-model", model, "--name", "W", "--group", "misc", "--levels", "4"}}) {
        std::vector<std::string> words = {"--home", folder};
        words.insert(words.end(), usage.begin(), usage.end());
        EXPECT_EQ(RunCli(words).exitCode, 2) << usage.back();
    }
}

TEST(CliEngines, TerragenScriptsRoundTrip) {
    TempFolder home;
    const std::string folder = home.path().string();
    const std::string scene = home.File("cam.sce");
    WriteFileBytes(scene, "CameraX= 100\r\nCameraY= 50\r\nCameraZ= 20\r\nTargetX= 120\r\n"
                          "TargetY= 90\r\nTargetZ= 10\r\nImageWidth= 640\r\nImageHeight= 480\r\n"
                          "CameraZoom= 1\r\n");
    const std::string script = home.File("cam.tgs");
    // Export prints the script path and must write a non-empty script.
    const CliResult exported = RunCli({"--home", folder, "export-tgs", scene, script});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, script + "\n");
    EXPECT_FALSE(ReadFileBytes(script).empty());

    const CliResult imported = RunCli({"--home", folder, "import-tgs", scene, script, "--save"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // Importing the script back gives one trajectory named after the script file, and --save
    // writes it into the scene.
    EXPECT_EQ(imported.out.rfind("trajectory cam points 1\n", 0), 0u) << imported.out;
    EXPECT_NE(ReadFileBytes(scene).find("TrajName=cam\r\n"), std::string::npos);

    // A sample script from a real project must import without error, even without --save.
    const CliResult sample =
        RunCli({"--home", folder, "import-tgs", scene,
                kFixtures + "/animation/castle-game_background_render_script.tgs"});
    EXPECT_EQ(sample.exitCode, 0) << sample.err;
}

} // namespace
} // namespace arbolith::testing
