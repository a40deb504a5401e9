// arbolith-cli: the headless front end for batch work, render farms and scripted checks.

#include "cli/commands.h"
#include "cli/render_arguments.h"
#include "core/working_folders.h"
#include "platform/qt_settings_store.h"

#include <QCoreApplication>
#include <iostream>
#include <unistd.h>

using namespace arbolith;
using namespace arbolith::cli;

namespace {

// Lists every command from the table, in table order, with its one-line summary.
void PrintOverview(std::ostream& out) {
    out << "Usage: arbolith-cli [--home DIR] [--yes] [--allow-flat] COMMAND [ARGUMENTS]\n\n"
           "  --home DIR   program folder (else $ARBOLITH_HOME, else ~/.local/share/Arbolith)\n"
           "  --yes        answer Yes to every question (otherwise the answer that changes "
           "nothing)\n"
           "  --allow-flat load a scene whose terrain file is missing with a flat terrain\n"
           "               (otherwise that is an error)\n\n"
           "Commands:\n";
    for (const auto& command : Commands()) {
        // Pads names to 12 columns, always with at least one space. For example, "render" gets 6
        // spaces, while "export-gltf" and "import-model" each get 1.
        out << "  " << command.name
            << std::string(12 - std::min<std::size_t>(command.name.size(), 11), ' ')
            << command.summary << "\n";
    }
    out << "\n'arbolith-cli COMMAND --help' describes a command.\n";
}

// The usage line repeats the global options, then the command's own usage words, its summary, and
// the help text when there is any.
void PrintCommandHelp(const Command& command, std::ostream& out) {
    out << "Usage: arbolith-cli [--home DIR] [--yes] [--allow-flat] " << command.name << " "
        << command.usage << "\n\n"
        << command.summary << "\n";
    if (!command.help.empty()) out << "\n" << command.help;
}

// Returns a pointer into the static table, or nullptr for an unknown name.
const Command* FindCommand(const std::string& name) {
    for (const auto& command : Commands()) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

} // namespace

// Global options are read up to the command name, and the remaining words belong to the command.
// Exit codes: 0 for success, 1 for failure, 2 for a usage error.
int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);

    std::string home;
    bool yes = false;
    bool allowFlat = false;
    std::size_t i = 0;
    // The first word that is not a global option ends this loop and is taken as the command name.
    // A trailing "--home" with no value therefore becomes an unknown command.
    for (; i < words.size(); ++i) {
        if (words[i] == "--home" && i + 1 < words.size()) {
            home = words[++i];
        } else if (words[i].rfind("--home=", 0) == 0) {
            // 7 is the length of "--home=".
            home = words[i].substr(7);
        } else if (words[i] == "--yes") {
            yes = true;
        } else if (words[i] == "--allow-flat") {
            allowFlat = true;
        } else if (words[i] == "--help" || words[i] == "-h") {
            PrintOverview(std::cout);
            return kExitSuccess;
        } else {
            break;
        }
    }
    // Without a command, the overview goes to stderr and the exit code is the usage code, unlike
    // --help, which goes to stdout with success.
    if (i >= words.size()) {
        PrintOverview(std::cerr);
        return kExitUsage;
    }
    const Command* command = FindCommand(words[i]);
    if (!command) {
        std::cerr << "arbolith-cli: unknown command " << words[i] << "\n";
        PrintOverview(std::cerr);
        return kExitUsage;
    }
    std::vector<std::string> rest(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
    // A --help anywhere after the command name wins before any parsing, so it works even next to
    // an option that is wrong.
    for (const auto& word : rest) {
        if (word == "--help" || word == "-h") {
            PrintCommandHelp(*command, std::cout);
            return kExitSuccess;
        }
    }
    // Qt is used for pictures, settings and processes only; no display is needed. Made after
    // the usage, which needs none of it.
    QCoreApplication app(argc, argv);
    // Lets --yes and --allow-flat also follow the command name without being refused as unknown.
    auto flags = command->flags;
    flags.insert("--yes");
    flags.insert("--allow-flat");
    try {
        Arguments args(rest, flags, command->options);
        args.ExpectPositional(command->positionalCount, command->positionalWhat);
        // --yes counts whether it comes before or after the command name.
        yes = yes || args.Has("--yes");
        // Progress is drawn only when stderr is a terminal, so logs from redirected output hold no
        // \r lines.
        ConsoleUi ui(std::cerr, yes, ::isatty(STDERR_FILENO) != 0);
        // Settings live beside the program folder's files so that batch runs never change the
        // desktop program's own settings.
        const std::string folder = ResolveProgramFolder(home);
        QtSettingsStore store(QString::fromStdString(folder) + "/arbolith-cli.conf");
        LimitedSettings settings(store, args);
        CliSession session{SceneState{}, ui, settings, std::cout, std::cerr, args, std::nullopt};
        session.allowFlat = allowFlat;
        // A session that cannot start exits with failure before the command runs.
        if (!session.Start(home)) return kExitFailure;
        const int code = command->run(session);
        // A command that reports success but showed a critical message or an error report still
        // exits with failure.
        return code == kExitSuccess && ui.ErrorCount() > 0 ? kExitFailure : code;
    } catch (const UsageError& error) {
        std::cerr << "arbolith-cli " << command->name << ": " << error.what() << "\n";
        PrintCommandHelp(*command, std::cerr);
        return kExitUsage;
    }
}
