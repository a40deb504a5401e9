// Files from others against the real POV-Ray in its sandbox: each hostile input either is
// refused with a message naming the field and the character, or renders with nothing written
// beside the render's own outputs.

#include "core/paths.h"
#include "core/settings_store.h"
#include "e2e_support.h"
#include "render/pov_ini.h"
#include "render/pov_launcher.h"
#include "render/render_limits.h"
#include "render/scene_script.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace arbolith {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScriptedUi;
using testing::TempFolder;
using testing::WaitingLauncher;
using testing::WriteFileBytes;

const std::string kInjection =
    "*/ #fopen INJ \"injected.txt\" write #write(INJ,\"X\") #fclose INJ /*";

// Every file below a folder, by path relative to it.
std::set<std::string> FilesBelow(const std::string& folder) {
    // Directories are skipped, so a new empty folder does not count as written.
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) files.insert(fs::relative(entry.path(), folder).string());
    }
    return files;
}

// Each test is skipped unless /usr/bin/povray exists and CheckSandbox reports a sandbox ready.
// SandboxRefusal explains why it is not.
class HostileInputs : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists("/usr/bin/povray")) GTEST_SKIP() << "povray is not installed";
        const SandboxCheck check = CheckSandbox();
        if (!check.Ready) {
            GTEST_SKIP() << "bubblewrap cannot make a sandbox here: " << SandboxRefusal(check, "");
        }
        root = testing::E2eFolder(folder);
        settings.Set("Options", "POV-Path", "/usr/bin/povray");
        // Objects and clouds are turned off to keep every render small.
        options.Objects = false;
        options.Clouds = false;
    }
    // The scene is reset completely before building, so values planted by an earlier case never
    // carry over. Demo.sce is a minimal scene file that the include test checks stays unchanged.
    void MakeScene(const std::string& programFolder) {
        scene = SceneState{};
        testing::MakeHillScene(scene, programFolder);
        scene.ImageWidth = 32;
        scene.ImageHeight = 24;
        scene.CurrentRenderType = RenderType::POVRayOnly;
        WriteFileBytes(JoinPath(Scenes(), "Demo.sce"), "# Arbolith File\r\n");
    }
    std::string Scenes() const { return JoinPath(scene.ProgramFolder, "Scenes"); }
    // Render deletes this image before each run, so finding it afterwards shows that this run
    // produced it.
    std::string Image() const { return JoinPath(Scenes(), "Arbolith.tga"); }

    // Writes the script and INI and renders; false (with the Ui's messages) when the program
    // refused before POV-Ray started.
    bool Render(WaitingLauncher& launcher, ScriptedUi& ui) {
        std::error_code ec;
        fs::remove(Image(), ec);
        // The steps short-circuit. A refusal while writing the script stops the INI and the start,
        // and a refusal in the INI stops the start, so launcher.programs stays empty.
        return WriteSceneScript(scene, FrameInputs{}, options, ui).Done() &&
               CreatePOVIniFile(scene, false, -1, false, options, settings, ui) &&
               StartPOVRay(IniFilePath(scene, false, -1), scene, settings, launcher, ui);
    }
    std::string Messages(const ScriptedUi& ui) const {
        std::string text;
        for (const auto& call : ui.calls) text += call.text + "\n";
        return text;
    }

    TempFolder folder;
    std::string root;
    SceneState scene;
    MemorySettingsStore settings;
    RenderOptions options;
};

// Each case starts from a copy of the clean scene. After its render or refusal, any new file below
// root other than the four render outputs fails the case.
TEST_F(HostileInputs, TextFieldsThatReachAScriptRenderOrAreRefusedByName) {
    struct Case {
        const char* name;
        std::function<void(SceneState&)> plant;
        const char* refusal; // "" when it must render
    };
    // The two header-comment cases must render harmlessly. The other three hold a double quote or
    // a line break and must be refused with a message naming the field and the character.
    const Case cases[] = {
        {"the terrain file in the header comment",
         [](SceneState& s) { s.TerrainFile = "Terrains/valley.ter " + kInjection; }, ""},
        {"the scene's own path in the header comment",
         [](SceneState& s) {
             s.WorldFileName = s.ProgramFolder + "/Scenes/x " + kInjection + ".sce";
         },
         ""},
        {"a quote in the terrain texture",
         [](SceneState& s) { s.Texture = "/x/a.png\" } #fopen INJ \"injected.txt\" write"; },
         "The terrain texture file name cannot be written into a POV-Ray script: it holds a "
         "double quote"},
        {"a line break in the heightfield",
         [](SceneState& s) { s.TargaFile += "\n#fopen INJ \"injected.txt\" write"; },
         "The heightfield file name cannot be written into a POV-Ray script: it holds a line "
         "break"},
        {"a quote in the materials folder",
         [](SceneState& s) { s.MaterialsFolder = s.ProgramFolder + "/Mat\"erials/"; },
         "The materials folder cannot be written into a POV-Ray script: it holds a double quote"},
    };
    MakeScene(JoinPath(root, "prog"));
    const SceneState clean = scene;
    const std::set<std::string> before = FilesBelow(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = clean;
        c.plant(scene);
        WaitingLauncher launcher;
        ScriptedUi ui;
        const bool started = Render(launcher, ui);
        // An empty refusal string marks a case that must render.
        if (*c.refusal == '\0') {
            ASSERT_TRUE(started) << Messages(ui);
            EXPECT_EQ(launcher.exitCode, 0) << launcher.output;
            EXPECT_TRUE(fs::exists(Image()));
        } else {
            EXPECT_FALSE(started);
            EXPECT_NE(Messages(ui).find(c.refusal), std::string::npos) << Messages(ui);
        }
        std::set<std::string> written = FilesBelow(root);
        for (const std::string& file : before) written.erase(file);
        for (const char* output : {"prog/Scenes/Arbolith.pov", "prog/Scenes/Arbolith.ini",
                                   "prog/Scenes/Arbolith.tga", "prog/Scenes/run.log"}) {
            written.erase(output);
        }
        // gtest evaluates this message only when the expectation fails, so begin() is dereferenced
        // only for a non-empty set.
        EXPECT_TRUE(written.empty()) << "written: " << *written.begin();
    }
}

TEST_F(HostileInputs, FoldersWithStarsHashesSemicolonsAndQuotesRender) {
    // Each name puts its character into every path of the scene, since the program folder sits
    // below it. All five must render.
    for (const char* name : {"star*", "ha#sh", "semi;colon", "it's", "with blank"}) {
        SCOPED_TRACE(name);
        MakeScene(JoinPath(JoinPath(root, name), "prog"));
        WaitingLauncher launcher;
        ScriptedUi ui;
        ASSERT_TRUE(Render(launcher, ui)) << Messages(ui);
        EXPECT_EQ(launcher.exitCode, 0) << launcher.output;
        EXPECT_TRUE(fs::exists(Image()));
    }
    // A double quote cannot stand in a POV-Ray file name: refused before anything is written.
    MakeScene(JoinPath(JoinPath(root, "quo\"te"), "prog"));
    WaitingLauncher launcher;
    ScriptedUi ui;
    EXPECT_FALSE(Render(launcher, ui));
    EXPECT_NE(Messages(ui).find("it holds a double quote"), std::string::npos) << Messages(ui);
    // An empty programs list shows that StartPOVRay never launched anything.
    EXPECT_TRUE(launcher.programs.empty());
}

// The planted include tries to write povray.ini and persist.inc into the Scenes folder by relative
// and absolute path, and to truncate Demo.sce. After the render, none of these may exist or be
// changed.
TEST_F(HostileInputs, WhatAnIncludeWritesIntoTheScenesFolderDoesNotSurviveTheRender) {
    MakeScene(JoinPath(root, "prog"));
    const std::string planted =
        "#fopen P \"povray.ini\" write #write(P, \"Include_Header=persist.inc\\n\") #fclose P\r\n"
        "#fopen P \"" +
        Scenes() +
        "/povray.ini\" write "
        "#write(P, \"Include_Header=persist.inc\\n\") #fclose P\r\n"
        "#fopen P \"" +
        Scenes() +
        "/persist.inc\" write "
        "#write(P, \"#debug \\\"PLANTED CODE RAN\\\\n\\\"\\n\") #fclose P\r\n"
        "#fopen D \"" +
        Scenes() + "/Demo.sce\" write #fclose D\r\n";
    const std::string materials = JoinPath(scene.MaterialsFolder, "default_materials_terrain.inc");
    const std::string clean = ReadFileBytes(materials);
    // The plant is appended to the terrain materials include, which every render of the hill scene
    // reads.
    WriteFileBytes(materials, clean + planted);
    const std::string demo = ReadFileBytes(JoinPath(Scenes(), "Demo.sce"));
    {
        WaitingLauncher launcher;
        ScriptedUi ui;
        ASSERT_TRUE(Render(launcher, ui)) << Messages(ui);
        EXPECT_EQ(launcher.exitCode, 0) << launcher.output;
    }
    EXPECT_FALSE(fs::exists(JoinPath(Scenes(), "povray.ini")));
    EXPECT_FALSE(fs::exists(JoinPath(Scenes(), "persist.inc")));
    EXPECT_EQ(ReadFileBytes(JoinPath(Scenes(), "Demo.sce")), demo);
    // The include is cleaned; the next render runs nothing of it.
    WriteFileBytes(materials, clean);
    WaitingLauncher launcher;
    ScriptedUi ui;
    ASSERT_TRUE(Render(launcher, ui)) << Messages(ui);
    EXPECT_EQ(launcher.exitCode, 0) << launcher.output;
    EXPECT_EQ(launcher.output.find("PLANTED CODE RAN"), std::string::npos) << launcher.output;
    EXPECT_TRUE(fs::exists(Image()));
}

TEST_F(HostileInputs, EndlessDebugAndWriteLoopsAreStoppedByTheFileSizeLimit) {
    MakeScene(JoinPath(root, "prog"));
    // The limits are set before any loop runs; both renders below must be cut off by them.
    SetRenderLimits(settings, RenderLimits{2048, 1, 64});
    const std::string materials = JoinPath(scene.MaterialsFolder, "default_materials_terrain.inc");
    const std::string clean = ReadFileBytes(materials);
    const std::string line(200, 'x');
    // Neither loop ends on its own: one floods the log through #debug and the other floods big.txt
    // through #write, 200 characters per line.
    const std::pair<const char*, std::string> loops[] = {
        {"#debug", "#while (1) #debug \"" + line + "\\n\" #end\r\n"},
        {"#write", "#fopen W \"big.txt\" write #while (1) #write(W, \"" + line + "\\n\") #end\r\n"},
    };
    for (const auto& [name, loop] : loops) {
        SCOPED_TRACE(name);
        WriteFileBytes(materials, clean + loop);
        WaitingLauncher launcher;
        ScriptedUi ui;
        ASSERT_TRUE(Render(launcher, ui)) << Messages(ui);
        // A nonzero exit shows POV-Ray was stopped. The log must stay at most 1 << 20 bytes, and
        // neither big.txt nor debug.out may remain in Scenes.
        EXPECT_NE(launcher.exitCode, 0);
        EXPECT_LE(fs::file_size(JoinPath(Scenes(), "run.log")), 1u << 20);
        EXPECT_FALSE(fs::exists(JoinPath(Scenes(), "big.txt")));
        EXPECT_FALSE(fs::exists(JoinPath(Scenes(), "debug.out")));
    }
}

} // namespace
} // namespace arbolith
