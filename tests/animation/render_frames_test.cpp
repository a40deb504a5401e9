/*
 * Tests RenderSelectedFrames. For each selected frame of a named camera flight path, it writes a
 * .pov script to the Scenes folder and an .ini file to the Queue folder, and lists them in a batch
 * file. MakeFlightScene sets up the working folders, the startup defaults, one two-point
 * trajectory and a flight path over it. Selecting turns 1-based frame numbers into the per-line
 * flags the request carries. The tests check the files written, the result record, and how a
 * cancel from ScriptedUi is treated.
 */
#include "animation/render_frames.h"
#include "core/paths.h"
#include "core/scene_defaults.h"
#include "core/working_folders.h"
#include "placement/shapes.h"
#include "scripted_ui.h"
#include "test_files.h"
#include "trajectory_builders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace arbolith {
namespace {

using testing::Aimed;
using testing::MakeTrajectory;
using testing::ReadFileBytes;
using testing::ScriptedUi;
using testing::Span;
using testing::TempFolder;

// A flat scene whose camera flies from x = 0 to x = 120 over frames 1 to 13.
void MakeFlightScene(SceneState& scene, const std::string& folder) {
    // ApplyStartupDefaults is given the folder just created, and the tests later read its Scenes
    // and Queue subfolders through scene.ProgramFolder.
    CreateWorkingFolders(folder);
    ApplyStartupDefaults(scene, folder);
    scene.Trajectories.push_back(
        MakeTrajectory("Run", {Aimed(0, 50, 20, 0, 150, 20), Aimed(120, 50, 20, 120, 150, 20)}));
    FlightPath path;
    path.Name = "Camera Flight";
    // The lower-case "run" still finds "Run".
    path.Trajectories = {Span("run", 1, 13)};
    scene.FlightPaths.push_back(path);
    scene.CurrentRenderType = RenderType::ObjectsMask;
    scene.ImageWidth = 160; // the Camera window supplies these
    scene.ImageHeight = 120;
}

// Each frame number f must lie between 1 and lines; it sets flag f − 1.
std::vector<bool> Selecting(std::initializer_list<int> frames, int lines) {
    std::vector<bool> selected(static_cast<std::size_t>(lines), false);
    for (int f : frames) selected[static_cast<std::size_t>(f - 1)] = true;
    return selected;
}

// A fixed time handed to RenderSelectedFrames as its time source.
std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 100;
    t.tm_mday = 1;
    return t;
}

TEST(RenderSelectedFrames, QueuesAScriptAndAnIniFilePerSelectedFrame) {
    TempFolder folder;
    SceneState scene;
    MakeFlightScene(scene, folder.path().string());
    MemorySettingsStore settings;
    settings.Set("Options", "POV-Path", "/usr/bin/povray");
    ScriptedUi ui;
    const FrameRenderResult result =
        RenderSelectedFrames(scene, {"CAMERA FLIGHT", "0", Selecting({12, 13}, 13)},
                             RenderOptions{}, settings, ui, nullptr, FixedTime);
    ASSERT_EQ(result.Status, RunStatus::Done) << ::testing::PrintToString(ui.Messages());
    EXPECT_EQ(result.Queued, (std::vector<std::int32_t>{12, 13}));
    EXPECT_EQ(result.Fields.FPS, "15");
    // CameraPathIndex is set to the matched path, and the heightfield and Targa file are produced
    // along the way.
    EXPECT_EQ(scene.CameraPathIndex, 1);
    EXPECT_TRUE(IsSet(scene.HeightfieldExported));
    EXPECT_TRUE(std::filesystem::exists(scene.TargaFile));

    const std::string scenes = JoinPath(scene.ProgramFolder, "Scenes");
    const std::string queue = JoinPath(scene.ProgramFolder, "Queue");
    // Frame f of the 1-to-13 span sits at x = 10 × (f − 1), so frames 12 and 13 are at 110 and
    // 120. The point's Y of 50 and Z of 20 are written as <x, 20, 50>, with the last two swapped.
    const char* const locations[] = {"  location < 110, 20, 50>", "  location < 120, 20, 50>"};
    for (int i = 0; i < 2; ++i) {
        // File names carry the frame number padded to four digits.
        const std::string name = "Arbolith-R2-00" + std::to_string(12 + i);
        const std::string script = ReadFileBytes(JoinPath(scenes, name + ".pov"));
        EXPECT_NE(script.find(locations[i]), std::string::npos) << name;
        EXPECT_NE(script.find("Animation Frame Number: " + std::to_string(12 + i)),
                  std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(JoinPath(queue, name + ".ini"))) << name;
    }
    // Frame 11 was not selected, so it gets no script.
    EXPECT_FALSE(std::filesystem::exists(JoinPath(scenes, "Arbolith-R2-0011.pov")));
    const std::string batch = ReadFileBytes(JoinPath(queue, "Batch File To Process Queue.BAT"));
    const std::string start = "START /W /R /usr/bin/povray /EXIT /RENDER ";
    const std::string first = JoinPath(queue, "Arbolith-R2-0012.ini");
    const std::string second = JoinPath(queue, "Arbolith-R2-0013.ini");
    // The batch file has an ECHO line and a START line for each queued frame, in frame order, each
    // ended by CR LF.
    EXPECT_EQ(batch, "ECHO Rendering frame: 12\r\n" + start + first +
                         "\r\nECHO Rendering frame: 13\r\n" + start + second + "\r\n");
}

TEST(RenderSelectedFrames, WithoutACameraPathNothingIsWritten) {
    TempFolder folder;
    SceneState scene;
    MakeFlightScene(scene, folder.path().string());
    MemorySettingsStore settings;
    ScriptedUi ui;
    const FrameRenderResult result =
        RenderSelectedFrames(scene, {"", "15", Selecting({1}, 13)}, RenderOptions{}, settings, ui);
    EXPECT_EQ(result.Status, RunStatus::Failed);
    EXPECT_TRUE(result.NoCameraPath);
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(JoinPath(scene.ProgramFolder, "Scenes")));
    EXPECT_TRUE(std::filesystem::is_empty(JoinPath(scene.ProgramFolder, "Queue")));
}

// The flight scene with a set of copies to place, so that placement shows progress.
void AddPlacedSet(SceneState& scene) {
    LibraryObject oak;
    oak.Group = "TREES";
    oak.Name = "Oak";
    scene.Library.push_back(oak);
    SceneObject set;
    set.Name = "Oaks";
    set.Type = "trees - oak";
    set.Shape = ObjectShape::Box2;
    set.Scale = {1, 1, 1, kTrue, kTrue, kTrue};
    set.Coord1 = {0, 0, 0, kTrue, kTrue, kTrue};
    set.Coord2 = {256, 256, 0, 0, 0, 0};
    set.Seed = 7;
    set.Density = 200;
    set.HeightA = set.HeightB = -1000;
    set.HeightC = set.HeightD = 1000;
    set.SlopeC = set.SlopeD = 90;
    set.QualityLevel = 1;
    scene.Objects.push_back(set);
}

// A cancel already pending when the command starts is ignored, and both frames are queued. A
// cancel raised after the first progress report during placement stops the run with nothing
// queued.
TEST(RenderSelectedFrames, AnAbortStopsOnlyTheCommandItInterrupted) {
    struct Case {
        const char* name;
        bool abortBefore;        // "Abort" pressed during an earlier command
        int cancelAfterProgress; // "Abort" pressed during this command's placement (-1: never)
        RunStatus status;
        std::size_t queued;
    };
    const Case cases[] = {
        {"left-over abort", true, -1, RunStatus::Done, 2},
        {"abort during placement", false, 1, RunStatus::Cancelled, 0},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        SceneState scene;
        MakeFlightScene(scene, folder.path().string());
        AddPlacedSet(scene);
        scene.HeightfieldExported = kTrue;
        MemorySettingsStore settings;
        ScriptedUi ui;
        // Cancelling before the call stands for an abort left over from an earlier command.
        if (c.abortBefore) ui.Cancel();
        ui.cancelAfterProgressCalls = c.cancelAfterProgress;
        const FrameRenderResult result = RenderSelectedFrames(
            scene, {"Camera Flight", "15", Selecting({2, 3}, 13)}, RenderOptions{}, settings, ui);
        EXPECT_EQ(result.Status, c.status) << c.name;
        EXPECT_FALSE(result.NoCameraPath) << c.name;
        EXPECT_EQ(result.Queued.size(), c.queued) << c.name;
        const auto queue = JoinPath(scene.ProgramFolder, "Queue");
        // Frame 3's ini file exists only in the case that queued both frames.
        EXPECT_EQ(std::filesystem::exists(JoinPath(queue, "Arbolith-R2-0003.ini")), c.queued == 2)
            << c.name;
    }
}

} // namespace
} // namespace arbolith
