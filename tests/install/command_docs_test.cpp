// The manual pages and the bash completion are written by hand; these checks hold them to what
// the programs accept today: every command and option that `--help` lists is documented and
// completed.

#include "run_program.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace arbolith::testing {
namespace {

// Checks the hand-written manual pages and bash completion against what the programs print for
// `--help`. CliCommands reads the command names from the top-level usage, and OptionsIn takes the
// `--options` from any help text. Roff spells each name the way the roff pages write it, and
// Section cuts out the part of a page where the name must appear. Completions runs the real
// completion function in bash, so its offers can be compared with the same names in both
// directions.
const std::string kPackaging = ARBOLITH_SOURCE_DIR "/packaging";

// Every "--name" in the text (a lower-case letter, then letters, digits and dashes). Scanned by
// hand: GCC 12 warns inside std::regex under the sanitizers.
std::set<std::string> OptionsIn(const std::string& text) {
    // Only an a–z letter may follow the two dashes, so "--", "--5" and "-- " are not taken as
    // options.
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto nameChar = [&](char c) { return lower(c) || (c >= '0' && c <= '9') || c == '-'; };
    std::set<std::string> options;
    // Stopping two short of the end keeps text[i + 2] in range, so a "--" at the very end of the
    // text is never read past.
    for (std::size_t i = 0; i + 2 < text.size();) {
        // On a mismatch it moves one character at a time; in "---x" the scan skips the first dash
        // and then matches "--x".
        if (text[i] != '-' || text[i + 1] != '-' || !lower(text[i + 2])) {
            ++i;
            continue;
        }
        // Dashes count as name characters, so "--dry-run" is kept whole rather than cut at its
        // inner dash.
        std::size_t end = i + 3;
        while (end < text.size() && nameChar(text[end])) ++end;
        options.insert(text.substr(i, end - i));
        i = end;
    }
    // Every help text lists --help, so it is dropped here; the test checks it on its own terms
    // when comparing completions.
    options.erase("--help");
    return options;
}

// Returns the first word of each indented line after "Commands:" in the top-level usage, in the
// order printed.
std::vector<std::string> CliCommands() {
    const ProgramResult overview = RunProgram({ARBOLITH_CLI_PATH, "--help"});
    std::vector<std::string> commands;
    // The 10 skips the length of "Commands:\n", so reading starts on the first command line.
    std::istringstream lines(overview.out.substr(overview.out.find("Commands:\n") + 10));
    std::string line;
    // The rfind at 0 is a prefix test; the list ends at the first line not indented by two spaces,
    // such as a blank line.
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        commands.push_back(name);
    }
    return commands;
}

std::string Roff(const std::string& text) {
    std::string out;
    // Each '-' becomes "\-", the form the pages use for a hyphen-minus; "--out" becomes "\-\-out".
    for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

// The text of a manual page from a heading line to the next one of the same or a higher level.
std::string Section(const std::string& page, const std::string& heading) {
    // Searching with the leading newline matches the heading only at the start of a line; an
    // absent heading gives "", in which every later find fails.
    const auto start = page.find("\n" + heading);
    if (start == std::string::npos) return "";
    // The search starts past the heading's own line and stops at the next line starting ".S", so
    // any following .SH or .SS heading ends the section.
    auto end = page.find("\n.S", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// What the completion offers for the words typed so far (the last one being completed), with
// the two helpers of the bash-completion package stood in for.
std::set<std::string> Completions(const std::vector<std::string>& words) {
    std::string script = "_init_completion() { words=(\"${COMP_WORDS[@]}\"); cword=$COMP_CWORD;"
                         " cur=${COMP_WORDS[COMP_CWORD]}; prev=${COMP_WORDS[COMP_CWORD-1]}; };"
                         "_filedir() { COMPREPLY=(\"<files $1>\"); };"
                         "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1));"
                         "_arbolith_cli; printf '%s\\n' \"${COMPREPLY[@]}\"";
    // The "bash" after the script becomes $0, so the completion file is $1 and is shifted off
    // before the typed words become COMP_WORDS.
    std::vector<std::string> argv = {"bash", "-c", script, "bash",
                                     kPackaging + "/completion/arbolith-cli"};
    argv.insert(argv.end(), words.begin(), words.end());
    const ProgramResult result = RunProgram(argv);
    std::set<std::string> offered;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        // With an empty COMPREPLY, printf still prints one empty line; skipping empty lines makes
        // that an empty set.
        if (!line.empty()) offered.insert(line);
    }
    return offered;
}

TEST(CommandDocs, CliPageAndCompletionCoverEveryCommandAndOption) {
    const std::vector<std::string> commands = CliCommands();
    // At least ten commands shows the usage was actually parsed, rather than the check passing
    // over an empty list.
    ASSERT_GE(commands.size(), 10u);
    const std::string page = ReadFileBytes(kPackaging + "/man/arbolith-cli.1");
    ASSERT_FALSE(page.empty());
    // Options described in the render-options and global sections count as documented for every
    // command.
    const std::string shared =
        Section(page, ".SH \"RENDER OPTIONS\"") + Section(page, ".SH GLOBAL");
    // Completing an empty word right after the program name must offer every command name.
    const std::set<std::string> offeredCommands = Completions({"arbolith-cli", ""});
    for (const auto& command : commands) {
        SCOPED_TRACE(command);
        EXPECT_EQ(offeredCommands.count(command), 1u) << "completion of the command name";
        // The trailing space makes a command match only its own subsection heading, not one whose
        // name merely starts with it.
        const std::string section = Section(page, ".SS \"" + Roff(command) + " ");
        EXPECT_FALSE(section.empty()) << "no manual section";
        const ProgramResult help = RunProgram({ARBOLITH_CLI_PATH, command, "--help"});
        ASSERT_EQ(help.exitCode, 0);
        std::set<std::string> options = OptionsIn(help.out);
        options.erase("--home"); // global, before the command
        // Completing "--" after the command must offer each option its help lists.
        const std::set<std::string> offered = Completions({"arbolith-cli", command, "--"});
        for (const auto& option : options) {
            EXPECT_TRUE(section.find(Roff(option)) != std::string::npos ||
                        shared.find(Roff(option)) != std::string::npos)
                << option << " is not in the manual page";
            EXPECT_EQ(offered.count(option), 1u) << option << " is not completed";
        }
        // Whatever is completed, the command accepts (or it is global).
        for (const auto& option : offered) {
            // These two may be completed without being in the command's own help: --help was
            // removed by OptionsIn, and --yes is exempt here.
            if (option != "--help" && option != "--yes") {
                EXPECT_EQ(options.count(option), 1u) << option << " is completed but not accepted";
            }
        }
    }
    // The EXIT STATUS section must list the statuses 0, 1 and 2, each on its own bold line.
    for (const char* status : {"\n.B 0\n", "\n.B 1\n", "\n.B 2\n"}) {
        EXPECT_NE(Section(page, ".SH \"EXIT STATUS\"").find(status), std::string::npos) << status;
    }
}

TEST(CommandDocs, CompletionNamesTheFilesAndFlightPathsAnArgumentTakes) {
    TempFolder temp;
    const std::string scene = temp.File("flight.sce");
    // The lines end in CRLF; the flight-path completion must still offer the bare FPName values,
    // with the space escaped.
    WriteFileBytes(scene, "# Arbolith File\r\nNewFlightPath=1\r\nFPName=Camera Flight\r\n"
                          "NewFlightPath=2\r\nFPName=Boat\r\n");
    struct Case {
        std::vector<std::string> words;
        std::set<std::string> offered;
    };
    const std::vector<Case> cases = {
        {{"arbolith-cli", "--home", "/tmp", "ren"}, {"render"}},
        {{"arbolith-cli", "render", ""}, {"<files sce>"}},
        {{"arbolith-cli", "terrain", ""}, {"<files @(ter|tif|tiff|hgt|asc|png|img|dem)>"}},
        {{"arbolith-cli", "import-model", ""},
         {"<files @(obj|gltf|glb|fbx|ply|3ds|dae|stl|blend|x|off)>"}},
        {{"arbolith-cli", "import-model", "m.obj", "--group", "ro"}, {"rocks"}},
        {{"arbolith-cli", "import-tgs", "a.sce", ""}, {"<files tgs>"}},
        {{"arbolith-cli", "--home", ""}, {"<files -d>"}},
        {{"arbolith-cli", "animate", scene, "--camera-path", ""}, {"Camera\\ Flight", "Boat"}},
        {{"arbolith-cli", "render", "--type", ""}, {"0", "1", "2", "3", "4"}},
        {{"arbolith-cli", "export-gltf", "a.sce", "--out", ""}, {"<files @(glb|gltf)>"}},
        {{"arbolith-cli", "export-gltf", "a.sce", "--instancing", ""}, {"ext", "nodes"}},
        {{"arbolith-cli", "terrain", "a.ter", "--out", ""}, {"<files ter>"}},
        {{"arbolith-cli", "run-queue", ""}, {}},
    };
    for (const Case& c : cases) {
        // The message names the word being completed and the command (or option) it follows.
        EXPECT_EQ(Completions(c.words), c.offered) << c.words.back() << " after " << c.words[1];
    }
}

TEST(CommandDocs, DesktopPageCoversEveryOption) {
    // The offscreen platform lets the Qt program print its usage without a display.
    const ProgramResult help =
        RunProgram({ARBOLITH_GUI_PATH, "--help"}, {"QT_QPA_PLATFORM=offscreen"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    const std::set<std::string> options = OptionsIn(help.out);
    EXPECT_FALSE(options.empty());
    const std::string page = ReadFileBytes(kPackaging + "/man/arbolith.1");
    // Every option of the desktop program must appear in its OPTIONS section, which ends at the
    // next ".S" heading.
    const std::string section = Section(page, ".SH OPTIONS");
    for (const auto& option : options) {
        EXPECT_NE(section.find(Roff(option)), std::string::npos) << option;
    }
}

} // namespace
} // namespace arbolith::testing
