#include "core/settings_store.h"
#include "render/pov_launcher.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace arbolith {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

class RecordingLauncher : public ProcessLauncher {
  public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingFolder, std::string& error) override {
        calls.push_back({program, arguments, workingFolder});
        error = "Exec format error";
        return succeed;
    }
    struct Call {
        std::string program;
        std::vector<std::string> arguments;
        std::string folder;
    };
    std::vector<Call> calls;
    bool succeed = true;
};

class ScopedPath {
  public:
    explicit ScopedPath(const std::string& value) {
        if (const char* old = std::getenv("PATH")) saved_ = old;
        ::setenv("PATH", value.c_str(), 1);
    }
    ~ScopedPath() { ::setenv("PATH", saved_.c_str(), 1); }

  private:
    std::string saved_;
};

TEST(PovLauncher, PassesTheIniAsOneArgumentQuotedWhenItHoldsABlank) {
    EXPECT_EQ(PovRayArguments("/home/a/Scenes/Arbolith.ini"),
              std::vector<std::string>{"/home/a/Scenes/Arbolith.ini"});
    EXPECT_EQ(PovRayArguments("/home/a b/Scenes/x.ini"),
              std::vector<std::string>{"\"/home/a b/Scenes/x.ini\""});

    TempFolder folder;
    SceneState scene;
    scene.ProgramFolder = folder.File("my home");
    std::filesystem::create_directories(scene.ProgramFolder + "/Scenes");
    const std::string ini = scene.ProgramFolder + "/Scenes/Arbolith.ini";
    testing::WriteFileBytes(ini, "");
    MemorySettingsStore settings;
    settings.Set("Options", "POV-Path", "/bin/sh");
    RecordingLauncher launcher;
    ScriptedUi ui;
    ASSERT_TRUE(StartPOVRay(ini, scene, settings, launcher, ui));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].program, "/bin/sh");
    EXPECT_EQ(launcher.calls[0].arguments, std::vector<std::string>{"\"" + ini + "\""});
    EXPECT_EQ(launcher.calls[0].folder, scene.ProgramFolder + "/Scenes");

    launcher.succeed = false;
    EXPECT_FALSE(StartPOVRay(ini, scene, settings, launcher, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("Exec format error\rError Number: "), std::string::npos);
    EXPECT_NE(ui.Messages()[0].find("\rModule: StartPOVRay"), std::string::npos);
}

TEST(PovLauncher, MissingPovRayIsAWarningAndStartsNothing) {
    TempFolder folder;
    SceneState scene;
    scene.ProgramFolder = folder.path().string();
    RecordingLauncher launcher;
    for (const char* povPath : {"", "/no/such/povray"}) {
        MemorySettingsStore settings;
        settings.Set("Options", "POV-Path", povPath);
        ScriptedUi ui;
        EXPECT_FALSE(StartPOVRay(folder.File("x.ini"), scene, settings, launcher, ui));
        ASSERT_EQ(ui.calls.size(), 1u);
        EXPECT_EQ(ui.calls[0].text,
                  "Cannot find location of POV-Ray EXE file. Use Tools/Options to set correct path");
        EXPECT_EQ(ui.calls[0].icon, MessageIcon::Exclamation);
    }
    EXPECT_TRUE(launcher.calls.empty());
}

TEST(PovLauncher, UnsavedPovPathDefaultsToPovrayOnPath) {
    TempFolder folder;
    const std::string bin = folder.File("bin");
    std::filesystem::create_directories(bin);
    const std::string povray = bin + "/povray";
    testing::WriteFileBytes(povray, "#!/bin/sh\n");
    std::filesystem::permissions(povray, std::filesystem::perms::owner_all);
    MemorySettingsStore settings;
    {
        ScopedPath path(folder.File("empty") + ":" + bin);
        EXPECT_EQ(PovRayPath(settings), povray);
        settings.Set("Options", "POV-Path", "");
        EXPECT_EQ(PovRayPath(settings), "") << "a saved empty path stays empty";
    }
    {
        ScopedPath path(folder.File("empty"));
        EXPECT_EQ(FindPovRayOnPath(), "");
    }
}

} // namespace
} // namespace arbolith
