/*
 * Produces the bash scripts that the farm gives to sbatch. TaskScriptText maps each array index to
 * an image path and a command in a case statement, runs that command and records its exit status.
 * FinishScriptText chains the join and merge commands and records its own status. Every word
 * passes through ShellQuote, and WriteScript stores the text through WriteFileAtomically and makes
 * it executable.
 */
#include "farm/task_scripts.h"

#include "core/text_file.h"

#include <cerrno>
#include <sys/stat.h>

namespace arbolith {

namespace {

// Each word is quoted on its own, so "a b" stays one argument.
std::string CommandLine(const std::vector<std::string>& words) {
    std::string line;
    for (const auto& word : words) line += (line.empty() ? "" : " ") + ShellQuote(word);
    return line;
}

// The exit file appears whole (temporary file and rename), so a reader never sees half of it.
std::string RecordExit(const std::string& exitFile) {
    // The script must have set $code before this line runs.
    return "printf '%s\\n' \"$code\" > " + ShellQuote(exitFile + ".tmp") + " && mv -f " +
           ShellQuote(exitFile + ".tmp") + " " + ShellQuote(exitFile) + "\n";
}

} // namespace

// "it's" becomes 'it'\''s': the quote is closed, an escaped quote is added and a new quote is
// opened; nothing inside single quotes is expanded.
std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string TaskScriptText(const FarmJob& job,
                           const std::vector<std::vector<std::string>>& commands,
                           const std::string& scenesFolder) {
    std::string text =
        "#!/bin/bash\n"
        "# Arbolith render task: renders the INI file of this array task with POV-Ray.\n"
        "task=\"${SLURM_ARRAY_TASK_ID:-}\"\n"
        "case \"$task\" in\n";
    // Only as many branches as the shorter list; any other task index falls to the * case and
    // exits with 2.
    for (std::size_t i = 0; i < commands.size() && i < job.Tasks.size(); ++i) {
        text += "    " + std::to_string(i) + ") image=" + ShellQuote(job.Tasks[i].Image) +
                "; set -- " + CommandLine(commands[i]) + " ;;\n";
    }
    text += "    *) echo \"Arbolith: no render task $task\" >&2; exit 2 ;;\n"
            "esac\n"
            "folder=" +
            ShellQuote(job.Folder) +
            "\n"
            "cd " +
            ShellQuote(scenesFolder) +
            " || exit 1\n"
            "# Emptied, not removed: the sandbox binds the image, which must exist.\n"
            ": > \"$image\"\n"
            "\"$@\" 2> \"$folder/task-$task.log\"\n"
            "code=$?\n"
            "# POV-Ray can end well without an image (a full disk): that is a failed render too.\n"
            "if [ \"$code\" -eq 0 ] && [ ! -s \"$image\" ]; then code=1; fi\n"
            "printf '%s\\n' \"$code\" > \"$folder/task-$task.exit.tmp\" && "
            "mv -f \"$folder/task-$task.exit.tmp\" \"$folder/task-$task.exit\"\n"
            "exit \"$code\"\n";
    return text;
}

std::string FinishScriptText(const FarmJob& job,
                             const std::vector<std::vector<std::string>>& commands,
                             const std::string& scenesFolder) {
    std::string text =
        "#!/bin/bash\n"
        "# Arbolith: joins the bands and merges the passes once every render task succeeded.\n"
        "cd " +
        ShellQuote(scenesFolder) +
        " || exit 1\n"
        "code=0\n"
        "{\n";
    for (const auto& command : commands) {
        // Each command runs only while code is still 0; a failing command stores its status and
        // the rest are skipped.
        text += "    [ \"$code\" -eq 0 ] && { " + CommandLine(command) + " || code=$?; }\n";
    }
    // The whole block's output goes into the finish log, and the exit file is written even when a
    // command failed.
    text += "} > " + ShellQuote(FinishLogFile(job)) + " 2>&1\n" + RecordExit(FinishExitFile(job)) +
            "exit \"$code\"\n";
    return text;
}

int WriteScript(const std::string& path, const std::string& text) {
    const int code = WriteFileAtomically(path, text);
    if (code != 0) return code;
    // The mode is set after the file is in place; if chmod fails, the script stays written but
    // errno is returned.
    return ::chmod(path.c_str(), 0755) == 0 ? 0 : errno;
}

} // namespace arbolith
