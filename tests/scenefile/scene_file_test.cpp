/*
 * Tests the scene file reader and writer: output against a golden file, save-load-save byte
 * identity, unknown kind numbers kept through a round trip, line breaks in text fields kept out of
 * the file's lines, tolerant parsing, loads that stop or are refused, failed saves, and hostile
 * input. RichScene builds one scene touching every list kind, which most tests start from. Each
 * test writes under a TempFolder, captures messages with a ScriptedUi and, where the recent-files
 * list matters, uses a MemorySettingsStore. OpenSceneFile and SaveSceneFile are checked for their
 * effects on WorldFileName and the recent files; ReadSceneFile and WriteSceneFile take no settings
 * store.
 */
#include "core/scene_defaults.h"
#include "core/settings_store.h"
#include "scenefile/scene_file.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace arbolith {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

// Passed to every write so the date part of the text is the same on each run and matches the
// golden file.
const char* const kDate = "Saturday, December 12, 2026";

// A scene with every list kind and values that exercise the number forms.
SceneState RichScene() {
    SceneState scene;
    // Starting from the startup defaults means every field not set below has its default value in
    // the golden file.
    ApplyStartupDefaults(scene, "/home/user/Arbolith");
    scene.Camera = {128, 20.5f, -0.25f, 0, 0, 0};
    scene.Target = {130, 140, 12, 0, 0, 0};
    scene.Direction = {45, -5.5f, 0, 0, 0, 0};
    scene.ImageWidth = 640;
    scene.ImageHeight = 480;
    // One third has no short decimal form, so this checks how the writer prints such a float.
    scene.CameraZoom = 1.0f / 3.0f;
    // The '=' inside the value checks that reading splits a line only at its first '='.
    scene.TerrainFile = "/home/user/Terrains/valley=1.ter";
    scene.WorldFileName = "/home/user/Scenes/valley.sce";
    scene.MaterialMap = kTrue;
    scene.SkyLightingType = SkyLighting::AreaLight;
    scene.CloudLayers.push_back(scene.CloudTemplate);
    scene.CloudLayers.back().WindX = -1.5f;
    scene.FogLayers.push_back(scene.FogTemplate);
    scene.FogLayers.push_back(scene.FogTemplate);
    scene.FogLayers.back().On = kFalse;
    scene.FogLayers.back().Transparency = 3;
    scene.ObjectTemplate.Seed = 0.5f;
    for (int i = 0; i < 2; ++i) AddObjectSet(scene);
    scene.Objects[0].Type = "TREES - Oak";
    scene.Objects[1].Shape = ObjectShape::FlightPath;
    scene.Objects[1].Seed = 12345.67f;
    // This name matches the flight path built below, and the span's name matches the trajectory
    // "Approach".
    scene.Objects[1].FlightPath = "Glider";
    for (auto& object : scene.Objects) {
        object.Coord1.Xlock = object.Coord1.Ylock =
            kFalse; // not saved: only the Z lock means anything
    }
    // A very large and a very small value, to cover both ends of the number forms.
    scene.Objects[1].Density = 1e7f;
    scene.Objects[1].SeparationMin = 0.0001f;
    Trajectory trajectory;
    trajectory.Name = "Approach";
    trajectory.Interpolate = 1;
    TrajectoryPoint point;
    point.PosX = 0.125;
    point.PosY = -42;
    point.Zoom = 1;
    trajectory.Points = {point, point};
    // The two points differ only in Speed, so a reader that merged or dropped a point would be
    // seen.
    trajectory.Points[1].Speed = 12.125;
    scene.Trajectories.push_back(trajectory);
    FlightPath path;
    path.Name = "Glider";
    FlightPathTrajectory span;
    span.Name = "Approach";
    span.StartPoint = 1;
    span.EndPoint = 120;
    span.IntType = Interference::RotationalVibration;
    span.WaveType = "Sine";
    span.PosFreq = 0.5;
    span.PosInt = {0.1, 0.2, 0.3, kTrue, kFalse, kTrue};
    span.RotInt = {5, 0, -5, kFalse, kTrue, kFalse};
    path.Trajectories = {span};
    scene.FlightPaths.push_back(path);
    return scene;
}

TEST(SceneFile, WritesTheGoldenFile) {
    const std::string text = SceneFileText(RichScene(), kDate);
    // CompareWithGolden returns an empty text on a match and otherwise the differences, printed on
    // failure.
    const std::string diff = testing::CompareWithGolden(text, "scenefile/rich_scene.sce");
    EXPECT_TRUE(diff.empty()) << diff;
}

TEST(SceneFile, SaveLoadSaveIsIdentical) {
    TempFolder temp;
    ScriptedUi ui;
    MemorySettingsStore store;
    SceneState original = RichScene();
    const std::string path = temp.File("valley.sce");
    ASSERT_TRUE(SaveSceneFile(original, path, ui, store, kDate));
    // Saving under a path also makes that path the scene's file name, the first recent file in the
    // scene and in the store, as checked further down.
    EXPECT_EQ(original.WorldFileName, path);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"File saved."});

    SceneState loaded;
    // Stale values from a previous scene: the open must replace POVFile and clear the placed
    // copies and the placement flag.
    loaded.POVFile = "Other";
    loaded.PlacedInstances.emplace_back(); // the previous scene's copies
    loaded.PlacementCurrent = true;
    ASSERT_TRUE(OpenSceneFile(loaded, path, ui, store));
    EXPECT_TRUE(loaded.PlacedInstances.empty());
    EXPECT_FALSE(loaded.PlacementCurrent);
    EXPECT_EQ(loaded.WorldFileName, path);
    EXPECT_EQ(loaded.POVFile, "Arbolith");
    EXPECT_EQ(loaded.Objects, original.Objects);
    EXPECT_EQ(loaded.CloudLayers, original.CloudLayers);
    EXPECT_EQ(loaded.FogLayers, original.FogLayers);
    EXPECT_EQ(loaded.Trajectories, original.Trajectories);
    EXPECT_EQ(loaded.FlightPaths, original.FlightPaths);
    EXPECT_EQ(loaded.RecentFiles[0], path);
    EXPECT_EQ(store.Get("RecentFiles", "1", ""), path);

    const std::string firstSave = testing::ReadFileBytes(path);
    // An empty path saves to WorldFileName; the second save must equal the first byte for byte,
    // proving the load lost nothing the writer prints.
    ASSERT_TRUE(WriteSceneFile(loaded, "", ui, kDate)); // Save: to WorldFileName
    EXPECT_EQ(testing::ReadFileBytes(path), firstSave);
}

// A file written by a newer or a damaged program may hold kind numbers that name no kind: they are
// kept as read and written back unchanged, never mapped to a neighbouring kind.
TEST(SceneFile, KindNumbersWithoutAKindSurviveALoadAndASave) {
    TempFolder temp;
    ScriptedUi ui;
    MemorySettingsStore store;
    SceneState original = RichScene();
    // The codes span the int16 range, from -32768 to 32767, none of them a named kind.
    original.SkyLightingType = KindOfCode<SkyLighting>(-3);
    original.Objects[0].Shape = KindOfCode<ObjectShape>(9);
    original.Objects[0].EffectOfWater = KindOfCode<WaterEffect>(-1);
    original.FogLayers[0].Type = KindOfCode<FogType>(5);
    original.CloudLayers[0].Type = KindOfCode<CloudType>(32767);
    original.FlightPaths[0].Trajectories[0].IntType = KindOfCode<Interference>(-32768);
    const std::string path = temp.File("odd.sce");
    ASSERT_TRUE(SaveSceneFile(original, path, ui, store, kDate));
    const std::string firstSave = testing::ReadFileBytes(path);
    // Lines end in CR LF; a non-negative number follows '=' after a space and a negative one
    // directly, object and layer keys are indented two spaces and flight-path spans four.
    for (const char* line :
         {"SkyLightingType=-3\r\n", "  ObjectShape= 9\r\n", "  ObjectEffectOfWater=-1\r\n",
          "  FogType= 5\r\n", "  CloudType= 32767\r\n", "    FPTIntType=-32768\r\n"}) {
        EXPECT_NE(firstSave.find(line), std::string::npos) << line;
    }

    SceneState loaded;
    ASSERT_TRUE(OpenSceneFile(loaded, path, ui, store));
    EXPECT_EQ(loaded.SkyLightingType, original.SkyLightingType);
    EXPECT_EQ(loaded.Objects, original.Objects);
    EXPECT_EQ(loaded.FogLayers, original.FogLayers);
    EXPECT_EQ(loaded.CloudLayers, original.CloudLayers);
    EXPECT_EQ(loaded.FlightPaths, original.FlightPaths);
    ASSERT_TRUE(WriteSceneFile(loaded, "", ui, kDate));
    EXPECT_EQ(testing::ReadFileBytes(path), firstSave);
}

// Names come from files of others (a Terragen script's camera, a library's object type): a line
// break in one must stay inside its value and never become a line of the scene of its own.
TEST(SceneFile, LineBreaksInTextFieldsNeverBecomeLinesOfTheScene) {
    TempFolder temp;
    ScriptedUi ui;
    SceneState scene = RichScene();
    ASSERT_FALSE(scene.Trajectories.empty());
    ASSERT_FALSE(scene.FlightPaths.empty());
    ASSERT_FALSE(scene.Objects.empty());
    // Each planted text would set ImageWidth, ImageHeight, ObjectDensity or CameraZoom if its line
    // break survived into the file.
    scene.Trajectories[0].Name = "Camera\nImageWidth= 99";
    scene.FlightPaths[0].Name = "Path\r\nImageHeight= 77\r";
    scene.Objects[0].Type = "TREES - Oak\x01\nObjectDensity= 5";
    scene.TerrainFile = "/t/v.ter\nCameraZoom= 9";
    const std::string path = temp.File("names.sce");
    ASSERT_TRUE(WriteSceneFile(scene, path, ui, kDate));
    const std::string text = testing::ReadFileBytes(path);
    for (const char* planted : {"\r\nImageWidth= 99", "\nImageHeight= 77", "\nObjectDensity= 5",
                                "\nCameraZoom= 9", "\x01"}) {
        EXPECT_EQ(text.find(planted), std::string::npos) << planted;
    }
    SceneState loaded;
    ASSERT_TRUE(ReadSceneFile(loaded, path, ui));
    EXPECT_EQ(loaded.ImageWidth, scene.ImageWidth);
    EXPECT_EQ(loaded.ImageHeight, scene.ImageHeight);
    EXPECT_NE(loaded.CameraZoom, 9.0f);
    // Each control character becomes one space: "Camera\nImageWidth= 99" reads back as "Camera
    // ImageWidth= 99".
    EXPECT_EQ(loaded.Trajectories[0].Name, "Camera ImageWidth= 99");
    // Both the \x01 and the \n are replaced, hence two spaces between "Oak" and "ObjectDensity".
    EXPECT_EQ(loaded.Objects[0].Type, "TREES - Oak  ObjectDensity= 5");
}

// name labels the case in the trace, body is written as the whole file, and check inspects the
// loaded scene and the messages.
struct ReadCase {
    const char* name;
    const char* body;
    std::function<void(const SceneState&, const ScriptedUi&)> check;
};

TEST(SceneFile, TolerantReading) {
    const ReadCase cases[] = {
        {"keys ignore case, indentation and blanks around =",
         "NewObjectNumber=1\r\n      objectseed   =   5  \r\n",
         [](const SceneState& s, const ScriptedUi&) { EXPECT_EQ(s.Objects.at(0).Seed, 5); }},
        {"only the first = splits", "TerrainFile= /t/a=b.ter \r\n",
         [](const SceneState& s, const ScriptedUi&) { EXPECT_EQ(s.TerrainFile, "/t/a=b.ter"); }},
        {"bare New keys give zeroed elements", "NewFogLayer=1\nNewFogLayer=2\n",
         [](const SceneState& s, const ScriptedUi&) {
             // Two bare NewFogLayer lines give two layers, and the second equals a default-built
             // FogLayer.
             ASSERT_EQ(s.FogCount(), 2);
             EXPECT_EQ(s.FogLayers[1], FogLayer{});
         }},
        {"element numbers are ignored",
         "NewObjectNumber=5\nObjectName=a\nNewObjectNumber=9\nObjectName=b\n",
         [](const SceneState& s, const ScriptedUi&) {
             // The numbers 5 and 9 index nothing: objects are appended in the order their New keys
             // appear.
             ASSERT_EQ(s.ObjectCount(), 2);
             EXPECT_EQ(s.Objects[1].Name, "b");
         }},
        {"missing scalars keep their value", "SunHead= 10\n",
         [](const SceneState& s, const ScriptedUi&) {
             EXPECT_EQ(s.SunHead, 10);
             // 45 is the startup default, left alone because the file never names SunAltitude.
             EXPECT_EQ(s.SunAltitude, 45);
         }},
        {"flags read true only for TRUE in any case",
         "MaterialMap=yes\nInfiniteWater=1\nUseReverseLight=tRuE\n",
         [](const SceneState& s, const ScriptedUi&) {
             // Neither "yes" nor "1" counts as true; only the word TRUE, in any mix of case, does.
             EXPECT_EQ(s.MaterialMap, kFalse);
             EXPECT_EQ(s.InfiniteWater, kFalse);
             EXPECT_EQ(s.UseReverseLight, kTrue);
         }},
        {"unknown keys warn once each and the rest loads",
         "# comment\nno equals sign\nBogus = 7\nSunHead= 3\n",
         [](const SceneState& s, const ScriptedUi& ui) {
             EXPECT_EQ(s.SunHead, 3);
             // Neither the '#' line nor the line without '=' produces a message; only Bogus does,
             // with its key shown in upper case and \r separating the message's lines.
             ASSERT_EQ(ui.Messages().size(), 1u);
             EXPECT_EQ(ui.Messages()[0], "Unknown file identifier: BOGUS\r(Data: 7)\r\r(Has this "
                                         "file been edited by hand?)");
             for (const auto& call : ui.calls) {
                 if (call.kind == "message") {
                     EXPECT_EQ(call.icon, MessageIcon::Exclamation);
                 }
             }
         }},
        {"LF-only lines and a byte-order mark",
         "\xEF\xBB\xBFSunHead= 11\nNewTrajectory=1\nNewTrajFrame=1\nTJFPosX= .5\n",
         [](const SceneState& s, const ScriptedUi&) {
             // The byte-order mark is skipped, and ".5", with no leading zero, reads as 0.5.
             EXPECT_EQ(s.SunHead, 11);
             EXPECT_EQ(s.Trajectories.at(0).Points.at(0).PosX, 0.5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const std::string path = temp.File("case.sce");
        testing::WriteFileBytes(path, c.body);
        SceneState scene;
        ApplyStartupDefaults(scene, "/p");
        // Every case that counts elements expects only those in its file, so this object must be
        // gone after the read.
        scene.Objects.emplace_back(); // emptied by the load
        ScriptedUi ui;
        EXPECT_TRUE(ReadSceneFile(scene, path, ui));
        c.check(scene, ui);
    }
}

TEST(SceneFile, StoppedLoadReportsTheLineAndListsNoRecentFile) {
    const char* bodies[] = {
        "SunHead= 3\nObjectSeed= 5\n",          // member before its New key
        "SunHead= 3\nSunAltitude= high\n",      // not a number
        "SunHead= 3\nSkyLightingType= 40000\n", // int16 out of range
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        TempFolder temp;
        const std::string path = temp.File("bad.sce");
        testing::WriteFileBytes(path, body);
        SceneState scene;
        scene.WorldFileName = "/before.sce";
        ScriptedUi ui;
        MemorySettingsStore store;
        EXPECT_FALSE(OpenSceneFile(scene, path, ui, store));
        EXPECT_EQ(scene.SunHead, 3); // what was read before the bad line stays
        EXPECT_EQ(scene.WorldFileName, "/before.sce");
        EXPECT_EQ(store.Get("RecentFiles", "1", "none"), "none");
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_NE(ui.Messages()[0].find("Module: ReadSceneFile\rFile: " + path), std::string::npos);
        EXPECT_NE(ui.Messages()[0].find("Line 2"), std::string::npos);
    }
}

TEST(SceneFile, AFileThatIsNoSceneIsRefusedWithOneMessageAndTheSceneStays) {
    // sizeof literal - 1 keeps the embedded NUL bytes that constructing from a plain char pointer
    // would cut off at the first one.
    const auto bytes = [](const auto& literal) { return std::string(literal, sizeof literal - 1); };
    const std::string binary = bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0SunHead=4\n");
    std::string prose;
    for (int i = 0; i < 30; ++i) prose += "line " + std::to_string(i) + " of some notes\n";
    // Each body is refused as a whole: a known key far down, NUL bytes or only foreign keys are
    // each enough, even after good lines.
    const std::string bodies[] = {
        binary,                                     // NUL bytes, known key included
        "Width=640\r\nHeight=480\r\nQuality=9\r\n", // keys, none of a scene
        prose + "SunHead= 4\n",                     // a known key only far down
        bytes("SunHead= 4\r\nObjectName=a\0b\r\n"), // a NUL byte after good lines
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body.substr(0, 20));
        TempFolder temp;
        const std::string path = temp.File("not-a-scene.sce");
        testing::WriteFileBytes(path, body);
        SceneState scene = RichScene();
        scene.WorldFileName = "/before.sce";
        scene.PlacementCurrent = true;
        const SceneState before = scene;
        ScriptedUi ui;
        MemorySettingsStore store;
        EXPECT_FALSE(OpenSceneFile(scene, path, ui, store));
        // Unlike a stopped load, nothing of the refused file is applied: the whole saved part of
        // the scene compares equal.
        EXPECT_EQ(scene.Saved(), before.Saved());
        EXPECT_TRUE(scene.PlacementCurrent);
        EXPECT_EQ(store.Get("RecentFiles", "1", "none"), "none");
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_NE(ui.Messages()[0].find("This is not a scene file"), std::string::npos);
        EXPECT_NE(ui.Messages()[0].find("File: " + path), std::string::npos);
    }
}

TEST(SceneFile, MissingFileLeavesTheSceneUnchanged) {
    SceneState scene = RichScene();
    const SceneState before = scene;
    ScriptedUi ui;
    EXPECT_FALSE(ReadSceneFile(scene, "/no/such/file.sce", ui));
    EXPECT_EQ(scene.Objects, before.Objects);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("Module: ReadSceneFile\rFile: /no/such/file.sce"),
              std::string::npos);
}

TEST(SceneFile, FailedSaveKeepsThePreviousFileAndSaysSo) {
    TempFolder temp;
    ScriptedUi ui;
    MemorySettingsStore store;
    SceneState scene = RichScene();
    const std::string folder = temp.File("readonly");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/scene.sce";
    testing::WriteFileBytes(path, "previous");
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    // When the process still has write access, as root does, the refused-write check is skipped
    // instead of failing.
    const bool canStillWrite = ::access(folder.c_str(), W_OK) == 0; // root ignores permissions
    if (!canStillWrite) {
        EXPECT_FALSE(WriteSceneFile(scene, path, ui));
        EXPECT_EQ(testing::ReadFileBytes(path), "previous");
    }
    // Permissions are restored before the second check, which fails for another reason: the folder
    // "missing" does not exist.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    // Clearing the recorded calls makes the count below see only the second save's message.
    ui.calls.clear();
    EXPECT_FALSE(SaveSceneFile(scene, temp.File("missing/scene.sce"), ui, store));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("Module: WriteSceneFile\rFile: "), std::string::npos);
    EXPECT_EQ(store.Get("RecentFiles", "1", "none"), "none");
}

TEST(SceneFile, HostileInputNeitherCrashesNorHangs) {
    TempFolder temp;
    // A fixed seed makes the random garbage the same on every run.
    std::mt19937 random(7);
    std::string garbage(200000, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    std::string manyFrames = "NewTrajectory=1\r\n";
    for (int i = 0; i < 200000; ++i) manyFrames += "NewTrajFrame=1\r\n";
    // Random bytes, a last line with no line break, a 10 MiB value, 200000 frames, a frame with no
    // trajectory and a span with no flight path; this loop checks only that each read returns.
    const std::string inputs[] = {
        garbage,
        "NewObjectNumber=1\r\nObjectName=trunc",
        "TerrainFile=" + std::string(10 * 1024 * 1024, 'x'),
        manyFrames,
        "NewTrajFrame=1\r\n",
        "NewFPTrajectory=1\r\nFPTName=x\r\n",
    };
    for (const auto& input : inputs) {
        // The same path is overwritten by each input in turn.
        const std::string path = temp.File("hostile.sce");
        testing::WriteFileBytes(path, input);
        SceneState scene;
        ScriptedUi ui;
        ReadSceneFile(scene, path, ui);
    }
    SceneState scene;
    ScriptedUi ui;
    testing::WriteFileBytes(temp.File("frames.sce"), manyFrames);
    ASSERT_TRUE(ReadSceneFile(scene, temp.File("frames.sce"), ui));
    // All 200000 frames must be kept, one point each.
    EXPECT_EQ(scene.Trajectories.at(0).PointCount(), 200000);
    // A folder's path must be refused.
    EXPECT_FALSE(ReadSceneFile(scene, temp.path().string(), ui)); // a folder
}

} // namespace
} // namespace arbolith
