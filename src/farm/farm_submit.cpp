/*
 * Submits queued renders as a Slurm task array plus, when bands must be joined or passes merged, a
 * dependent finish job. SubmitMoved moves each queued INI file into a new job folder and gives it,
 * its scene script and its image the job's pass name. It splits the INI into band INI files when
 * asked, then writes the task and finish scripts, submits both jobs and saves the job record.
 * Every rename is logged in a Moves list. When any step fails, SubmitFarmJob replays that list
 * backwards to restore file contents and places, and deletes the job folder. Job folders are named
 * by a local time stamp.
 */
#include "farm/farm_submit.h"

#include "core/error_report.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "farm/render_bands.h"
#include "farm/task_scripts.h"
#include "render/pov_launcher.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace arbolith {

namespace {

// A file moved or renamed for the job, so that a failed submit can put it back as it was.
struct Move {
    // The path before the rename and after it. Undo renames to back to from.
    std::string from, to;
    std::string text; // what an INI file held before it was given the job's names, else ""
};
using Moves = std::vector<Move>;

// The path with its file name starting with the job's name instead of the scene's.
std::string WithJobName(const std::string& path, const std::string& baseName,
                        const std::string& passName) {
    // The path stays as it is when its file name already starts with the pass name or does not
    // start with the base name. Otherwise the base prefix is replaced: "Tree-1.ini" with base
    // "Tree" and pass "Tree_x" gives "Tree_x-1.ini". The pass check must come first, because a
    // pass name itself starts with the base name.
    const fs::path file(path);
    const std::string name = file.filename().string();
    if (name.rfind(passName, 0) == 0 || name.rfind(baseName, 0) != 0) return path;
    return (file.parent_path() / (passName + name.substr(baseName.size()))).string();
}

// A submission step that failed, in the user's words, with the file it concerned.
RunOutcome SubmitFailure(std::string description, int number, const std::string& file) {
    // Every submit error records "SubmitFarmJob" as the step where it arose.
    return RunOutcome::Failure(ErrorReport{std::move(description), number, "SubmitFarmJob", file});
}

// Turns an errno-style code into its strerror text followed by the file path.
RunOutcome FileFailure(int code, const std::string& file) {
    return SubmitFailure(std::string(std::strerror(code)) + ": " + file, code, file);
}

// Only a rename that succeeded is recorded, so undo never moves a file that stayed where it was.
RunOutcome MoveFile(const std::string& from, const std::string& to, Moves& moves) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        return SubmitFailure("Cannot move " + from + " to " + to + ": " + ec.message(), ec.value(),
                             from);
    }
    moves.push_back({from, to, {}});
    return {};
}

// A missing file gives empty text.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Moves the queued INI file into the job folder, gives it, its script and its image the job's
// name, and adds its task, or its band tasks.
RunOutcome AddTasks(FarmJob& job, const std::string& baseName, const std::string& queuedIni,
                    std::int32_t bands, Moves& moves) {
    // The INI keeps its file name, changed to the job's name, but lands in the job folder.
    const fs::path moved =
        fs::path(job.Folder) / fs::path(WithJobName(queuedIni, baseName, job.PassName)).filename();
    if (RunOutcome done = MoveFile(queuedIni, moved.string(), moves); !done.Done()) return done;
    // The index of the INI's own move is kept so that its original text can be attached below once
    // it is known to change.
    const std::size_t iniMove = moves.size() - 1;
    std::vector<std::string> lines;
    int code = 0;
    if (!ReadTextLines(moved.string(), lines, code)) {
        return SubmitFailure(ProgramErrorText(code) + ": " + moved.string(), code, moved.string());
    }
    // The script and the image take the job's name too.
    const std::string script = IniValue(lines, "Input_File_Name");
    const std::string jobScript = WithJobName(script, baseName, job.PassName);
    const std::string queuedImage = IniValue(lines, "Output_File_Name");
    const std::string image = WithJobName(queuedImage, baseName, job.PassName);
    if (jobScript != script) {
        if (RunOutcome done = MoveFile(script, jobScript, moves); !done.Done()) return done;
        ReplaceIniLine(lines, "Input_File_Name", "Input_File_Name=" + jobScript);
    }
    if (image != queuedImage)
        ReplaceIniLine(lines, "Output_File_Name", "Output_File_Name=" + image);
    if (jobScript != script || image != queuedImage) {
        // The original contents are stored before overwriting, so undo can write them back before
        // moving the file home.
        moves[iniMove].text = ReadWholeFile(moved.string());
        std::string text;
        // Lines are written back with CRLF endings.
        for (const auto& line : lines) text += line + "\r\n";
        if (const int failed = WriteFileAtomically(moved.string(), text); failed != 0)
            return FileFailure(failed, moved.string());
    }
    // With one band or none, the INI stays one whole-image task with no pass image and rows 0.
    if (bands <= 1) {
        job.Tasks.push_back({moved.string(), image, "", 0, 0});
        return {};
    }
    // Height comes from the INI. atoi gives 0 when the line is missing or not a number.
    const std::int32_t height = std::atoi(IniValue(lines, "Height").c_str());
    const std::string stem = moved.stem().string();
    // The image path without its extension: "Scenes/Tree_x.png" gives "Scenes/Tree_x", and band K
    // writes "Scenes/Tree_x-bandK.tga" with K counted from 1.
    const std::string imageStem =
        image.substr(0, image.size() - fs::path(image).extension().string().size());
    const auto rows = SplitRows(height, bands);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string suffix = "-band" + std::to_string(k + 1);
        const std::string bandImage = imageStem + suffix + ".tga";
        std::vector<std::string> bandLines = lines;
        // Each band edits its own copy of the lines for its rows and output. A failure means the
        // INI lacked the lines to edit.
        if (!BandIniLines(bandLines, rows[k], height, bandImage)) {
            return SubmitFailure("The INI file " + moved.string() + " has no row or output lines",
                                 kErrorBadFormat, moved.string());
        }
        std::string text;
        for (const auto& line : bandLines) text += line + "\r\n";
        const std::string bandIni = JoinPath(job.Folder, stem + suffix + ".ini");
        if (const int failed = WriteFileAtomically(bandIni, text); failed != 0)
            return FileFailure(failed, bandIni);
        // The band task records the whole image as its pass image, which JoinFarmBands and
        // JudgeFarmJob group by later.
        job.Tasks.push_back({bandIni, bandImage, image, rows[k].FirstRow, rows[k].LastRow});
    }
    return {};
}

// Builds the finish job's commands as argument lists for the program's CLI. A band join comes
// first when any task is a band, then the merges follow. Without bands or a merge the list is
// empty, and no finish job is submitted then.
std::vector<std::vector<std::string>> FinishCommands(const FarmJob& job,
                                                     const FarmRequest& request) {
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
        command.insert(command.end(), {"merge", job.Scene, "--passes", job.PassName});
        if (!frames.empty()) command.insert(command.end(), {"--frames", frames});
        command.insert(command.end(), mergeOptions.begin(), mergeOptions.end());
        commands.push_back(command);
    };
    if (job.Frames.empty()) merge("");
    // One merge per run of consecutive frames: a merge of A-B needs every frame between.
    for (std::size_t i = 0; i < job.Frames.size();) {
        // j extends over the run of consecutive frames: frames 1,2,3,7,8 give merges "1-3" and
        // "7-8", and a lone frame 5 gives "5-5".
        std::size_t j = i;
        while (j + 1 < job.Frames.size() && job.Frames[j + 1] == job.Frames[j] + 1) ++j;
        merge(std::to_string(job.Frames[i]) + "-" + std::to_string(job.Frames[j]));
        i = j + 1;
    }
    return commands;
}

FarmSubmission SubmitMoved(const SceneState& scene, const FarmRequest& request,
                           const SettingsStore& settings, CommandRunner& runner, Moves& moves);

// The submission refused for the reason a step gave.
FarmSubmission& Refused(FarmSubmission& submission, const RunOutcome& step) {
    submission.Status = RunStatus::Failed;
    submission.Error = step.Error;
    return submission;
}

} // namespace

// Creates Queue/farm if needed, then tries names from the local time stamp: "<stamp>", then
// "<stamp>_2" up to "<stamp>_999". create_directory returns false without an error when the name
// exists, so the loop goes on. A real error ends it.
NewJobFolder NewFarmJobFolder(const std::string& programFolder) {
    const fs::path farm = fs::path(programFolder) / "Queue" / "farm";
    std::error_code ec;
    fs::create_directories(farm, ec);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1; n < 1000; ++n) {
        // "_2", not "-2": no job's name is then another's followed by "-".
        const fs::path folder =
            farm / (std::string(stamp) + (n > 1 ? "_" + std::to_string(n) : ""));
        if (fs::create_directory(folder, ec)) {
            NewJobFolder made;
            made.Folder = folder.string();
            return made;
        }
        if (ec) break;
    }
    NewJobFolder failed;
    failed.Status = RunStatus::Failed;
    // With no error code, every name was taken, and this is reported as EEXIST.
    failed.Error = ErrorReport{"Cannot create a job folder in " + farm.string() +
                                   (ec ? ": " + ec.message() : ""),
                               ec ? ec.value() : EEXIST, "NewFarmJobFolder", farm.string()};
    return failed;
}

// The base name, "_" and the job folder's name. Because folder names are unique, each job's
// scripts and images get names no other job shares.
std::string FarmPassName(const std::string& baseName, const std::string& jobFolder) {
    return baseName + "_" + fs::path(jobFolder).filename().string();
}

// The path is resolved first where it exists, so "/tmp/../tmp/x" counts as under /tmp while
// "/tmpx" does not.
bool ProgramFolderIsNodeLocal(const std::string& programFolder) {
    const std::string folder = fs::weakly_canonical(programFolder).string();
    return folder == "/tmp" || folder.rfind("/tmp/", 0) == 0;
}

// Undo runs in reverse order. Each rewritten INI gets its original text back before it is renamed
// home. Rename errors are ignored so that every remaining move is still tried.
FarmSubmission SubmitFarmJob(const SceneState& scene, const FarmRequest& request,
                             const SettingsStore& settings, CommandRunner& runner) {
    Moves moves;
    FarmSubmission result = SubmitMoved(scene, request, settings, runner, moves);
    if (!result.Done()) {
        // What was not submitted goes back where it was, under its own name, and the job
        // folder goes.
        std::error_code ec;
        for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
            if (!it->text.empty()) WriteFileAtomically(it->to, it->text);
            fs::rename(it->to, it->from, ec);
        }
        // Even a refusal that came before the job was set up removes a caller-given job folder.
        const std::string folder =
            result.Job.Folder.empty() ? request.JobFolder : result.Job.Folder;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
    return result;
}

namespace {

FarmSubmission SubmitMoved(const SceneState& scene, const FarmRequest& request,
                           const SettingsStore& settings, CommandRunner& runner, Moves& moves) {
    FarmSubmission result;
    if (request.QueuedInis.empty()) {
        return Refused(result, SubmitFailure("Nothing was queued to submit.", kErrorBadValue, ""));
    }
    const std::string povray = PovRayPath(settings);
    if (povray.empty()) {
        return Refused(
            result,
            SubmitFailure("POV-Ray was not found: install povray or set its path in the options.",
                          ENOENT, ""));
    }
    // A program folder under /tmp is refused only when the partition has more than one node.
    if (ProgramFolderIsNodeLocal(scene.ProgramFolder)) {
        const ClusterNodes nodes = ClusterNodeCount(runner, request.Slurm.Partition);
        if (!nodes.Done()) return Refused(result, nodes);
        if (nodes.Count > 1) {
            return Refused(result,
                           SubmitFailure("The program folder " + scene.ProgramFolder +
                                             " is under /tmp, which every node of the cluster has "
                                             "its own of. Use a program folder on a file system "
                                             "every node mounts (--home DIR).",
                                         kErrorUnsafePath, scene.ProgramFolder));
        }
    }
    FarmJob& job = result.Job;
    job.ProgramFolder = scene.ProgramFolder;
    job.Scene = request.SceneFile;
    job.Merge = request.Merge;
    job.Frames = request.Frames;
    job.Folder = request.JobFolder;
    if (job.Folder.empty()) {
        const NewJobFolder made = NewFarmJobFolder(scene.ProgramFolder);
        if (!made.Done()) return Refused(result, made);
        job.Folder = made.Folder;
    }
    // Without a base name, the scene's POV file name is the prefix that gets replaced.
    const std::string baseName = request.BaseName.empty() ? scene.POVFile : request.BaseName;
    job.PassName = FarmPassName(baseName, job.Folder);
    // Animations render each frame whole; bands apply only to stills.
    const std::int32_t bands = request.Frames.empty() ? request.Bands : 1;
    for (const auto& ini : request.QueuedInis) {
        if (const RunOutcome added = AddTasks(job, baseName, ini, bands, moves); !added.Done())
            return Refused(result, added);
    }

    // Each task runs POV-Ray the way this machine would, sandbox included.
    std::vector<std::vector<std::string>> commands;
    for (const auto& task : job.Tasks) {
        PovRayCommand command;
        SandboxCheck check;
        // A task whose command the sandbox check refuses stops the whole submission.
        if (!MakePovRayCommand(povray, task.Ini, {"-D"}, true, false, scene, settings, command,
                               check)) {
            return Refused(result,
                           SubmitFailure(SandboxRefusal(check, "in the options"), ENOEXEC, ""));
        }
        std::vector<std::string> words = {command.program};
        words.insert(words.end(), command.arguments.begin(), command.arguments.end());
        commands.push_back(words);
    }
    const std::string scenes = JoinPath(scene.ProgramFolder, "Scenes");
    const std::string taskScript = JoinPath(job.Folder, "render-task.sh");
    if (const int code = WriteScript(taskScript, TaskScriptText(job, commands, scenes));
        code != 0) {
        return Refused(result, FileFailure(code, taskScript));
    }
    const auto finish = FinishCommands(job, request);
    const std::string finishScript = JoinPath(job.Folder, "finish.sh");
    if (!finish.empty()) {
        if (const int code = WriteScript(finishScript, FinishScriptText(job, finish, scenes));
            code != 0) {
            return Refused(result, FileFailure(code, finishScript));
        }
    }

    // The array is submitted first because the finish job takes its id.
    const SubmittedJob array =
        SubmitJob(runner, ArraySubmitArguments(job.Tasks.size(), job.Folder, scenes, request.Slurm,
                                               taskScript));
    if (!array.Done()) return Refused(result, array);
    job.ArrayJob = array.JobId;
    if (!finish.empty()) {
        const SubmittedJob finishing =
            SubmitJob(runner, FinishSubmitArguments(job.ArrayJob, job.Folder, scenes, request.Slurm,
                                                    finishScript));
        if (!finishing.Done()) {
            (void)CancelJobs(runner, {job.ArrayJob}); // renders nobody would join or merge
            return Refused(result, finishing);
        }
        job.FinishJob = finishing.JobId;
    }
    // The record is written only after both submits have succeeded, so it holds their ids.
    if (const RunOutcome written = WriteFarmJob(job); !written.Done())
        return Refused(result, written);
    return result;
}

} // namespace

} // namespace arbolith
