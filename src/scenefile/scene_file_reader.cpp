/*
 * Parses scene-file text back into a SavedScene. The text is split into line views and checked to
 * see whether it looks like a scene file. It is then fed line by line to SceneReader, which
 * upper-cases each key and looks it up in a map built from the shared field tables. A New key
 * appends a list element; any other key converts its value into the matching member of the current
 * record. Lists are cleared before reading, so a file replaces them, while scene scalars it leaves
 * out keep their values. The first value that cannot be converted stops the load, and one error
 * report names that line.
 */
#include "core/error_report.h"
#include "core/number_text.h"
#include "core/recent_files.h"
#include "core/text_case.h"
#include "core/text_file.h"
#include "core/ui.h"
#include "scenefile/scene_fields.h"
#include "scenefile/scene_file.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

namespace arbolith {

using namespace scenefile;

namespace {

// Which table a key belongs to, and so which record its value goes into.
enum class Group { Scene, Cloud, Fog, Object, Trajectory, Point, FlightPath, Span };
// Structural keys that start a new element. Their value, the element's written number, is never
// read.
enum class NewKey { None, Cloud, Fog, Object, Trajectory, Point, FlightPath, Span };

// For a field key, group and field name the table and the index within it. For a New key, newKey
// is set and Dispatch never uses group or field.
struct KeyTarget {
    Group group;
    std::size_t field = 0;
    NewKey newKey = NewKey::None;
};

// Matches TRUE without regard to case, folding ASCII letters only. So True, TRUE and true give
// true, while 1, yes or anything else gives false rather than a read error.
bool IsTrue(std::string_view text) {
    constexpr std::string_view kTrueText = "TRUE";
    if (text.size() != kTrueText.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c =
            text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
        if (c != kTrueText[i]) return false;
    }
    return true;
}

template <typename Record>
void AddFields(std::unordered_map<std::string, KeyTarget>& map, Group group,
               const std::vector<Field<Record>>& fields) {
    // Keys are stored upper-cased, so lookups ignore case. Assigning with [] means that a key
    // found in two tables keeps the entry of the table added later.
    for (std::size_t i = 0; i < fields.size(); ++i) map[UpperAscii(fields[i].key)] = {group, i};
}

const std::unordered_map<std::string, KeyTarget>& KeyMap() {
    // Built once, on first use. The New keys are added last, so they would replace any field key
    // with the same name.
    static const auto map = [] {
        std::unordered_map<std::string, KeyTarget> m;
        AddFields(m, Group::Scene, SceneScalarFields());
        AddFields(m, Group::Cloud, CloudFields());
        AddFields(m, Group::Fog, FogFields());
        AddFields(m, Group::Object, ObjectFields());
        AddFields(m, Group::Trajectory, TrajectoryFields());
        AddFields(m, Group::Point, TrajectoryPointFields());
        AddFields(m, Group::FlightPath, FlightPathFields());
        AddFields(m, Group::Span, SpanFields());
        m["NEWCLOUDLAYER"] = {Group::Scene, 0, NewKey::Cloud};
        m["NEWFOGLAYER"] = {Group::Scene, 0, NewKey::Fog};
        m["NEWOBJECTNUMBER"] = {Group::Scene, 0, NewKey::Object};
        m["NEWTRAJECTORY"] = {Group::Scene, 0, NewKey::Trajectory};
        m["NEWTRAJFRAME"] = {Group::Scene, 0, NewKey::Point};
        m["NEWFLIGHTPATH"] = {Group::Scene, 0, NewKey::FlightPath};
        m["NEWFPTRAJECTORY"] = {Group::Scene, 0, NewKey::Span};
        return m;
    }();
    return map;
}

// Removes only spaces and tabs at both ends. This strips the indentation and the space the writer
// puts before non-negative numbers before the text reaches the converters.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

template <typename Int> std::optional<Int> ToInteger(std::string_view text) {
    auto number = ParseNumber(text);
    if (!number) return std::nullopt;
    const double rounded = std::nearbyint(*number); // halves go to the even neighbour
    if (rounded < std::numeric_limits<Int>::min() || rounded > std::numeric_limits<Int>::max()) {
        return std::nullopt;
    }
    return static_cast<Int>(rounded);
}

// Stores the value into the record's field; false when it cannot be converted.
template <typename Record>
bool StoreValue(const Field<Record>& field, Record& record, std::string_view value) {
    // The branch is chosen from the member type that the accessor returns. The checks run in this
    // order: string, enum, flag, floating point, integer. An enum member marked as a Flag would
    // therefore still be read as a code.
    return std::visit(
        [&](auto ref) -> bool {
            auto& target = ref(record);
            using T = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<T, std::string>) {
                // Strings take the trimmed text as it stands; they are not converted and cannot
                // fail.
                target = value;
                return true;
            } else if constexpr (std::is_enum_v<T>) {
                // Enum members are read as 16-bit codes and mapped through KindOfCode. Only text
                // that is not a number in the int16 range fails here.
                auto code = ToInteger<std::int16_t>(value);
                if (!code) return false;
                target = KindOfCode<T>(*code);
                return true;
            } else {
                if (field.encoding == Encoding::Flag) {
                    // Flags never fail: any text other than TRUE sets kFalse.
                    target = IsTrue(value) ? kTrue : kFalse;
                    return true;
                }
                if constexpr (std::is_floating_point_v<T>) {
                    auto number = ParseNumber(value);
                    if (!number) return false;
                    // A value beyond the float range, such as 1e39, is refused rather than stored
                    // in a float field.
                    if (std::is_same_v<T, float> && std::fabs(*number) > FLT_MAX) return false;
                    target = static_cast<T>(*number);
                    return true;
                } else {
                    auto number = ToInteger<T>(value);
                    if (!number) return false;
                    target = *number;
                    return true;
                }
            }
        },
        field.ref);
}

template <typename Record>
bool StoreInto(std::vector<Record>& list, const std::vector<Field<Record>>& fields,
               std::size_t field, std::string_view value) {
    if (list.empty()) return false; // a member before the first New key has nothing to fill
    // Values always go to the last element of their own list, so a cloud key that comes after
    // NewFogLayer still fills the last cloud layer.
    return StoreValue(fields[field], list.back(), value);
}

// Holds the state of one load. Two counters track the frames of the current trajectory and the
// spans of the current flight path; they decide which element a Point or Span key fills. The key
// and value of the line that failed are kept for the report.
class SceneReader {
  public:
    SceneReader(SavedScene& scene, Ui& ui) : scene_(scene), ui_(ui) {}

    // Reads the lines; returns the 1-based number of the line that stopped the load, or 0.
    std::size_t Read(const std::vector<std::string_view>& lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string_view line = Trim(lines[i]);
            // Blank lines, comment lines and lines without an equals sign are skipped silently.
            // They still count toward the returned line number.
            if (line.empty() || line.front() == '#') continue;
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos) continue;
            // One key buffer for the whole file: most values need no copy at all.
            key_.assign(Trim(line.substr(0, equals)));
            UpperAsciiInPlace(key_);
            // The value is a view into the caller's text, so it lives only as long as that text
            // does; badValue_ keeps a copy.
            const std::string_view value = Trim(line.substr(equals + 1));
            if (!Dispatch(key_, value)) {
                badKey_ = key_;
                badValue_ = value;
                return i + 1;
            }
        }
        return 0;
    }

    const std::string& BadKey() const { return badKey_; }
    const std::string& BadValue() const { return badValue_; }

  private:
    bool Dispatch(const std::string& key, std::string_view value) {
        const auto& map = KeyMap();
        auto it = map.find(key);
        // An unknown key only warns, and the load goes on: one message box for each such line.
        if (it == map.end()) {
            ui_.Message("Unknown file identifier: " + key + "\r(Data: " + std::string(value) +
                            ")\r\r(Has this file been edited by hand?)",
                        MessageIcon::Exclamation, "Arbolith");
            return true;
        }
        const KeyTarget& target = it->second;
        if (target.newKey != NewKey::None) return AddElement(target.newKey);
        switch (target.group) {
        case Group::Scene:
            return StoreValue(SceneScalarFields()[target.field], scene_, value);
        case Group::Cloud:
            return StoreInto(scene_.CloudLayers, CloudFields(), target.field, value);
        case Group::Fog:
            return StoreInto(scene_.FogLayers, FogFields(), target.field, value);
        case Group::Object:
            return StoreInto(scene_.Objects, ObjectFields(), target.field, value);
        case Group::Trajectory:
            return StoreInto(scene_.Trajectories, TrajectoryFields(), target.field, value);
        case Group::Point:
            // A frame key that comes before any NewTrajFrame of the current trajectory stops the
            // load, just like an unreadable value.
            if (scene_.Trajectories.empty() || pointCounter_ == 0) return false;
            return StoreValue(TrajectoryPointFields()[target.field],
                              scene_.Trajectories.back().Points[pointCounter_ - 1], value);
        case Group::FlightPath:
            return StoreInto(scene_.FlightPaths, FlightPathFields(), target.field, value);
        case Group::Span:
            if (scene_.FlightPaths.empty() || spanCounter_ == 0) return false;
            return StoreValue(SpanFields()[target.field],
                              scene_.FlightPaths.back().Trajectories[spanCounter_ - 1], value);
        }
        return false;
    }

    bool AddElement(NewKey key) {
        switch (key) {
        case NewKey::Cloud:
            scene_.CloudLayers.emplace_back();
            return true;
        case NewKey::Fog:
            scene_.FogLayers.emplace_back();
            return true;
        case NewKey::Object:
            scene_.Objects.emplace_back();
            return true;
        case NewKey::Trajectory:
            scene_.Trajectories.emplace_back();
            // Frames are counted per trajectory, so the count restarts with each new trajectory.
            pointCounter_ = 0;
            return true;
        case NewKey::Point:
            if (scene_.Trajectories.empty()) return false;
            ++pointCounter_;
            // resize adds one default frame. The counter, not Points.size(), names the frame that
            // the following keys fill.
            scene_.Trajectories.back().Points.resize(pointCounter_);
            return true;
        case NewKey::FlightPath:
            scene_.FlightPaths.emplace_back();
            spanCounter_ = 0;
            return true;
        case NewKey::Span:
            if (scene_.FlightPaths.empty()) return false;
            ++spanCounter_;
            scene_.FlightPaths.back().Trajectories.resize(spanCounter_);
            return true;
        case NewKey::None:
            break;
        }
        return false;
    }

    SavedScene& scene_;
    Ui& ui_;
    std::size_t pointCounter_ = 0;
    std::size_t spanCounter_ = 0;
    std::string key_;
    std::string badKey_;
    std::string badValue_;
};

// A binary file or some other text would otherwise become the current scene after a stream of
// "Unknown file identifier" boxes: a scene file holds no NUL byte and names a known key early.
bool LooksLikeSceneFile(std::string_view text, const std::vector<std::string_view>& lines) {
    // A single NUL byte anywhere rejects the text.
    if (text.find('\0') != std::string_view::npos) return false;
    constexpr int kProbedLines = 20;
    int probed = 0;
    for (const std::string_view raw : lines) {
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        // The text is accepted only when a known key, New keys included, appears among the first
        // 20 lines that are neither blank nor comments. Lines without an equals sign also use up
        // the count.
        if (probed == kProbedLines) return false;
        ++probed;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        if (KeyMap().count(UpperAscii(Trim(line.substr(0, equals)))) != 0) return true;
    }
    // Reached when no known key was found. Text holding only blank and comment lines is accepted
    // and loads nothing; any other text is refused.
    return probed == 0;
}

// Refuses, with one report, lines that cannot be a scene file.
bool AcceptSceneLines(std::string_view text, const std::vector<std::string_view>& lines,
                      const std::string& source, Ui& ui) {
    if (LooksLikeSceneFile(text, lines)) return true;
    ShowErrorReport(
        ui, ErrorReport{"This is not a scene file", kErrorBadFormat, "ReadSceneFile", source});
    return false;
}

bool LoadSceneLines(SavedScene& scene, const std::vector<std::string_view>& lines,
                    const std::string& source, Ui& ui) {
    // The lists are emptied before reading. A load that stops midway keeps only the elements read
    // so far, and scalars already read keep their new values.
    scene.FlightPaths.clear();
    scene.Trajectories.clear();
    scene.Objects.clear();
    scene.FogLayers.clear();
    scene.CloudLayers.clear();
    ui.SetBusy(true);
    SceneReader reader(scene, ui);
    const std::size_t badLine = reader.Read(lines);
    ui.SetBusy(false);
    if (badLine != 0) {
        // The report blames the value even when the key was only misplaced, for example a cloud
        // key before any NewCloudLayer.
        ShowErrorReport(ui, ErrorReport{"Line " + std::to_string(badLine) + ": the value of " +
                                            reader.BadKey() + " cannot be read (\"" +
                                            reader.BadValue() + "\")",
                                        kErrorBadValue, "ReadSceneFile", source});
        return false;
    }
    return true;
}

// Reads the file into text and splits it into lines that point into text.
bool ReadSceneLines(const std::string& path, std::string& text,
                    std::vector<std::string_view>& lines, Ui& ui) {
    int error = 0;
    if (!ReadWholeFile(path, text, error)) {
        ShowErrorReport(ui, ErrnoReport(error, "ReadSceneFile", path));
        return false;
    }
    // The views point into text, which the caller owns, so text must outlive lines.
    lines = SplitLineViews(text);
    return AcceptSceneLines(text, lines, path, ui);
}

void NameLoadedScene(SavedScene& scene, const std::string& path) {
    scene.WorldFileName = path;
    // POVFile is set to a fixed name, whatever the file held.
    scene.POVFile = "Arbolith";
}

} // namespace

bool ReadSceneText(SavedScene& scene, std::string_view text, const std::string& source, Ui& ui) {
    const std::vector<std::string_view> lines = SplitLineViews(text);
    // The scene is cleared only by LoadSceneLines, so it stays untouched when the check fails.
    return AcceptSceneLines(text, lines, source, ui) && LoadSceneLines(scene, lines, source, ui);
}

bool ReadSceneFile(SavedScene& scene, const std::string& path, Ui& ui) {
    std::string text;
    std::vector<std::string_view> lines;
    if (!ReadSceneLines(path, text, lines, ui) || !LoadSceneLines(scene, lines, path, ui))
        return false;
    NameLoadedScene(scene, path);
    return true;
}

bool OpenSceneFile(SceneState& scene, const std::string& path, Ui& ui, SettingsStore& store) {
    std::string text;
    std::vector<std::string_view> lines;
    if (!ReadSceneLines(path, text, lines, ui)) return false; // the open scene stays whole
    // The placed copies belong to the previous scene's lists, even when the load stops halfway.
    scene.PlacedInstances.clear();
    // Placement is marked stale because the object lists are about to be replaced.
    scene.PlacementCurrent = false;
    if (!LoadSceneLines(scene.Saved(), lines, path, ui)) return false;
    NameLoadedScene(scene.Saved(), path);
    // Only a scene that loaded fully is added to the recent files.
    AddRecentFile(scene, store);
    return true;
}

} // namespace arbolith
