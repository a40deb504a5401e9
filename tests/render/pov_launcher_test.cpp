/*
 * Tests StartPOVRay, which starts POV-Ray on an ini file through a ProcessLauncher.
 * RecordingLauncher records each program, argument list and working folder, then succeeds or
 * returns a start failure without running anything. ScopedPath points PATH at test folders, so the
 * lookups of povray and bwrap find only files the tests create. The tests cover quoting the ini
 * path, wrapping the command in prlimit for render limits, the messages for a failed start or a
 * missing POV-Ray, finding povray on PATH when no path is saved, and running under bwrap when the
 * sandbox is on.
 */
#include "core/settings_store.h"
#include "render/pov_launcher.h"
#include "render/render_limits.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace arbolith {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

class RecordingLauncher : public ProcessLauncher {
  public:
    // Each call is recorded before the outcome is chosen, so failed starts also appear in calls.
    RunOutcome Start(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& workingFolder) override {
        calls.push_back({program, arguments, workingFolder});
        return succeed ? RunOutcome{} : StartFailure("Exec format error");
    }
    // Reports whether the launcher waits for the started process; the sandbox cases set it both
    // ways.
    bool WaitsForExit() const override { return waits; }
    struct Call {
        std::string program;
        std::vector<std::string> arguments;
        std::string folder;
    };
    std::vector<Call> calls;
    bool succeed = true;
    bool waits = false;
};

class ScopedPath {
  public:
    explicit ScopedPath(const std::string& value) {
        // The old value is kept so the destructor can restore it when the scope ends.
        if (const char* old = std::getenv("PATH")) saved_ = old;
        ::setenv("PATH", value.c_str(), 1);
    }
    ~ScopedPath() { ::setenv("PATH", saved_.c_str(), 1); }

  private:
    std::string saved_;
};

TEST(PovLauncher, PassesTheIniAsOneArgumentQuotedWhenItHoldsABlank) {
    // A path with no blank is passed as it is; a path with a blank is wrapped in double quotes,
    // still as one argument.
    EXPECT_EQ(PovRayArguments("/home/a/Scenes/Arbolith.ini"),
              std::vector<std::string>{"/home/a/Scenes/Arbolith.ini"});
    EXPECT_EQ(PovRayArguments("/home/a b/Scenes/x.ini"),
              std::vector<std::string>{"\"/home/a b/Scenes/x.ini\""});

    TempFolder folder;
    SceneState scene;
    // The program folder's name holds a blank, so the ini path below is passed quoted.
    scene.ProgramFolder = folder.File("my home");
    std::filesystem::create_directories(scene.ProgramFolder + "/Scenes");
    const std::string ini = scene.ProgramFolder + "/Scenes/Arbolith.ini";
    testing::WriteFileBytes(ini, "");
    MemorySettingsStore settings;
    settings.Set("Options", "POV-Path", "/bin/sh");
    // With the sandbox off and all limits at zero, POV-Ray starts directly with Scenes as its
    // working folder.
    SetSandboxEnabled(settings, false);
    SetRenderLimits(settings, RenderLimits{0, 0, 0});
    RecordingLauncher launcher;
    ScriptedUi ui;
    ASSERT_TRUE(StartPOVRay(ini, scene, settings, launcher, ui));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].program, "/bin/sh");
    EXPECT_EQ(launcher.calls[0].arguments, std::vector<std::string>{"\"" + ini + "\""});
    EXPECT_EQ(launcher.calls[0].folder, scene.ProgramFolder + "/Scenes");

    // With limits (the default) the same command runs under prlimit.
    SetRenderLimits(settings, RenderLimits{100, 2, 30});
    ASSERT_TRUE(StartPOVRay(ini, scene, settings, launcher, ui));
    ASSERT_EQ(launcher.calls.size(), 2u);
    EXPECT_EQ(std::filesystem::path(launcher.calls[1].program).filename(), "prlimit");
    // Memory and file size are given in MiB: 100 x 1048576 = 104857600 and 2 x 1048576 = 2097152,
    // while 30 is the open-file count. After "--" comes the unchanged command.
    EXPECT_EQ(launcher.calls[1].arguments,
              (std::vector<std::string>{"--as=104857600", "--fsize=2097152", "--nofile=30", "--",
                                        "/bin/sh", "\"" + ini + "\""}));

    // A failing launcher makes StartPOVRay return false and show one message holding the
    // launcher's error, an error number and the module, separated by CR.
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
    // An empty saved path and a path to no file both give the same warning, and neither one
    // reaches the launcher.
    for (const char* povPath : {"", "/no/such/povray"}) {
        MemorySettingsStore settings;
        settings.Set("Options", "POV-Path", povPath);
        ScriptedUi ui;
        EXPECT_FALSE(StartPOVRay(folder.File("x.ini"), scene, settings, launcher, ui));
        ASSERT_EQ(ui.calls.size(), 1u);
        EXPECT_EQ(
            ui.calls[0].text,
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
    // The owner gets execute permission, so the file can be found as a program on PATH.
    std::filesystem::permissions(povray, std::filesystem::perms::owner_all);
    MemorySettingsStore settings;
    {
        ScopedPath path(folder.File("empty") + ":" + bin);
        // Nothing is saved, so PovRayPath searches PATH. The folder named "empty" is never
        // created, so the search moves on to bin and finds povray there.
        EXPECT_EQ(PovRayPath(settings), povray);
        settings.Set("Options", "POV-Path", "");
        // Once a path is saved, even an empty one, PATH is no longer searched.
        EXPECT_EQ(PovRayPath(settings), "") << "a saved empty path stays empty";
    }
    {
        ScopedPath path(folder.File("empty"));
        // With only a folder that does not exist on PATH, nothing is found and the result is
        // empty.
        EXPECT_EQ(FindPovRayOnPath(), "");
    }
}

// A folder on PATH holding a stand-in for bwrap: one that starts every sandbox, one that fails
// as bubblewrap does without user namespaces, or none at all.
enum class Bubblewrap { Works, CannotStart, Missing };

std::string MakeBubblewrap(const TempFolder& folder, Bubblewrap kind) {
    const std::string bin = folder.File(kind == Bubblewrap::Works         ? "bin-works"
                                        : kind == Bubblewrap::CannotStart ? "bin-fails"
                                                                          : "bin-none");
    std::filesystem::create_directories(bin);
    if (kind == Bubblewrap::Missing) return bin;
    const std::string script =
        kind == Bubblewrap::Works
            ? "#!/bin/sh\nexit 0\n"
            : "#!/bin/sh\necho 'bwrap: No permissions to creating new namespace, likely because "
              "the kernel does not allow non-privileged user namespaces.' >&2\nexit 1\n";
    testing::WriteFileBytes(bin + "/bwrap", script);
    std::filesystem::permissions(bin + "/bwrap", std::filesystem::perms::owner_all);
    return bin;
}

TEST(PovLauncher, SandboxWrapsPovRayOrRefusesWithWhatToDo) {
    TempFolder folder;
    SceneState scene;
    scene.ProgramFolder = folder.File("home");
    std::filesystem::create_directories(scene.ProgramFolder + "/Scenes");
    const std::string ini = scene.ProgramFolder + "/Scenes/Arbolith.ini";
    testing::WriteFileBytes(ini,
                            "Input_File_Name=" + scene.ProgramFolder + "/Scenes/Arbolith.pov\r\n");

    struct Case {
        Bubblewrap bubblewrap;
        bool enabled;
        bool waits;
        const char* program;      // "bwrap", "povray", or "" for a refusal
        const char* messageHolds; // for a refusal
    };
    // The sandbox is on unless a case switches it off. With it off, POV-Ray starts directly
    // whatever bwrap does. With it on, a working bwrap wraps the command, a bwrap that cannot
    // start is refused with its own error text, and a missing bwrap is refused with the install
    // command.
    const Case cases[] = {
        {Bubblewrap::Works, true, false, "bwrap", ""},
        {Bubblewrap::Works, true, true, "bwrap", ""},
        {Bubblewrap::Works, false, false, "povray", ""},
        {Bubblewrap::CannotStart, true, false, "",
         "bwrap: No permissions to creating new namespace"},
        {Bubblewrap::CannotStart, false, false, "povray", ""},
        {Bubblewrap::Missing, true, true, "", "sudo apt-get install bubblewrap"},
        {Bubblewrap::Missing, false, false, "povray", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.bubblewrap) << c.enabled << c.waits);
        const std::string bin = MakeBubblewrap(folder, c.bubblewrap);
        // PATH holds only this case's bin folder, while POV-Path is the absolute /bin/sh, so only
        // the bwrap lookup depends on PATH.
        ScopedPath path(bin);
        MemorySettingsStore settings;
        settings.Set("Options", "POV-Path", "/bin/sh");
        // Zero limits keep prlimit out, so the program started is either bwrap or POV-Ray itself.
        SetRenderLimits(settings, RenderLimits{0, 0, 0});
        if (!c.enabled) SetSandboxEnabled(settings, false);
        RecordingLauncher launcher;
        launcher.waits = c.waits;
        ScriptedUi ui;
        const bool started = StartPOVRay(ini, scene, settings, launcher, ui);
        const std::string program = c.program;
        if (program.empty()) {
            EXPECT_FALSE(started);
            EXPECT_TRUE(launcher.calls.empty()) << "nothing runs outside the sandbox";
            ASSERT_EQ(ui.calls.size(), 1u);
            EXPECT_NE(ui.calls[0].text.find(c.messageHolds), std::string::npos) << ui.calls[0].text;
            // Every refusal also tells how to turn the sandbox off.
            EXPECT_NE(ui.calls[0].text.find("\"Run POV-Ray in a sandbox\" off in Tools/Options"),
                      std::string::npos);
            EXPECT_EQ(ui.calls[0].icon, MessageIcon::Exclamation);
            continue;
        }
        ASSERT_TRUE(started);
        ASSERT_EQ(launcher.calls.size(), 1u);
        EXPECT_TRUE(ui.calls.empty());
        const auto& call = launcher.calls[0];
        EXPECT_EQ(call.folder, scene.ProgramFolder + "/Scenes");
        if (program == "povray") {
            EXPECT_EQ(call.program, "/bin/sh");
            // Without the sandbox the ini path has no blank, so it is passed unquoted.
            EXPECT_EQ(call.arguments, std::vector<std::string>{ini});
            continue;
        }
        EXPECT_EQ(call.program, bin + "/bwrap");
        const std::vector<std::string> tail = {"--", "/bin/sh", ini};
        ASSERT_GE(call.arguments.size(), tail.size());
        // bwrap's own options come first; the last three arguments are "--", the POV-Ray program
        // and the ini.
        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), call.arguments.end() - 3));
        const auto has = [&](const std::string& word) {
            return std::find(call.arguments.begin(), call.arguments.end(), word) !=
                   call.arguments.end();
        };
        EXPECT_TRUE(has("--unshare-all"));
        // --die-with-parent appears exactly when the launcher waits for the process to exit.
        EXPECT_EQ(has("--die-with-parent"), c.waits);
    }
}

} // namespace
} // namespace arbolith
