// What the bubblewrap sandbox adds to every POV-Ray run: the same tiny render started plainly
// and in the sandbox (the difference is the start-up cost), bubblewrap around a program that
// does nothing, and the preparation of the sandbox for a large scene script.

#include "core/scene_defaults.h"
#include "core/settings_store.h"
#include "core/working_folders.h"
#include "render/pov_launcher.h"
#include "render/sandbox_files.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace arbolith {
namespace {

const std::string kHome = "/tmp/arbolith-sandbox-bench";

// Runs the command in the folder with its output discarded; its exit status.
int Run(const PovRayCommand& command, const std::string& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> words = command.arguments;
    std::string program = command.program;
    std::vector<char*> argv = {program.data()};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program folder with a one-sphere scene rendered at 16 x 12: POV-Ray's own start-up and
// parsing dominate, as they do for the object preview and small passes.
SceneState& TinyScene() {
    static SceneState scene = [] {
        SceneState s;
        CreateWorkingFolders(kHome);
        ApplyStartupDefaults(s, kHome);
        std::ofstream(kHome + "/Scenes/Tiny.pov")
            << "#include \"" << kHome << "/Materials/tiny.inc\"\n"
            << "camera { location <0,0,-3> look_at 0 }\nlight_source { <5,5,-5> rgb 1 }\n"
            << "sphere { 0, 1 texture { Tiny } }\n";
        std::ofstream(kHome + "/Materials/tiny.inc")
            << "#declare Tiny = texture { pigment { rgb <1,0,0> } }\n";
        std::ofstream(kHome + "/Scenes/Tiny.ini")
            << "Input_File_Name=" << kHome << "/Scenes/Tiny.pov\nOutput_File_Name=" << kHome
            << "/Scenes/Tiny.tga\nWidth=16\nHeight=12\nOutput_File_Type=T\nDisplay=Off\n";
        return s;
    }();
    return scene;
}

void RenderTiny(benchmark::State& state, bool sandbox) {
    SceneState& scene = TinyScene();
    MemorySettingsStore settings;
    SetSandboxEnabled(settings, sandbox);
    if (sandbox && !CheckSandbox().Ready) {
        state.SkipWithError("bubblewrap cannot make a sandbox here");
        return;
    }
    const std::string povray = FindPovRayOnPath();
    if (povray.empty()) {
        state.SkipWithError("povray is not installed");
        return;
    }
    for (auto _ : state) {
        // The command is made for every run, as the program does: the sandbox's view (with the
        // script scan) is part of its cost.
        PovRayCommand command;
        SandboxCheck check;
        MakePovRayCommand(povray, kHome + "/Scenes/Tiny.ini", {"-D"}, true, false, scene, settings,
                          command, check);
        if (Run(command, kHome + "/Scenes") != 0) state.SkipWithError("the render failed");
    }
}

void BM_TinyRenderPlain(benchmark::State& state) { RenderTiny(state, false); }
void BM_TinyRenderSandboxed(benchmark::State& state) { RenderTiny(state, true); }

// Bubblewrap alone: the namespaces and mounts around /bin/true, against /bin/true itself.
void BM_TrueInSandbox(benchmark::State& state) {
    const SandboxCheck check = CheckSandbox();
    if (!check.Ready) {
        state.SkipWithError("bubblewrap cannot make a sandbox here");
        return;
    }
    SandboxView view;
    view.system = SystemFolders();
    view.dieWithParent = true;
    const PovRayCommand command{check.Bubblewrap, BubblewrapArguments(view, "/bin/true", {})};
    for (auto _ : state) Run(command, "/");
}

void BM_TruePlain(benchmark::State& state) {
    const PovRayCommand command{"/bin/true", {}};
    for (auto _ : state) Run(command, "/");
}

// Preparing the view of a large script: 100,000 object lines (about 9 MB) with its includes.
void BM_SandboxViewOfLargeScript(benchmark::State& state) {
    SceneState& scene = TinyScene();
    const std::string script = kHome + "/Scenes/Large.pov";
    {
        std::ofstream out(script);
        out << "#include \"" << kHome << "/Materials/tiny.inc\"\n";
        for (int i = 0; i < 100000; ++i) {
            out << "object { Oak_Hi scale <1.07,1.07,1.07> rotate <0,0," << i % 360
                << "> translate <" << i % 257 << ".25," << i / 400 << ".5,12.75> }\n";
        }
    }
    std::ofstream(kHome + "/Scenes/Large.ini") << "Input_File_Name=" << script << "\n";
    std::size_t bytes = 0;
    for (auto _ : state) {
        const SandboxView view = RenderSandboxView(
            scene, SandboxRun{"/usr/bin/povray", kHome + "/Scenes/Large.ini", true, false});
        benchmark::DoNotOptimize(view.readOnlyFiles.size());
        bytes += std::filesystem::file_size(script);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

BENCHMARK(BM_TinyRenderPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TinyRenderSandboxed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TruePlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrueInSandbox)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SandboxViewOfLargeScript)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace arbolith

BENCHMARK_MAIN();
