/*
 * Unit tests for small core helpers: path shortening and naming, text allowed in POV files, angle
 * quadrants, and the recent-files list with its stored copy. They also cover start-up scene
 * defaults, new-item templates, error report text, and creating and seeding the program folder.
 * Each test uses its own memory store or temporary folder, except the last, which sets
 * process-wide environment variables and unsets them afterwards.
 */
#include "core/angles.h"
#include "core/error_report.h"
#include "core/paths.h"
#include "core/recent_files.h"
#include "core/scene_defaults.h"
#include "core/settings_store.h"
#include "core/working_folders.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace arbolith {
namespace {

// Leading folders are replaced by "..." with the path's own separator. A short path is kept whole,
// and a long name with no folders still gets the ".../" prefix.
TEST(Paths, ShortenPathDropsLeadingFolders) {
    EXPECT_EQ(ShortenPath("C:\\Program Files\\Landscapes\\Scenes\\My Valleys\\valley.sce"),
              "...\\Landscapes\\Scenes\\My Valleys\\valley.sce");
    EXPECT_EQ(ShortenPath("/home/user/short.sce"), "/home/user/short.sce");
    EXPECT_EQ(ShortenPath("/home/somebody/Documents/Landscapes/Scenes/valley.sce"),
              ".../Documents/Landscapes/Scenes/valley.sce");
    const std::string noFolders(50, 'x');
    EXPECT_EQ(ShortenPath(noFolders), ".../" + noFolders);
}

// Both slash kinds count as separators. With false, the ".sce" extension is dropped yet ".jpeg" is
// kept, and a bare name comes back unchanged.
TEST(Paths, FileNameOfPath) {
    EXPECT_EQ(FileNameOfPath("C:\\a/b\\c.sce", false), "c");
    EXPECT_EQ(FileNameOfPath("C:\\a/b\\c.sce", true), "c.sce");
    EXPECT_EQ(FileNameOfPath("/pics/x.jpeg", false), "x.jpeg");
    EXPECT_EQ(FileNameOfPath("plain", false), "plain");
}

TEST(Paths, PovSafeText) {
    EXPECT_TRUE(IsPovSafeText("/home/user/Arbolith/Scenes/Arbolith.pov"));
    EXPECT_FALSE(IsPovSafeText("a\"b"));
    EXPECT_FALSE(IsPovSafeText("a\nb"));
    EXPECT_FALSE(IsPovSafeText("caf\xC3\xA9"));
    // The length is given so that the string keeps its embedded NUL.
    EXPECT_FALSE(IsPovSafeText(std::string("a\0b", 3)));
}

// A zero first argument gives 0 or pi by the sign of the second, and a zero second argument gives
// plus or minus pi/2 by the sign of the first; (0, 0) gives pi/2. With the flag set, a negative
// result gains a full turn, so -pi/2 becomes 3pi/2.
TEST(Angles, GetAngleFollowsTheQuadrantRules) {
    EXPECT_DOUBLE_EQ(GetAngle(0, 0, false), 1.570796326794895);
    EXPECT_DOUBLE_EQ(GetAngle(1, 0, false), 1.570796326794895);
    EXPECT_DOUBLE_EQ(GetAngle(-1, 0, false), -1.570796326794895);
    EXPECT_NEAR(GetAngle(-1, 0, true), 4.712388980384685, 1e-12);
    EXPECT_DOUBLE_EQ(GetAngle(0, 1, false), 0);
    EXPECT_DOUBLE_EQ(GetAngle(0, -1, false), kPi);
    EXPECT_NEAR(GetAngle(1, 1, false), kPi / 4, 1e-12);
    EXPECT_NEAR(GetAngle(1, -1, false), kPi - kPi / 4, 1e-12);
    EXPECT_NEAR(GetAngle(-1, -1, true), 6.28318530717958 - (kPi - kPi / 4), 1e-12);
}

// Moving "c" to the top shifts "a" and "b" down one place. The store keeps the list under keys "1"
// to "6", with empty entries stored as empty text.
TEST(RecentFiles, MovesAnExistingPathToTheTop) {
    SceneState scene;
    MemorySettingsStore store;
    scene.RecentFiles = {"a", "b", "c", "", "", ""};
    scene.WorldFileName = "c";
    AddRecentFile(scene, store);
    EXPECT_EQ(scene.RecentFiles, (std::array<std::string, 6>{"c", "a", "b", "", "", ""}));
    EXPECT_EQ(store.Get("RecentFiles", "1", "?"), "c");
    EXPECT_EQ(store.Get("RecentFiles", "4", "?"), "");
}

// A new name added to a full list drops the last entry, "6", and the stored copy reloads to the
// same six entries.
TEST(RecentFiles, NewPathPushesTheOldestOff) {
    SceneState scene;
    MemorySettingsStore store;
    scene.RecentFiles = {"1", "2", "3", "4", "5", "6"};
    scene.WorldFileName = "x";
    AddRecentFile(scene, store);
    EXPECT_EQ(scene.RecentFiles, (std::array<std::string, 6>{"x", "1", "2", "3", "4", "5"}));
    SceneState reloaded;
    LoadRecentFiles(reloaded, store);
    EXPECT_EQ(reloaded.RecentFiles, scene.RecentFiles);
    // Re-adding the name that is already on top keeps the order.
    scene.WorldFileName = "x"; // already on top: nothing changes
    AddRecentFile(scene, store);
    EXPECT_EQ(scene.RecentFiles[1], "1");
}

TEST(SceneDefaults, StartUpValuesAndTemplates) {
    SceneState scene;
    // A fresh scene has no objects, fog, clouds, trajectories or flight paths, and its file paths
    // are built under the given program folder.
    ApplyStartupDefaults(scene, "/home/u/Arbolith");
    EXPECT_EQ(scene.ObjectCount() + scene.FogCount() + scene.CloudCount() +
                  scene.TrajectoryCount() + scene.FlightPathCount(),
              0);
    EXPECT_EQ(scene.POVFile, "Arbolith");
    EXPECT_EQ(scene.TargaFile, "/home/u/Arbolith/Terrains/Heightfield.tga");
    EXPECT_EQ(scene.ObjectsFolder, "/home/u/Arbolith/Objects/");
    EXPECT_EQ(scene.SunColour, 0xFDFFFF);
    EXPECT_EQ(scene.AmbientColour, 0xFFF0F0);
    EXPECT_EQ(scene.SkyColour, 0xFFA050);
    EXPECT_EQ(scene.WaterColour, 0x706000);
    EXPECT_EQ(scene.ShadowColour, 0xC88264);
    EXPECT_EQ(scene.HazeColour, 0xF0F0DC);
    EXPECT_FLOAT_EQ(scene.FPS, 15);

    // Each added object is numbered in order of addition and gets its own seed.
    const auto first = AddObjectSet(scene);
    const auto second = AddObjectSet(scene);
    const SceneObject& o = Element(scene.Objects, first);
    EXPECT_EQ(o.Name, "Object_1");
    EXPECT_EQ(Element(scene.Objects, second).Name, "Object_2");
    EXPECT_EQ(o.Shape, ObjectShape::Point);
    EXPECT_EQ(o.Coord1, (LockedVector{128, 128, 0, kTrue, kTrue, kTrue}));
    EXPECT_EQ(o.Scale, (LockedVector{1, 1, 1, kTrue, kTrue, kTrue}));
    EXPECT_TRUE(IsSet(o.Rotation.Xlock) && IsSet(o.Rotation.Ylock) && IsSet(o.Rotation.Zlock));
    EXPECT_EQ(o.HeightA, -1000);
    EXPECT_EQ(o.HeightD, 1000);
    EXPECT_EQ(o.SlopeC, 90);
    EXPECT_EQ(o.MarkerColour, 0x0000FF);
    EXPECT_EQ(o.QualityLevel, 1);
    EXPECT_NE(o.Seed, Element(scene.Objects, second).Seed);

    const FogLayer& fog = Element(scene.FogLayers, AddFogLayer(scene));
    EXPECT_EQ(fog.Type, FogType::Ground);
    EXPECT_EQ(fog.Thickness, 30);
    EXPECT_EQ(fog.HalfHeight, 20);
    EXPECT_EQ(fog.Colour, 0xFFE0E0);
    EXPECT_TRUE(IsSet(fog.On));
    const CloudLayer& cloud = Element(scene.CloudLayers, AddCloudLayer(scene));
    EXPECT_EQ(cloud.Type, CloudType::Stratus);
    EXPECT_EQ(cloud.Height, 150);
    EXPECT_EQ(cloud.Coverage, 50);
    EXPECT_EQ(cloud.Turbulence, 5);
    EXPECT_EQ(cloud.Colour, 0xE0E0E0);
}

// The lines are joined with carriage returns, and the file line is left out once the file is
// empty.
TEST(ErrorReportText, HasTheStandardLines) {
    ErrorReport report{"File not found", 53, "ImportPOVLibrary", "/x/library.olf"};
    EXPECT_EQ(report.Text(),
              "File not found\rError Number: 53\rModule: ImportPOVLibrary\rFile: /x/library.olf");
    report.file.clear();
    EXPECT_EQ(report.Text(), "File not found\rError Number: 53\rModule: ImportPOVLibrary");
}

TEST(WorkingFolders, CreatesMissingFoldersAndSeedsOnce) {
    testing::TempFolder temp;
    const std::string home = temp.File("home");
    const std::string starter = temp.File("starter");
    std::filesystem::create_directories(starter + "/Objects");
    testing::WriteFileBytes(starter + "/library.olf", "starter");
    testing::WriteFileBytes(starter + "/Objects/tree.inc", "tree");
    // Seeding copies the starter content, subfolders included, into a fresh folder.
    ASSERT_TRUE(SeedProgramFolder(home, starter).Done());
    EXPECT_EQ(testing::ReadFileBytes(home + "/Objects/tree.inc"), "tree");
    testing::WriteFileBytes(home + "/library.olf", "mine");
    testing::WriteFileBytes(starter + "/library.olf", "newer starter");
    // A second seed leaves files already in the folder alone, even when the starter copy has
    // changed.
    ASSERT_TRUE(SeedProgramFolder(home, starter).Done());
    EXPECT_EQ(testing::ReadFileBytes(home + "/library.olf"), "mine");

    // A regular file already named Queue is kept as it is, and creating the folders still reports
    // no problem.
    testing::WriteFileBytes(home + "/Queue", "a file of that name");
    EXPECT_TRUE(CreateWorkingFolders(home).empty());
    for (const auto& name : WorkingFolderNames()) {
        EXPECT_TRUE(std::filesystem::exists(home + "/" + name)) << name;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(home + "/Queue"));

    // A fresh folder without starter content is refused in words that name the missing folder.
    const std::string missing = temp.File("no-starter");
    // Without starter content a fresh folder cannot be seeded, and the error names both the folder
    // looked for and the step that failed.
    const RunOutcome unseeded = SeedProgramFolder(temp.File("fresh"), missing);
    EXPECT_EQ(unseeded.Status, RunStatus::Failed);
    ASSERT_TRUE(unseeded.Error);
    EXPECT_EQ(unseeded.Error->description, "Starter content not found: " + missing);
    EXPECT_EQ(unseeded.Error->module, "SeedProgramFolder");
}

// The starter folder is share/arbolith next to the folder holding the program, and it counts only
// once it holds library.olf. An empty program path finds nothing.
TEST(WorkingFolders, InstalledStarterContentIsFoundBesideTheProgram) {
    testing::TempFolder temp;
    const std::string program = temp.File("usr/bin/arbolith-cli");
    const std::string share = temp.File("usr/share/arbolith");
    EXPECT_EQ(InstalledStarterFolder(program), "");
    std::filesystem::create_directories(share);
    EXPECT_EQ(InstalledStarterFolder(program), "") << "a share folder without a library";
    testing::WriteFileBytes(share + "/library.olf", "starter");
    EXPECT_EQ(InstalledStarterFolder(program), share);
    EXPECT_EQ(InstalledStarterFolder(""), "");
}

// An explicit folder wins, then ARBOLITH_HOME, then XDG_DATA_HOME with Arbolith appended. Each
// variable is unset again afterwards so that later tests see the usual environment.
TEST(WorkingFolders, ProgramFolderResolution) {
    EXPECT_EQ(ResolveProgramFolder("/explicit"), "/explicit");
    ::setenv("ARBOLITH_HOME", "/from/env", 1);
    EXPECT_EQ(ResolveProgramFolder(""), "/from/env");
    ::unsetenv("ARBOLITH_HOME");
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(ResolveProgramFolder(""), "/xdg/Arbolith");
    ::unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace arbolith
