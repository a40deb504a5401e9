/*
 * Tests writing a still camera to a Terragen script and reading scripts back into trajectories.
 * ExportTerragenScript is checked against a golden file and for the cases where it refuses.
 * ImportScript is fed literal scripts through Import, which writes them to a temporary file. Each
 * FRend closes a frame and adds one point to a new trajectory named after the file. A SunDir line
 * makes the import ask whether to add a second "(Sun)" trajectory. GetScriptField, which splits a
 * line into fields, has its own table of cases.
 */
#include "animation/terragen_script.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace arbolith {
namespace {

using testing::ReadFileBytes;
using testing::ScriptedUi;
using testing::TempFolder;
using testing::WriteFileBytes;

// The camera at (128, 64, 50.5) looks at (140, 90, 45): 12 across, 26 ahead and 5.5 lower. The
// read-back test turns these into heading and pitch.
SceneState ExampleCamera() {
    SceneState scene;
    scene.ProgramFolder = "/home/pat/Arbolith";
    scene.POVFile = "Arbolith";
    scene.Camera = {128, 64, 50.5, 0, 0, 0};
    scene.Target = {140, 90, 45, 0, 0, 0};
    scene.Direction = {0, 0, 10, 0, 0, 0};
    scene.CameraZoom = 1.414f;
    scene.SunHead = 90;
    scene.SunAltitude = 45;
    return scene;
}

TEST(TerragenScript, ExportWritesTheStillCamera) {
    TempFolder folder;
    const SceneState scene = ExampleCamera();
    ScriptedUi ui;
    ASSERT_TRUE(ExportTerragenScript(scene, folder.File("still.tgs"), ui));
    EXPECT_EQ(testing::CompareWithGolden(ReadFileBytes(folder.File("still.tgs")),
                                         "animation/still_camera.tgs"),
              "");
    // A successful export shows no message and asks nothing.
    EXPECT_TRUE(ui.calls.empty());
}

TEST(TerragenScript, ExportRefusesAndReports) {
    TempFolder folder;
    SceneState scene = ExampleCamera();
    ScriptedUi ui;
    const std::string target = folder.File("kept.tgs");
    WriteFileBytes(target, "old");
    // A quote in the program folder makes the export refuse and leave the existing file as it was.
    scene.ProgramFolder = "/home/pat/\"quoted\"";
    EXPECT_FALSE(ExportTerragenScript(scene, target, ui));
    EXPECT_EQ(ReadFileBytes(target), "old");
    scene.ProgramFolder = "/home/pat";
    // A target in a missing folder also fails, and its message names the file.
    EXPECT_FALSE(ExportTerragenScript(scene, folder.File("missing/dir/x.tgs"), ui));
    const auto messages = ui.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("Module: ExportTerragenScript"), std::string::npos);
    EXPECT_NE(messages[1].find("File: " + folder.File("missing/dir/x.tgs")), std::string::npos);
}

TEST(TerragenScript, ExportedCameraReadsBack) {
    TempFolder folder;
    SceneState scene = ExampleCamera();
    ScriptedUi ui;
    const std::string path = folder.File("flyby.tgs");
    ASSERT_TRUE(ExportTerragenScript(scene, path, ui));
    // Answering Yes adds the sun trajectory beside the camera one.
    ui.answers = {Answer::Yes};
    ASSERT_TRUE(ImportScript(scene, path, ui));
    ASSERT_EQ(scene.TrajectoryCount(), 2);
    const Trajectory& cam = scene.Trajectories[0];
    EXPECT_EQ(cam.Name, "flyby");
    ASSERT_EQ(cam.PointCount(), 1);
    const TrajectoryPoint& p = cam.Points[0];
    EXPECT_EQ(p.PosX, 128);
    EXPECT_EQ(p.PosZ, 50.5);
    EXPECT_EQ(p.TarY, 90);
    EXPECT_NEAR(p.DirX, 24.7751405688, 1e-6); // atan2(12, 26)
    // The pitch is atan(5.5 / √820) ≈ 10.87°, negative because the target is lower.
    EXPECT_NEAR(p.DirY, -10.8723012, 1e-6);
    // The stored bank of 10 comes back as 350, which is −10 brought into the range 0 to 360.
    EXPECT_EQ(p.DirZ, 350);
    EXPECT_EQ(p.Zoom, 1.414); // the text the export wrote, read to the last digit
    const Trajectory& sun = scene.Trajectories[1];
    EXPECT_EQ(sun.Name, "flyby(Sun)");
    ASSERT_EQ(sun.PointCount(), 1);
    // The sun's heading of 90 lands in DirY and its altitude of 45 in DirX.
    EXPECT_EQ(sun.Points[0].DirY, 90);
    EXPECT_EQ(sun.Points[0].DirX, 45);
    EXPECT_EQ(ui.calls.back().kind, "ask");

    ui.answers = {Answer::No};
    ASSERT_TRUE(ImportScript(scene, path, ui));
    // Answering No adds only the camera trajectory, so the count rises by one.
    EXPECT_EQ(scene.TrajectoryCount(), 3);
}

TEST(TerragenScript, ScriptFields) {
    struct Case {
        const char* text;
        int n;
        const char* field;
    };
    // Fields split at commas and at runs of blanks, with surrounding blanks dropped. An empty
    // field between two commas stays empty. A number past the last field wraps round, so field 3
    // of "1,2" is "1" and field 4 of "5" is "5".
    const Case cases[] = {
        {"1,2", 3, "1"},     {"1,2", 2, "2"}, {"128 128 0", 3, "0"}, {"128  1000 0", 2, "1000"},
        {"1, 2, 3", 3, "3"}, {"1,,3", 2, ""}, {"", 1, ""},           {"5", 4, "5"},
        {" 7 ", 1, "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetScriptField(c.text, c.n), c.field) << c.text << " " << c.n;
    }
}

struct Imported {
    SceneState scene;
    ScriptedUi ui;
    bool ok = false;
};

void Import(Imported& result, const std::string& text) {
    TempFolder folder;
    const std::string path = folder.File("script.tgs");
    WriteFileBytes(path, text);
    // The script file exists only during this call; everything checked later is held in result.
    result.ok = ImportScript(result.scene, path, result.ui);
}

TEST(TerragenScript, ImportReadsCommandsAsTerragenDoes) {
    Imported a;
    // Command names ignore case and may be followed directly by a comma. CAMPOS gives only two
    // values here.
    Import(a, "CAMPOS 1,2\r\nZoom,2\r\nfrend\r\n");
    ASSERT_TRUE(a.ok);
    ASSERT_EQ(a.scene.TrajectoryCount(), 1) << "no sun: no second trajectory, no question";
    EXPECT_TRUE(a.ui.calls.empty());
    const TrajectoryPoint& p = a.scene.Trajectories[0].Points.at(0);
    EXPECT_EQ(p.PosZ, 1); // the field search wraps around
    EXPECT_EQ(p.Zoom, 2);

    Imported b;
    // A comment line and an unreadable line are skipped, and values persist from frame to frame.
    // The Y of 6 stays on all three points, and the bank set before the second FRend is still 20
    // on the third.
    Import(b, "; comment\nCamPos 5,6,7\nFRend\nCamB 20\nFRend\ngarbage \x01\xff,,\nFRend\n");
    const auto& points = b.scene.Trajectories.at(0).Points;
    ASSERT_EQ(points.size(), 3u);
    for (const auto& q : points) EXPECT_EQ(q.PosY, 6);
    EXPECT_EQ(points[0].DirZ, 0);
    EXPECT_EQ(points[2].DirZ, 20);
    // Without a Zoom line the zoom is 1.414.
    EXPECT_EQ(points[0].Zoom, 1.414);

    Imported c;
    c.ui.answers = {Answer::No};
    // The SunDir line triggers one question. Answered No, and with no FRend, it leaves only a
    // camera trajectory with no points.
    Import(c, "CamPos 1,1,1\r\nSunDir 10,20\r\n");
    EXPECT_EQ(c.ui.calls.size(), 1u);
    ASSERT_EQ(c.scene.TrajectoryCount(), 1);
    EXPECT_EQ(c.scene.Trajectories[0].PointCount(), 0);

    Imported d;
    Import(d, "CamPos 0,0,0\r\nCamH 90\r\nCamP 45\r\nFRend\r\n");
    const TrajectoryPoint& h = d.scene.Trajectories[0].Points.at(0);
    // From the origin, heading 90 and pitch 45 place the target 100 along X and 100 up.
    EXPECT_NEAR(h.TarX, 100, 1e-6);
    EXPECT_NEAR(h.TarZ, 100, 1e-6);

    // Values keep every digit the script gives, like a script without a Zoom line keeps 1.414.
    Imported e;
    Import(e, "CamPos 0.1 12.3456789 7\r\nZoom 1.414\r\nFRend\r\n");
    const TrajectoryPoint& z = e.scene.Trajectories.at(0).Points.at(0);
    EXPECT_EQ(z.Zoom, 1.414);
    EXPECT_EQ(z.PosX, 0.1);
    EXPECT_EQ(z.PosY, 12.3456789);
}

TEST(TerragenScript, ImportsThePublicBlankSeparatedScript) {
    SceneState scene;
    ScriptedUi ui;
    // A fixture script whose values are separated by blanks. Its six frames all stand at (128,
    // 128, 0) with zoom 1.
    ASSERT_TRUE(ImportScript(scene,
                             std::string(ARBOLITH_FIXTURES_DIR) +
                                 "/animation/castle-game_background_render_script.tgs",
                             ui));
    ASSERT_EQ(scene.TrajectoryCount(), 1);
    const Trajectory& t = scene.Trajectories[0];
    EXPECT_EQ(t.Name, "castle-game_background_render_script");
    ASSERT_EQ(t.PointCount(), 6);
    // The first four frames turn through these headings at level pitch. The last two pitch to −90
    // and 90 with banks of 90 and −90.
    const double headings[] = {0, 270, 180, 90};
    for (int k = 0; k < 6; ++k) {
        const TrajectoryPoint& p = t.Points[k];
        EXPECT_EQ(p.PosX, 128);
        EXPECT_EQ(p.PosY, 128);
        EXPECT_EQ(p.PosZ, 0) << k;
        EXPECT_EQ(p.Zoom, 1);
        if (k < 4) {
            EXPECT_NEAR(p.DirX, headings[k], 1e-6) << k;
            EXPECT_NEAR(p.DirY, 0, 1e-6) << k;
        }
    }
    EXPECT_NEAR(t.Points[4].DirY, -90, 1e-6);
    EXPECT_EQ(t.Points[4].DirZ, 90);
    EXPECT_NEAR(t.Points[5].DirY, 90, 1e-6);
    EXPECT_EQ(t.Points[5].DirZ, -90);
}

TEST(TerragenScript, UnreadableScriptsAreReported) {
    TempFolder folder;
    SceneState scene;
    ScriptedUi ui;
    // A missing file, a folder, and a file one byte over kMaxScriptBytes each fail, add nothing
    // and give one message naming ImportScript.
    EXPECT_FALSE(ImportScript(scene, folder.File("missing.tgs"), ui));
    EXPECT_FALSE(ImportScript(scene, folder.path().string(), ui)); // a folder
    {
        std::filesystem::path huge = folder.File("huge.tgs");
        WriteFileBytes(huge.string(), "");
        std::filesystem::resize_file(huge, kMaxScriptBytes + 1); // sparse: costs no disk
        EXPECT_FALSE(ImportScript(scene, huge.string(), ui));
    }
    EXPECT_EQ(scene.TrajectoryCount(), 0);
    const auto messages = ui.Messages();
    ASSERT_EQ(messages.size(), 3u);
    // The message joins the system error text, the error number and the module with CR characters.
    EXPECT_EQ(messages[0], "No such file or directory\rError Number: 2\rModule: ImportScript");
    for (const auto& m : messages) EXPECT_NE(m.find("Module: ImportScript"), std::string::npos);

    std::string frames;
    // One FRend more than kMaxScriptFrames makes the import fail, yet the trajectory is kept with
    // kMaxScriptFrames points.
    for (int i = 0; i <= kMaxScriptFrames; ++i) frames += "FRend\n";
    WriteFileBytes(folder.File("long.tgs"), frames);
    EXPECT_FALSE(ImportScript(scene, folder.File("long.tgs"), ui));
    ASSERT_EQ(scene.TrajectoryCount(), 1);
    EXPECT_EQ(scene.Trajectories[0].PointCount(), kMaxScriptFrames);
}

} // namespace
} // namespace arbolith
