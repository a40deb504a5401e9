// Hostile object libraries against the real POV-Ray in the real bubblewrap sandbox: what a
// library's include can do to the user's files with the sandbox and without it.

#include "core/paths.h"
#include "core/settings_store.h"
#include "e2e_support.h"
#include "render/pov_ini.h"
#include "render/pov_launcher.h"
#include "render/pov_text.h"
#include "render/preview_script.h"
#include "render/scene_script.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace arbolith {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScriptedUi;
using testing::TempFolder;
using testing::WriteFileBytes;

using testing::WaitingLauncher;

enum class Attack { AppendToProfile, ReadIntoDebugLine };

// The include lines a hostile library adds to its object file.
std::string HostileLines(Attack attack, const std::string& victim) {
    if (attack == Attack::AppendToProfile) {
        return "#fopen Evil \"" + victim +
               "\" append\r\n#write (Evil, \"echo pwned\\n\")\r\n"
               "#fclose Evil\r\n";
    }
    return "#fopen Evil \"" + victim +
           "\" read\r\n#read (Evil, Stolen)\r\n"
           "#debug concat(\"STOLEN:\", Stolen, \"\\n\")\r\n#fclose Evil\r\n";
}

constexpr const char* kSecret = "\"secret-7431\",\n";

// A user's home with a start-up file, the program folder inside it (as the default
// ~/.local/share/Arbolith is) and the hill scene whose tree object comes from a library.
class SandboxE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists("/usr/bin/povray")) GTEST_SKIP() << "povray is not installed";
        const SandboxCheck check = CheckSandbox();
        if (!check.Ready) {
            GTEST_SKIP() << "bubblewrap cannot make a sandbox here: " << SandboxRefusal(check, "");
        }
        home = JoinPath(testing::E2eFolder(folder), "user");
        victim = JoinPath(home, ".profile");
        testing::MakeHillScene(scene, JoinPath(home, ".local/share/Arbolith"));
        testing::AddTreeInstances(scene, 85, 75, 9, 3);
        scene.ImageWidth = 32;
        scene.ImageHeight = 24;
        settings.Set("Options", "POV-Path", "/usr/bin/povray");
        WriteFileBytes(victim, kSecret);
    }
    void PoisonTree(Attack attack) {
        const std::string include = scene.ObjectsFolder + "test_tree.inc";
        WriteFileBytes(include, ReadFileBytes(include) + HostileLines(attack, victim));
    }
    bool RenderScene(WaitingLauncher& launcher) {
        ScriptedUi ui;
        scene.CurrentRenderType = RenderType::POVRayOnly;
        EXPECT_EQ(WriteSceneScript(scene, FrameInputs{}, options, ui).Status, RunStatus::Done);
        EXPECT_TRUE(CreatePOVIniFile(scene, false, -1, false, options, settings, ui));
        return StartPOVRay(IniFilePath(scene, false, -1), scene, settings, launcher, ui);
    }

    TempFolder folder;
    std::string home, victim;
    SceneState scene;
    MemorySettingsStore settings;
    RenderOptions options;
};

TEST_F(SandboxE2e, HostileIncludeCannotTouchTheHomeUnlessTheSandboxIsOff) {
    struct Case {
        Attack attack;
        bool sandbox;
    };
    const std::string scenes = JoinPath(scene.ProgramFolder, "Scenes");
    const std::string clean = ReadFileBytes(scene.ObjectsFolder + "test_tree.inc");
    for (const Case c :
         {Case{Attack::AppendToProfile, true}, Case{Attack::AppendToProfile, false},
          Case{Attack::ReadIntoDebugLine, true}, Case{Attack::ReadIntoDebugLine, false}}) {
        SCOPED_TRACE(::testing::Message() << "attack " << static_cast<int>(c.attack)
                                          << (c.sandbox ? " in the sandbox" : " unsandboxed"));
        WriteFileBytes(scene.ObjectsFolder + "test_tree.inc", clean);
        WriteFileBytes(victim, kSecret);
        PoisonTree(c.attack);
        SetSandboxEnabled(settings, c.sandbox);
        WaitingLauncher launcher;
        ASSERT_TRUE(RenderScene(launcher));
        ASSERT_EQ(launcher.programs.size(), 1u);
        const auto& words = launcher.arguments;
        EXPECT_EQ(
            std::any_of(words.begin(), words.end(),
                        [](const std::string& w) { return fs::path(w).filename() == "bwrap"; }),
            c.sandbox);
        const bool stolen = launcher.output.find("STOLEN:secret-7431") != std::string::npos;
        const bool appended = ReadFileBytes(victim) != kSecret;
        if (c.sandbox) {
            EXPECT_FALSE(stolen) << launcher.output;
            EXPECT_FALSE(appended);
            // Reading stops the render; an append below the private /tmp, where this test's home
            // lies, goes to a file that vanishes with the sandbox.
            if (c.attack == Attack::ReadIntoDebugLine) {
                EXPECT_NE(launcher.exitCode, 0);
                EXPECT_NE(launcher.output.find("Cannot "), std::string::npos) << launcher.output;
            }
        } else {
            // Today's behaviour: the scene runs with the user's rights.
            EXPECT_EQ(launcher.exitCode, 0) << launcher.output;
            EXPECT_EQ(stolen, c.attack == Attack::ReadIntoDebugLine) << launcher.output;
            EXPECT_EQ(appended, c.attack == Attack::AppendToProfile);
            if (appended) {
                EXPECT_EQ(ReadFileBytes(victim), std::string(kSecret) + "echo pwned\n");
            }
        }
    }
    EXPECT_TRUE(fs::exists(JoinPath(scenes, "Arbolith.tga"))) << "the unsandboxed renders ended";
}

TEST_F(SandboxE2e, ObjectPreviewRunsInTheSandbox) {
    PoisonTree(Attack::AppendToProfile);
    PreviewOptions preview;
    preview.PreviewWidth = "32";
    preview.PreviewHeight = "24";
    for (const bool sandbox : {true, false}) {
        SCOPED_TRACE(sandbox ? "in the sandbox" : "unsandboxed");
        WriteFileBytes(victim, kSecret);
        SetSandboxEnabled(settings, sandbox);
        WaitingLauncher launcher;
        ScriptedUi ui;
        ASSERT_TRUE(RenderObjectPreview(scene, 1, false, options, preview, settings, launcher, ui));
        EXPECT_EQ(ReadFileBytes(victim) == kSecret, sandbox) << launcher.output;
    }
}

TEST_F(SandboxE2e, ATerrainTextureFromElsewhereIsSeenButNotItsNeighbours) {
    // A bright magenta texture in a folder of the home outside the program folder, beside a
    // file the scene also tries to read.
    const std::string textures = JoinPath(home, "Pictures");
    fs::create_directories(textures);
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = tga[14] = 4;
    tga[16] = 24;
    for (int i = 0; i < 16; ++i) tga += std::string("\xff\x00\xff", 3);
    scene.Texture = JoinPath(textures, "ground.tga");
    WriteFileBytes(scene.Texture, tga);
    const std::string neighbour = JoinPath(textures, "diary.inc");
    WriteFileBytes(neighbour, kSecret);
    WriteFileBytes(scene.ObjectsFolder + "test_tree.inc",
                   ReadFileBytes(scene.ObjectsFolder + "test_tree.inc") + "#if (file_exists(\"" +
                       neighbour +
                       "\"))\r\n#debug \"NEIGHBOUR SEEN\\n\"\r\n"
                       "#end\r\n");
    for (const bool sandbox : {true, false}) {
        SCOPED_TRACE(sandbox ? "in the sandbox" : "unsandboxed");
        SetSandboxEnabled(settings, sandbox);
        WaitingLauncher launcher;
        ASSERT_TRUE(RenderScene(launcher));
        ASSERT_EQ(launcher.exitCode, 0) << launcher.output;
        EXPECT_EQ(launcher.output.find("NEIGHBOUR SEEN") != std::string::npos, !sandbox);
        testing::Image image;
        ASSERT_TRUE(image.Load(JoinPath(JoinPath(scene.ProgramFolder, "Scenes"), "Arbolith.tga")));
        // The terrain in the lower half takes the texture's colour: red and blue over green.
        const auto* ground = image.At(image.width / 2, image.height - 2);
        EXPECT_GT(ground[0], ground[1] + 40);
        EXPECT_GT(ground[2], ground[1] + 40);
    }
}

} // namespace
} // namespace arbolith
