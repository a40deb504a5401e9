/*
 * Turns a SavedScene into scene-file text and saves it. SceneFileText writes a comment header,
 * then writes each block by walking the shared field tables through AppendBlock and AppendValue,
 * so keys and line order follow the tables. Numbered New lines introduce the list elements, and
 * the reader uses them only as markers. WriteSceneFile chooses the target path, records it in the
 * scene, writes the text in one call and puts the old path back if the write fails. SaveSceneFile
 * adds the recent-files step after a successful save.
 */
#include "core/error_report.h"
#include "core/number_text.h"
#include "core/output_text.h"
#include "core/recent_files.h"
#include "core/text_file.h"
#include "core/ui.h"
#include "scenefile/scene_fields.h"
#include "scenefile/scene_file.h"

#include <cerrno>
#include <ctime>

namespace arbolith {

using namespace scenefile;

namespace {

// Appears only in the header comment. The reader skips comment lines and never checks it.
constexpr const char* kVersion = "v0.02.00B";

template <typename Record>
void AppendValue(std::string& out, const Field<Record>& field, const Record& record) {
    // The table's accessors take a non-const reference because the reader uses the same tables.
    Record& r = const_cast<Record&>(record); // the accessors only read here
    std::visit(
        [&](auto ref) {
            auto& value = ref(r);
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                out += SceneValueText(value);
            } else if constexpr (std::is_enum_v<T>) {
                const std::int16_t code = CodeOf(value);
                // Non-negative codes and integers get a leading space, so 3 is written as " 3" and
                // -1 as "-1". The reader's trim removes the space again.
                if (code >= 0) out.push_back(' ');
                out += std::to_string(code);
            } else if (field.encoding == Encoding::Flag) {
                // Any nonzero value is written as True and zero as False. On reading, only TRUE in
                // any letter case counts as true.
                out += value != 0 ? "True" : "False";
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                AppendSForm(out, value);
            } else {
                if (value >= 0) out.push_back(' ');
                out += std::to_string(value);
            }
        },
        field.ref);
}

// Writes one line per entry, in table order: indent, key, '=', value, CR LF. The indent only lays
// out the file, since the reader trims it.
template <typename Record>
void AppendBlock(std::string& out, const std::vector<Field<Record>>& fields, const Record& record,
                 const char* indent) {
    for (const auto& field : fields) {
        out += indent;
        out += field.key;
        out += '=';
        AppendValue(out, field, record);
        out += "\r\n";
    }
}

void AppendLine(std::string& out, const std::string& text) {
    out += text;
    out += "\r\n";
}

} // namespace

std::string LongDateText(std::time_t when) {
    std::tm local{};
    // localtime_r fills local with the local calendar time. tm_wday counts from Sunday and tm_mon
    // counts from zero, which matches the order of the arrays.
    localtime_r(&when, &local);
    static const char* const days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    // The day of the month is not zero-padded, and the year is tm_year plus 1900.
    return std::string(days[local.tm_wday]) + ", " + months[local.tm_mon] + " " +
           std::to_string(local.tm_mday) + ", " + std::to_string(local.tm_year + 1900);
}

std::string SceneFileText(const SavedScene& scene, const std::string& longDate) {
    std::string out;
    // Only a capacity guess; the string grows as needed.
    out.reserve(4096 + scene.Objects.size() * 1200);
    AppendLine(out, "# Arbolith File");
    AppendLine(out, std::string("# created by version: ") + kVersion);
    for (int i = 0; i < 3; ++i) AppendLine(out, "#");
    AppendLine(out, "# Last saved on: " + longDate);
    for (int i = 0; i < 2; ++i) AppendLine(out, "#");

    // Blocks follow in this order: scalars, cloud layers, fog layers, objects, trajectories,
    // flight paths.
    AppendBlock(out, SceneScalarFields(), scene, "");
    for (std::size_t n = 0; n < scene.CloudLayers.size(); ++n) {
        // The numbers are 1-based positions. The reader ignores them and appends elements in file
        // order.
        AppendLine(out, "  NewCloudLayer=" + std::to_string(n + 1));
        AppendBlock(out, CloudFields(), scene.CloudLayers[n], "    ");
    }
    for (std::size_t n = 0; n < scene.FogLayers.size(); ++n) {
        AppendLine(out, "  NewFogLayer=" + std::to_string(n + 1));
        AppendBlock(out, FogFields(), scene.FogLayers[n], "    ");
    }
    for (std::size_t n = 0; n < scene.Objects.size(); ++n) {
        AppendLine(out, "");
        AppendLine(out, "NewObjectNumber=" + std::to_string(n + 1));
        AppendBlock(out, ObjectFields(), scene.Objects[n], "  ");
    }
    for (std::size_t n = 0; n < scene.Trajectories.size(); ++n) {
        const Trajectory& trajectory = scene.Trajectories[n];
        AppendLine(out, "");
        AppendLine(out, "NewTrajectory=" + std::to_string(n + 1));
        // These two lines are written by hand rather than from TrajectoryFields, and
        // TrajInterpolate gets no leading space.
        AppendLine(out, "  TrajName=" + SceneValueText(trajectory.Name));
        AppendLine(out, "  TrajInterpolate=" + std::to_string(trajectory.Interpolate));
        for (std::size_t m = 0; m < trajectory.Points.size(); ++m) {
            AppendLine(out, "    NewTrajFrame=" + std::to_string(m + 1));
            AppendBlock(out, TrajectoryPointFields(), trajectory.Points[m], "    ");
        }
    }
    for (std::size_t n = 0; n < scene.FlightPaths.size(); ++n) {
        const FlightPath& path = scene.FlightPaths[n];
        AppendLine(out, "");
        AppendLine(out, "NewFlightPath=" + std::to_string(n + 1));
        AppendBlock(out, FlightPathFields(), path, "  ");
        for (std::size_t m = 0; m < path.Trajectories.size(); ++m) {
            AppendLine(out, "  NewFPTrajectory=" + std::to_string(m + 1));
            AppendBlock(out, SpanFields(), path.Trajectories[m], "    ");
        }
    }
    return out;
}

bool WriteSceneFile(SavedScene& scene, const std::string& path, Ui& ui,
                    const std::string& longDate) {
    const std::string target = path.empty() ? scene.WorldFileName : path;
    // The file records its own path; a failed save leaves the scene's path as it was.
    const std::string previousName = scene.WorldFileName;
    // Set before SceneFileText runs, so the WorldFileName line in the file names the file being
    // saved.
    scene.WorldFileName = target;
    ui.SetBusy(true);
    const std::string date = longDate.empty() ? LongDateText(std::time(nullptr)) : longDate;
    // An empty target, meaning there is neither a path nor a WorldFileName, is reported as ENOENT
    // and nothing is written.
    const int error =
        target.empty() ? ENOENT : WriteFileAtomically(target, SceneFileText(scene, date));
    ui.SetBusy(false);
    if (error != 0) {
        scene.WorldFileName = previousName;
        ShowErrorReport(ui, ErrnoReport(error, "WriteSceneFile", target));
        return false;
    }
    // Success is announced with a message box; on failure the error report has already been shown.
    ui.Message("File saved.", MessageIcon::None, "Arbolith");
    return true;
}

bool SaveSceneFile(SceneState& scene, const std::string& path, Ui& ui, SettingsStore& store,
                   const std::string& longDate) {
    if (!WriteSceneFile(scene.Saved(), path, ui, longDate)) return false;
    // Runs only after a successful save, once WorldFileName already holds the saved path.
    AddRecentFile(scene, store);
    return true;
}

} // namespace arbolith
