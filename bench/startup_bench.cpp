// Whole processes, as a user starts them: arbolith-cli's usage, arbolith-cli merging five
// 3840 x 2160 passes beside ImageMagick compositing the same files, and the desktop program's
// time until its first window is on the screen (needs a display and xdotool: xvfb-run).
//
// The programs are those of this build; ARBOLITH_BENCH_CLI and ARBOLITH_BENCH_DESKTOP name
// others (another build's) to compare with.
#include "uhd_passes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace arbolith {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Program(const char* variable, const char* built) {
    const char* other = std::getenv(variable);
    return other && *other ? other : built;
}

const std::string& Cli() {
    static const std::string cli = Program("ARBOLITH_BENCH_CLI", ARBOLITH_CLI_PROGRAM);
    return cli;
}

// Starts words[0] (found on PATH) with its output thrown away; -1 when it cannot be started.
pid_t Start(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status of the finished process, -1 when it did not start or exit normally; its
// processor time (user and system, all threads) is added to cpuSeconds.
int Run(const std::vector<std::string>& words, double* cpuSeconds = nullptr) {
    const pid_t pid = Start(words);
    if (pid < 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
    if (cpuSeconds) {
        *cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return WEXITSTATUS(status);
}

// The child's processor time per run, which a loaded machine inflates less than the wall time.
void CountChildTime(benchmark::State& state, double cpuSeconds) {
    state.counters["child_cpu_ms"] =
        benchmark::Counter(cpuSeconds * 1000 / static_cast<double>(state.iterations()));
}

// A program folder with the starter content (the first command seeds it) and the five passes
// of the demo scene's name.
const fs::path& MergeHome() {
    static const fs::path home = [] {
        const fs::path folder = fs::temp_directory_path() / "arbolith-startup-bench";
        fs::create_directories(folder / "Scenes");
        bench::WriteUhdPasses((folder / "Scenes").string());
        return folder;
    }();
    return home;
}

void BM_CliUsage(benchmark::State& state) {
    double cpu = 0;
    for (auto _ : state) {
        if (Run({Cli(), "--help"}, &cpu) != 0) state.SkipWithError("arbolith-cli --help failed");
    }
    CountChildTime(state, cpu);
}
BENCHMARK(BM_CliUsage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The command of the merge benchmark (merge_bench's BM_MergeFiveUhdPasses) as a whole process.
void BM_CliMergeFiveUhdPasses(benchmark::State& state) {
    const fs::path& home = MergeHome();
    const std::vector<std::string> merge = {Cli(),
                                            "--home",
                                            home.string(),
                                            "merge",
                                            (home / "Scenes" / "Demo.sce").string(),
                                            "--false-shadows"};
    if (Run(merge) != 0) { // seeds the folder on the first run
        state.SkipWithError("arbolith-cli merge failed");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        if (Run(merge, &cpu) != 0) state.SkipWithError("arbolith-cli merge failed");
    }
    CountChildTime(state, cpu);
}
BENCHMARK(BM_CliMergeFiveUhdPasses)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// ImageMagick's two-layer masked composite of three of the same files (merge_bench's
// BM_ImageMagickMaskedComposite, started the same way as the command line above).
void BM_ImageMagickCompositeProcess(benchmark::State& state) {
    const fs::path scenes = MergeHome() / "Scenes";
    const std::vector<std::string> composite = {"convert",
                                                (scenes / "Arbolith-R0.tga").string(),
                                                (scenes / "Arbolith-R1.tga").string(),
                                                (scenes / "Arbolith-R2.tga").string(),
                                                "-composite",
                                                (scenes / "magick-out.tga").string()};
    if (Run({"convert", "-version"}) != 0) {
        state.SkipWithError("ImageMagick convert is not installed");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        if (Run(composite, &cpu) != 0) state.SkipWithError("convert failed");
    }
    CountChildTime(state, cpu);
}
BENCHMARK(BM_ImageMagickCompositeProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// From the start of the desktop program until a window of it is mapped (xdotool asks the X
// server), then the program is killed.
void BM_DesktopFirstWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY") || Run({"xdotool", "version"}) != 0) {
        state.SkipWithError("needs a display and xdotool (run under xvfb-run)");
        return;
    }
    const std::string desktop = Program("ARBOLITH_BENCH_DESKTOP", ARBOLITH_DESKTOP_PROGRAM);
    const fs::path home = fs::temp_directory_path() / "arbolith-startup-bench-desktop";
    fs::remove_all(home);
    const auto firstWindow = [&](double& seconds) {
        const Clock::time_point start = Clock::now();
        const pid_t pid = Start({desktop, "--home", home.string()});
        if (pid < 0) return false;
        bool shown = false;
        while (!shown && Clock::now() - start < std::chrono::seconds(60)) {
            shown = Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}) == 0;
            if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return shown;
    };
    double seconds = 0;
    if (!firstWindow(seconds)) { // seeds the program folder
        state.SkipWithError("no window appeared");
        return;
    }
    for (auto _ : state) {
        if (!firstWindow(seconds)) state.SkipWithError("no window appeared");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_DesktopFirstWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace
} // namespace arbolith

BENCHMARK_MAIN();
