/*
 * Reads a Terragen script line by line, applying each command to running camera and sun records,
 * and stores a snapshot of both as trajectory points each time a FRend command appears. Each line
 * is split into an upper-cased keyword and an argument text. Arguments are then picked out by
 * number through GetScriptField, which splits at commas and blanks. ImportScriptText appends a
 * camera and a sun trajectory before reading any line. Afterwards it removes the sun trajectory
 * unless the script set a sun direction and the user chose to keep it.
 */
#include "animation/terragen_script.h"

#include "animation/trajectory_geometry.h"
#include "core/error_report.h"
#include "core/number_text.h"
#include "core/paths.h"
#include "core/text_case.h"
#include "core/text_file.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace arbolith {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Terragen accepts "CamPos 1 2 3" as well as "CamPos 1,2,3": every comma-separated piece is
// split again at blanks. A piece without text still counts as one (empty) argument.
std::vector<std::string_view> SplitArguments(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        std::string_view piece = text.substr(start, end - start);
        const std::size_t before = fields.size();
        // Each pass trims the piece, takes its leading run of non-blanks as one field and drops
        // it, so " 1  2 " yields "1" and "2".
        while (!(piece = Trim(piece)).empty()) {
            std::size_t end = 0;
            while (end < piece.size() && !IsBlank(piece[end])) ++end;
            fields.push_back(piece.substr(0, end));
            piece.remove_prefix(end);
        }
        // An empty piece still adds one empty field, so "1,,3" gives "1", "", "3". The result is
        // therefore never empty, which the modulo in GetScriptField relies on.
        if (fields.size() == before) fields.emplace_back();
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

struct ScriptLine {
    std::string keyword; // upper case
    std::string_view arguments;
};

// The keyword ends at the first blank or the first comma, whichever comes first. For example,
// "CamPos,1,2,3" gives keyword "CAMPOS" and arguments "1,2,3".
ScriptLine SplitLine(std::string_view line) {
    line = Trim(line);
    std::size_t blank = 0;
    while (blank < line.size() && !IsBlank(line[blank])) ++blank;
    const std::size_t comma = line.find(',');
    const std::size_t separator =
        (comma == std::string_view::npos || blank < comma) ? blank : comma;
    // A line with no separator has no arguments. An empty line gives an empty keyword, which
    // matches no command and is skipped.
    if (separator >= line.size()) return {UpperAscii(line), {}};
    return {UpperAscii(line.substr(0, separator)), Trim(line.substr(separator + 1))};
}

// Kept across all lines, so a command changes only what it names and every later FRend snapshot
// carries all earlier settings. hasSun records whether any SunDir was seen.
struct ImportState {
    TrajectoryPoint camera;
    TrajectoryPoint sun;
    bool hasSun = false;
};

// Applies one command to the running camera and sun records; true for FRend.
bool ApplyCommand(const ScriptLine& command, ImportState& state) {
    auto value = [&](int i) { return LeadingDouble(GetScriptField(command.arguments, i)); };
    TrajectoryPoint& cam = state.camera;
    const std::string& key = command.keyword;
    if (key == "CAMPOS") {
        cam.PosX = value(1);
        cam.PosY = value(2);
        cam.PosZ = value(3);
    } else if (key == "TARPOS") {
        cam.TarX = value(1);
        cam.TarY = value(2);
        cam.TarZ = value(3);
        // TarPos derives heading and pitch from the target, while CamH and CamP derive the target
        // from the angles, so whichever comes last wins. CamPos changes neither direction nor
        // target.
        CalcHeading(cam);
    } else if (key == "CAMH") {
        cam.DirX = value(1);
        CalcTarget(cam);
    } else if (key == "CAMP") {
        cam.DirY = value(1);
        CalcTarget(cam);
    } else if (key == "CAMB") {
        cam.DirZ = value(1);
    } else if (key == "ZOOM") {
        cam.Zoom = value(1);
    } else if (key == "SUNDIR") {
        // The first SunDir argument goes to DirY and the second to DirX.
        state.sun.DirY = value(1);
        state.sun.DirX = value(2);
        state.hasSun = true;
    } else if (key == "FREND") {
        return true;
    }
    return false;
}

// The size is checked before reading so an oversized file is never loaded. If file_size fails,
// that check is skipped and ReadWholeFile reports the failure instead.
bool ReadScript(const std::string& path, std::string& text, Ui& ui) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxScriptBytes) {
        ShowErrorReport(ui, ErrorReport{"The file is too large to be a Terragen script",
                                        kErrorBadValue,
                                        "ImportScript",
                                        {}});
        return false;
    }
    int errnoValue = 0;
    if (!ReadWholeFile(path, text, errnoValue)) {
        ShowErrorReport(ui, ErrnoReport(errnoValue, "ImportScript"));
        return false;
    }
    return true;
}

} // namespace

std::string GetScriptField(std::string_view text, int n) {
    if (n < 1) return {};
    const std::vector<std::string_view> fields = SplitArguments(text);
    // Numbers past the field count wrap around. For example, with "10 20 30" and n = 5 the index
    // is 4 % 3 = 1, giving "20".
    return std::string(fields[static_cast<std::size_t>(n - 1) % fields.size()]);
}

bool ImportScript(SceneState& scene, const std::string& path, Ui& ui) {
    std::string text;
    if (!ReadScript(path, text, ui)) return false;
    return ImportScriptText(scene, text, FileNameOfPath(path, false), ui);
}

bool ImportScriptText(SceneState& scene, std::string_view text, const std::string& name, Ui& ui) {
    if (text.size() > kMaxScriptBytes) {
        ShowErrorReport(ui, ErrorReport{"The file is too large to be a Terragen script",
                                        kErrorBadValue,
                                        "ImportScript",
                                        {}});
        return false;
    }
    const std::vector<std::string> lines = SplitLines(text);
    Trajectory camera;
    camera.Name = name;
    Trajectory sun;
    sun.Name = camera.Name + "(Sun)";
    scene.Trajectories.push_back(std::move(camera));
    scene.Trajectories.push_back(std::move(sun));
    // Both trajectories were appended at the end, so the camera sits at size - 2 and the sun at
    // size - 1. The index holds because nothing else is pushed while reading.
    const std::size_t cameraIndex = scene.Trajectories.size() - 2;

    ImportState state;
    // Frames before any Zoom command get 1.414; the sun record starts all zero.
    state.camera.Zoom = 1.414;
    bool complete = true;
    for (const std::string& line : lines) {
        if (!ApplyCommand(SplitLine(line), state)) continue;
        // The limit is tested before pushing, so at most kMaxScriptFrames points are stored.
        // Points already added stay, and the function returns false after the sun question.
        if (scene.Trajectories[cameraIndex].PointCount() >= kMaxScriptFrames) {
            ShowErrorReport(ui, ErrorReport{"The script renders more than " +
                                                std::to_string(kMaxScriptFrames) + " frames",
                                            kErrorBadValue,
                                            "ImportScript",
                                            {}});
            complete = false;
            break;
        }
        scene.Trajectories[cameraIndex].Points.push_back(state.camera);
        // The sun gets a point for every frame, even without SunDir, so both trajectories stay the
        // same length.
        scene.Trajectories[cameraIndex + 1].Points.push_back(state.sun);
    }

    bool keepSun = false;
    if (state.hasSun) {
        keepSun = ui.Ask("This script contains information about the Sun Altitude and "
                         "Heading.\rDo you want to create a separate Trajectory to store this "
                         "information?",
                         Buttons::YesNo, MessageIcon::Question) == Answer::Yes;
    }
    // The sun trajectory is the last element, so pop_back removes exactly it. This happens
    // whenever the script had no SunDir or the user declined.
    if (!keepSun) scene.Trajectories.pop_back();
    return complete;
}

} // namespace arbolith
