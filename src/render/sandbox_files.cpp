/*
 * Works out what one sandboxed POV-Ray run may see. RenderSandboxView reads the run's INI, takes
 * the script and output image from it, scans the script for the files it reads by name, and passes
 * those names to ExactFileBinds, which keeps only existing scene files outside the view's folders.
 * INI lookups go through IniValue and IsIniKey, and the script scan goes through
 * CollectQuotedLines and NameCollector. The remaining functions handle the image around a run:
 * CreateSandboxOutputs makes missing writable files before binding, SetPreviousImageAside and
 * SettlePreviousImage keep the last finished image, and RemoveRenderLeftovers clears what a failed
 * run left.
 */
#include "render/sandbox_files.h"

#include "core/paths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_set>

namespace arbolith {

namespace fs = std::filesystem;

namespace {

// The words before a quoted name that make POV-Ray read that file.
bool ReadsFile(std::string_view word) {
    static constexpr std::array<std::string_view, 15> kWords = {
        "#include", "tga", "png", "gif", "jpeg", "ppm", "pgm", "tiff",
        "exr",      "hdr", "iff", "sys", "bmp",  "ttf", "df3"};
    return std::find(kWords.begin(), kWords.end(), word) != kWords.end();
}

// Extensions of the files a scene legitimately reads: scripts, includes, images, fonts and
// density files. Whatever else a script names (a key, a shell start-up file) is not bound.
bool HasSceneFileExtension(const fs::path& path) {
    static constexpr std::array<std::string_view, 21> kExtensions = {
        ".pov", ".inc",  ".mcr", ".tga", ".png", ".gif", ".jpg", ".jpeg", ".ppm", ".pgm", ".pbm",
        ".tif", ".tiff", ".exr", ".hdr", ".iff", ".sys", ".bmp", ".ttf",  ".ttc", ".df3"};
    // The comparison uses the lower-cased last extension, so "Bark.PNG" matches while
    // "tree.inc.bak" (extension ".bak") does not.
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

// Collects the quoted names of the lines it is given, in first-seen order. seen_ drops a name that
// comes again on a later line, or in a later piece of the same file.
class NameCollector {
  public:
    void Line(std::string_view line) {
        bool quoted = false;
        std::size_t open = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Each quote flips the state. open is set at every quote, but only an opening quote's
            // position is used, when the next quote closes the string; a quote left open on the
            // line yields no name.
            if (line[i] == '"') {
                if (quoted) Name(line.substr(0, open), line.substr(open + 1, i - open - 1));
                quoted = !quoted;
                open = i;
            } else if (!quoted && line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/') {
                return;
            }
        }
    }
    std::vector<std::string> names;

  private:
    // The word just before the opening quote decides, once trailing blanks are dropped. For
    // #include "trees.inc", before is "#include " and the word is "#include"; for png "bark.png"
    // the word is "png". An empty name is never kept.
    void Name(std::string_view before, std::string_view name) {
        std::size_t end = before.size();
        while (end > 0 && (before[end - 1] == ' ' || before[end - 1] == '\t')) --end;
        std::size_t start = end;
        // '#' counts as a word character so that "#include" is read as one word.
        while (start > 0 && (std::isalnum(static_cast<unsigned char>(before[start - 1])) ||
                             before[start - 1] == '_' || before[start - 1] == '#')) {
            --start;
        }
        if (name.empty() || !ReadsFile(before.substr(start, end - start))) return;
        if (seen_.insert(std::string(name)).second) names.emplace_back(name);
    }
    std::unordered_set<std::string> seen_;
};

// Feeds every line of text that holds a quote to the collector; lines without one (nearly all
// of a large script) are passed over at the speed of memchr.
void CollectQuotedLines(std::string_view text, NameCollector& collector) {
    std::size_t at = 0;
    while (at < text.size()) {
        const void* quote = std::memchr(text.data() + at, '"', text.size() - at);
        if (!quote) return;
        const auto position =
            static_cast<std::size_t>(static_cast<const char*>(quote) - text.data());
        // The whole line around the first quote is handed over, and scanning resumes at its end.
        // Every later quote on that line is therefore handled by NameCollector::Line and not found
        // again here.
        const std::size_t lineStart = text.rfind('\n', position);
        const std::size_t start = lineStart == std::string_view::npos ? 0 : lineStart + 1;
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        collector.Line(text.substr(start, end - start));
        at = end;
    }
}

// lexically_normal folds "." and ".." without touching the disk. Trailing slashes are cut so that
// "/a/b/" and "/a/b" compare equal, while a lone "/" is kept.
std::string Normal(const fs::path& path) {
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Tests by whole path components: "/a/bc" is not within "/a/b", because the next character must be
// '/'. Both arguments are expected in Normal form; "/" contains every path.
bool IsWithin(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/');
}

bool IsWithinAny(const std::string& path, const std::vector<std::string>& folders) {
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& folder) { return IsWithin(path, folder); });
}

void AddUnique(std::vector<std::string>& list, const std::string& item) {
    if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

// Stops after the first chunk that takes the text past 1 << 20 bytes, so at most about 1 MiB plus
// one chunk is read. An unreadable file gives "" and so no INI values.
std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > (1u << 20)) break; // an INI file is small; anything bigger is not one
    }
    return text;
}

} // namespace

std::vector<std::string> ScriptFileNames(std::string_view script) {
    NameCollector collector;
    CollectQuotedLines(script, collector);
    return std::move(collector.names);
}

std::vector<std::string> ScriptFileNamesOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    NameCollector collector;
    std::string buffer;
    // Between pieces, buffer keeps only the unfinished tail, so memory stays near one piece plus
    // the longest line. A text with no line break grows the buffer until the end.
    std::vector<char> chunk(1u << 20);
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        buffer.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        // Whole lines are scanned now; the unfinished last line waits for the next piece.
        const std::size_t lastBreak = buffer.rfind('\n');
        if (lastBreak == std::string::npos) continue;
        CollectQuotedLines(std::string_view(buffer).substr(0, lastBreak + 1), collector);
        buffer.erase(0, lastBreak + 1);
    }
    // The last line of a file without a final newline is scanned here.
    CollectQuotedLines(buffer, collector);
    return std::move(collector.names);
}

std::string IniInputFile(std::string_view iniText) { return IniValue(iniText, "input_file_name"); }

namespace {

// True when key, with every blank left out and lower-cased, is lowerCaseKey; no copy is made
// because the queue runners ask this of every line.
bool IsIniKey(std::string_view key, std::string_view lowerCaseKey) {
    // Example: key " Input_File_Name " against "input_file_name" skips both blanks, lower-cases
    // each byte and matches all 15 characters. Only key's bytes are lower-cased, so lowerCaseKey
    // must already be lower case.
    std::size_t matched = 0;
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isspace(byte)) continue;
        if (matched == lowerCaseKey.size() ||
            std::tolower(byte) != static_cast<unsigned char>(lowerCaseKey[matched])) {
            return false;
        }
        ++matched;
    }
    return matched == lowerCaseKey.size();
}

} // namespace

std::string IniValue(std::string_view iniText, std::string_view kKey) {
    std::size_t start = 0;
    while (start < iniText.size()) {
        std::size_t end = iniText.find('\n', start);
        if (end == std::string_view::npos) end = iniText.size();
        std::string_view line = iniText.substr(start, end - start);
        start = end + 1;
        // A line with no "=", or with a ";" before the "=", is passed over. The first line whose
        // key matches wins, and later ones are ignored.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || line.substr(0, equals).find(';') != line.npos)
            continue;
        if (!IsIniKey(line.substr(0, equals), kKey)) continue;
        // Examples: Output_File_Name = "a;b.tga" ; x gives a;b.tga, and Input_File_Name=scene.pov
        // ; main gives scene.pov.
        std::string_view value = line.substr(equals + 1);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) {
            value.remove_prefix(1);
        }
        // A quoted value runs to its closing quote (";" and "#" inside it are part of the
        // name); an unquoted one ends at a ";" comment.
        if (!value.empty() && value.front() == '"') {
            const std::size_t close = value.find('"', 1);
            // A quote with no closing partner takes the rest of the line.
            return std::string(value.substr(1, close == value.npos ? value.npos : close - 1));
        }
        if (const std::size_t comment = value.find(';'); comment != std::string_view::npos) {
            value = value.substr(0, comment);
        }
        // Trailing blanks are cut from unquoted values, including the '\r' of a CRLF line.
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) {
            value.remove_suffix(1);
        }
        return std::string(value);
    }
    return {};
}

std::vector<std::string> ExactFileBinds(const std::vector<std::string>& names,
                                        const std::string& workingFolder,
                                        const std::vector<std::string>& viewFolders) {
    // folders holds the view folders as written, and realFolders their canonical forms. A folder
    // that cannot be resolved has no real form, so it never counts as containing a real path.
    std::vector<std::string> folders, realFolders;
    for (const std::string& folder : viewFolders) {
        folders.push_back(Normal(folder));
        std::error_code ec;
        const fs::path real = fs::canonical(folder, ec);
        if (!ec) realFolders.push_back(Normal(real));
    }
    std::vector<std::string> binds;
    for (const std::string& name : names) {
        const fs::path named =
            fs::path(name).is_absolute() ? fs::path(name) : fs::path(workingFolder) / name;
        const std::string path = Normal(named);
        std::error_code ec;
        // Both the named path and its resolved target must have a scene extension, so a ".inc"
        // link that points to a file of another kind is dropped.
        if (!fs::is_regular_file(path, ec) || !HasSceneFileExtension(path)) continue;
        const fs::path real = fs::canonical(path, ec);
        if (ec || !HasSceneFileExtension(real)) continue;
        // A path outside every folder is bound as the script names it. One inside a folder that
        // resolves outside all of them has its real path bound, so the link's target exists. One
        // inside that also resolves inside is already visible and is not bound.
        if (!IsWithinAny(path, folders)) {
            AddUnique(binds, path);
        } else if (!IsWithinAny(Normal(real), realFolders)) {
            AddUnique(binds, Normal(real));
        }
    }
    return binds;
}

SandboxView RenderSandboxView(const SceneState& scene, const SandboxRun& run) {
    SandboxView view;
    view.system = SystemFolders();
    const std::string& home = scene.ProgramFolder;
    const std::string scenes = Normal(JoinPath(home, "Scenes"));
    for (const std::string& folder :
         {scene.ObjectsFolder, scene.MaterialsFolder, JoinPath(home, "Objects"),
          JoinPath(home, "Materials"), JoinPath(home, "Textures"), JoinPath(home, "Terrains"),
          JoinPath(home, "Queue")}) {
        // Scenes itself is kept out of the read-only folders, because it becomes the private
        // working folder.
        if (!folder.empty() && Normal(folder) != scenes)
            AddUnique(view.readOnlyFolders, Normal(folder));
    }
    view.privateFolder = scenes;
    view.workingFolder = scenes;
    // The run dies with the parent only when the program waits for it.
    view.dieWithParent = run.waits;
    // POV-Ray's text streams, which the INI turns on with their default names beside the image:
    // a script printing in a loop would otherwise fill the disk.
    for (const char* name :
         {"alltext.out", "debug.out", "fatal.out", "render.out", "stats.out", "warning.out"}) {
        view.discardedFiles.push_back(JoinPath(scenes, name));
    }

    // Files of the Scenes folder are not in view: each one the render needs is bound by name.
    std::vector<std::string> folders = view.readOnlyFolders;
    // folders (read-only plus system) is what ExactFileBinds treats as already visible; Scenes is
    // not part of it.
    for (const SystemEntry& entry : view.system) folders.push_back(entry.path);
    std::error_code ec;
    for (const std::string& file : {run.povray, run.iniPath}) {
        // The executable and the INI are bound only when they lie outside those folders and exist
        // as regular files.
        if (!file.empty() && !IsWithinAny(Normal(file), folders) && fs::is_regular_file(file, ec)) {
            AddUnique(view.readOnlyFiles, Normal(file));
        }
    }
    const std::string iniText = ReadSmallFile(run.iniPath);
    // The image is the one file the render may write; only in the Scenes folder and only as an
    // image, so that no INI can name a scene or library file as its output.
    const std::string output = IniValue(iniText, "output_file_name");
    if (!output.empty()) {
        // A relative output name is taken from the Scenes folder, so "x.tga" becomes the Scenes
        // folder joined with "x.tga".
        const std::string path =
            Normal(fs::path(output).is_absolute() ? fs::path(output) : fs::path(scenes) / output);
        std::string extension = fs::path(path).extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A symlink at the image path is never made writable.
        if (IsWithin(path, scenes) && path != scenes && extension == ".tga" &&
            !fs::is_symlink(path, ec)) {
            view.writableFiles.push_back(path);
        }
    }
    std::vector<std::string> needed;
    // Relative script names, and the names inside the script, are resolved against Scenes, which
    // is the working folder.
    const std::string script = IniInputFile(iniText);
    if (!script.empty()) {
        needed.push_back(script);
        for (std::string& name : ScriptFileNamesOfFile(
                 fs::path(script).is_absolute() ? script : JoinPath(scenes, script))) {
            needed.push_back(std::move(name));
        }
    }
    // The image is left out of the read-only list even when the script names it, so it stays
    // writable.
    for (const std::string& file : ExactFileBinds(needed, view.workingFolder, folders)) {
        if (std::find(view.writableFiles.begin(), view.writableFiles.end(), file) ==
            view.writableFiles.end()) {
            AddUnique(view.readOnlyFiles, file);
        }
    }

    if (run.display) {
        const char* display = std::getenv("DISPLAY");
        // The socket counts only when it exists on disk. The authority file comes from XAUTHORITY
        // when set and non-empty, else from HOME/.Xauthority, and is used only if it is a regular
        // file.
        const std::string socket = LocalDisplaySocket(display ? display : "");
        if (!socket.empty() && fs::exists(socket, ec)) {
            view.displaySocket = socket;
            const char* authority = std::getenv("XAUTHORITY");
            const char* userHome = std::getenv("HOME");
            const std::string file = authority && *authority ? authority
                                     : userHome              ? JoinPath(userHome, ".Xauthority")
                                                             : std::string();
            if (!file.empty() && fs::is_regular_file(file, ec)) view.displayAuthority = file;
        }
    }
    return view;
}

} // namespace arbolith

namespace arbolith {

RunOutcome CreateSandboxOutputs(const SandboxView& view) {
    for (const std::string& file : view.writableFiles) {
        std::error_code ec;
        // An output that already exists, such as the placeholder left by SetPreviousImageAside, is
        // kept as it is.
        if (fs::exists(file, ec)) continue;
        std::ofstream created(file, std::ios::binary);
        // errno is read right after the failed open, before another call can change it.
        if (!created) return RunOutcome::Failure(ErrnoReport(errno, "StartPOVRay", file));
    }
    return {};
}

void RemoveRenderLeftovers(const std::string& imagePath) {
    std::error_code ec;
    // Only a zero-size image is removed, so a partly written image stays. The ec test skips
    // removal when the size could not be read.
    if (fs::is_regular_file(imagePath, ec) && fs::file_size(imagePath, ec) == 0 && !ec)
        fs::remove(imagePath, ec);
    // Without the sandbox a failed or stopped POV-Ray leaves its state file beside the image.
    fs::path state(imagePath);
    // For example, "Scenes/x.tga" gives "Scenes/x.pov-state". It is removed whether or not it
    // exists, and every error is ignored.
    state.replace_extension(".pov-state");
    fs::remove(state, ec);
}

std::string SetPreviousImageAside(const std::string& imagePath) {
    std::error_code ec;
    // Nothing is set aside when the path is empty, is no regular file, has size 0, or its size
    // cannot be read. The "" returned then makes SettlePreviousImage do nothing.
    if (imagePath.empty() || !fs::is_regular_file(imagePath, ec) ||
        fs::file_size(imagePath, ec) == 0 || ec) {
        return {};
    }
    // For example, "x.tga" goes to "x.tga.previous", and the rename replaces any earlier file of
    // that name.
    const std::string aside = imagePath + ".previous";
    fs::rename(imagePath, aside, ec);
    if (ec) return {};
    // If the placeholder cannot be created, the move still stands and the aside path is returned.
    std::FILE* placeholder = std::fopen(imagePath.c_str(), "wb");
    if (placeholder) std::fclose(placeholder);
    return aside;
}

void SettlePreviousImage(const std::string& imagePath, const std::string& asidePath,
                         bool finished) {
    if (asidePath.empty()) return;
    std::error_code ec;
    if (finished) {
        fs::remove(asidePath, ec);
    } else {
        // Moving the previous image back replaces whatever the unfinished render left at the image
        // path.
        fs::rename(asidePath, imagePath, ec);
    }
}

} // namespace arbolith
