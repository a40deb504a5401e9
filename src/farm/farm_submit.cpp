#include "farm/farm_submit.h"

#include "core/error_report.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "farm/render_bands.h"
#include "farm/task_scripts.h"
#include "render/pov_launcher.h"

#include <cstring>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace arbolith {

namespace {

std::string NewJobFolder(const std::string& programFolder, std::string& error) {
    const fs::path farm = fs::path(programFolder) / "Queue" / "farm";
    std::error_code ec;
    fs::create_directories(farm, ec);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1; n < 1000; ++n) {
        const fs::path folder = farm / (std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : ""));
        if (fs::create_directory(folder, ec)) return folder.string();
        if (ec) break;
    }
    error = "Cannot create a job folder in " + farm.string() + (ec ? ": " + ec.message() : "");
    return "";
}

// Moves the queued INI file into the job folder and adds its task, or its band tasks.
bool AddTasks(FarmJob& job, const std::string& queuedIni, std::int32_t bands, std::string& error) {
    const fs::path moved = fs::path(job.Folder) / fs::path(queuedIni).filename();
    std::error_code ec;
    fs::rename(queuedIni, moved, ec);
    if (ec) {
        error = "Cannot move " + queuedIni + " into the job folder: " + ec.message();
        return false;
    }
    std::vector<std::string> lines;
    int code = 0;
    if (!ReadTextLines(moved.string(), lines, code)) {
        error = ProgramErrorText(code) + ": " + moved.string();
        return false;
    }
    const std::string image = IniValue(lines, "Output_File_Name");
    if (bands <= 1) {
        job.Tasks.push_back({moved.string(), image, "", 0, 0});
        return true;
    }
    const std::int32_t height = std::atoi(IniValue(lines, "Height").c_str());
    const std::string stem = moved.stem().string();
    const std::string imageStem = image.substr(0, image.size() - fs::path(image).extension().string().size());
    const auto rows = SplitRows(height, bands);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string suffix = "-band" + std::to_string(k + 1);
        const std::string bandImage = imageStem + suffix + ".tga";
        std::vector<std::string> bandLines = lines;
        if (!BandIniLines(bandLines, rows[k], height, bandImage)) {
            error = "The INI file " + moved.string() + " has no row or output lines";
            return false;
        }
        std::string text;
        for (const auto& line : bandLines) text += line + "\r\n";
        const std::string bandIni = JoinPath(job.Folder, stem + suffix + ".ini");
        if (const int failed = WriteFileAtomically(bandIni, text); failed != 0) {
            error = std::string(std::strerror(failed)) + ": " + bandIni;
            return false;
        }
        job.Tasks.push_back({bandIni, bandImage, image, rows[k].FirstRow, rows[k].LastRow});
    }
    return true;
}

std::vector<std::vector<std::string>> FinishCommands(const FarmJob& job, const FarmRequest& request) {
    std::vector<std::vector<std::string>> commands;
    const std::vector<std::string> cli = {request.CliProgram, "--home", job.ProgramFolder};
    if (job.HasBands()) {
        auto join = cli;
        join.insert(join.end(), {"farm", "join", job.Folder});
        commands.push_back(join);
    }
    if (!job.Merge) return commands;
    std::vector<std::string> mergeOptions;
    if (request.FalseShadows) mergeOptions.push_back("--false-shadows");
    if (request.BitmapBackground) mergeOptions.push_back("--bmp");
    auto merge = [&](const std::string& frames) {
        auto command = cli;
        command.insert(command.end(), {"merge", job.Scene});
        if (!frames.empty()) command.insert(command.end(), {"--frames", frames});
        command.insert(command.end(), mergeOptions.begin(), mergeOptions.end());
        commands.push_back(command);
    };
    if (job.Frames.empty()) merge("");
    // One merge per run of consecutive frames: a merge of A-B needs every frame between.
    for (std::size_t i = 0; i < job.Frames.size();) {
        std::size_t j = i;
        while (j + 1 < job.Frames.size() && job.Frames[j + 1] == job.Frames[j] + 1) ++j;
        merge(std::to_string(job.Frames[i]) + "-" + std::to_string(job.Frames[j]));
        i = j + 1;
    }
    return commands;
}

FarmSubmission SubmitMoved(const SceneState& scene, const FarmRequest& request,
                           const SettingsStore& settings, CommandRunner& runner);

} // namespace

bool ProgramFolderIsNodeLocal(const std::string& programFolder) {
    const std::string folder = fs::weakly_canonical(programFolder).string();
    return folder == "/tmp" || folder.rfind("/tmp/", 0) == 0;
}

FarmSubmission SubmitFarmJob(const SceneState& scene, const FarmRequest& request,
                             const SettingsStore& settings, CommandRunner& runner) {
    FarmSubmission result = SubmitMoved(scene, request, settings, runner);
    if (!result.Submitted && !result.Job.Folder.empty()) {
        // What was not submitted goes back to the local queue, and its job folder goes.
        std::error_code ec;
        for (const auto& ini : request.QueuedInis) {
            const fs::path moved = fs::path(result.Job.Folder) / fs::path(ini).filename();
            if (fs::exists(moved, ec)) fs::rename(moved, ini, ec);
        }
        fs::remove_all(result.Job.Folder, ec);
    }
    return result;
}

namespace {

FarmSubmission SubmitMoved(const SceneState& scene, const FarmRequest& request,
                           const SettingsStore& settings, CommandRunner& runner) {
    FarmSubmission result;
    if (request.QueuedInis.empty()) {
        result.Error = "Nothing was queued to submit.";
        return result;
    }
    const std::string povray = PovRayPath(settings);
    if (povray.empty()) {
        result.Error = "POV-Ray was not found: install povray or set its path in the options.";
        return result;
    }
    if (ProgramFolderIsNodeLocal(scene.ProgramFolder)) {
        const int nodes = ClusterNodeCount(runner, request.Slurm.Partition, result.Error);
        if (nodes < 0) return result;
        if (nodes > 1) {
            result.Error = "The program folder " + scene.ProgramFolder +
                           " is under /tmp, which every node of the cluster has its own of. Use a "
                           "program folder on a file system every node mounts (--home DIR).";
            return result;
        }
    }
    FarmJob& job = result.Job;
    job.ProgramFolder = scene.ProgramFolder;
    job.Scene = request.SceneFile;
    job.Merge = request.Merge;
    job.Frames = request.Frames;
    job.Folder = NewJobFolder(scene.ProgramFolder, result.Error);
    if (job.Folder.empty()) return result;
    const std::int32_t bands = request.Frames.empty() ? request.Bands : 1;
    for (const auto& ini : request.QueuedInis) {
        if (!AddTasks(job, ini, bands, result.Error)) return result;
    }

    // Each task runs POV-Ray the way this machine would, sandbox included.
    std::vector<std::vector<std::string>> commands;
    for (const auto& task : job.Tasks) {
        PovRayCommand command;
        SandboxCheck check;
        if (!MakePovRayCommand(povray, task.Ini, {"-D"}, true, false, scene, settings, command, check)) {
            result.Error = SandboxRefusal(check, "in the options");
            return result;
        }
        std::vector<std::string> words = {command.program};
        words.insert(words.end(), command.arguments.begin(), command.arguments.end());
        commands.push_back(words);
    }
    const std::string scenes = JoinPath(scene.ProgramFolder, "Scenes");
    const std::string taskScript = JoinPath(job.Folder, "render-task.sh");
    if (const int code = WriteScript(taskScript, TaskScriptText(job, commands, scenes)); code != 0) {
        result.Error = std::string(std::strerror(code)) + ": " + taskScript;
        return result;
    }
    const auto finish = FinishCommands(job, request);
    const std::string finishScript = JoinPath(job.Folder, "finish.sh");
    if (!finish.empty()) {
        if (const int code = WriteScript(finishScript, FinishScriptText(job, finish, scenes)); code != 0) {
            result.Error = std::string(std::strerror(code)) + ": " + finishScript;
            return result;
        }
    }

    job.ArrayJob = SubmitJob(
        runner, ArraySubmitArguments(job.Tasks.size(), job.Folder, scenes, request.Slurm, taskScript),
        result.Error);
    if (job.ArrayJob.empty()) return result;
    if (!finish.empty()) {
        job.FinishJob = SubmitJob(
            runner, FinishSubmitArguments(job.ArrayJob, job.Folder, scenes, request.Slurm, finishScript),
            result.Error);
        if (job.FinishJob.empty()) {
            std::string ignored;
            CancelJobs(runner, {job.ArrayJob}, ignored); // renders nobody would join or merge
            return result;
        }
    }
    if (!WriteFarmJob(job, result.Error)) return result;
    result.Submitted = true;
    return result;
}

} // namespace

} // namespace arbolith
