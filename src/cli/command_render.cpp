/*
 * Provides three commands on a loaded scene. script writes the POV-Ray scene script, and
 * optionally an INI file, without starting any process. render runs POV-Ray once and checks for
 * the output image. queue sends all passes to the render queue and lists the INI files that exist
 * afterwards. For a single animation frame, script goes through WriteFrameScript, which runs
 * heightfield export, frame rate, placement and flight paths before writing the script.
 * CreateScript is shared by script and render, and the launcher passed to it decides what happens
 * to the process: RefusingLauncher never starts one, WaitingLauncher waits for it.
 */
#include "animation/animation_frames.h"
#include "animation/flight_paths.h"
#include "cli/commands.h"
#include "cli/process_runner.h"
#include "cli/render_arguments.h"
#include "core/number_text.h"
#include "core/paths.h"
#include "placement/place_objects.h"
#include "placement/placement_report.h"
#include "render/pov_ini.h"
#include "render/pov_text.h"
#include "render/render_commands.h"
#include "render/render_limits.h"
#include "render/render_log.h"
#include "render/sandbox_files.h"
#include "render/scene_script.h"
#include "terrain/heightfield_export.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

namespace arbolith::cli {

namespace {

// A launcher for "script": the command writes files only, so nothing may be started.
class RefusingLauncher : public ProcessLauncher {
  public:
    // RunScript checks only whether CreateScript reports Done(), never whether this launcher
    // started anything.
    RunOutcome Start(const std::string&, const std::vector<std::string>&,
                     const std::string&) override {
        return StartFailure("not started");
    }
};

// -1 is the frame value used here for a non-animation render, so the image is the pass name plus
// ".tga" in the Scenes folder.
std::string OutputImagePath(const SceneState& scene) {
    return JoinPath(JoinPath(scene.ProgramFolder, "Scenes"), PassName(scene, -1) + ".tga");
}

// The script of one animation frame: the same preparation as Render Selected Frame(s), but
// the script (and INI file) go to the Scenes folder instead of the queue.
int WriteFrameScript(CliSession& session, const RenderOptions& options, std::int32_t frame) {
    SceneState& scene = session.scene;
    // A path index of 0 means no camera path is usable, and the command fails.
    const std::int32_t path = session.CameraPath();
    if (path == 0) return kExitFailure;
    const std::int32_t frames = GetFlightPathLength(scene, path);
    // Frames count from 1, so frame 120 on a 100-frame path is refused.
    if (frame > frames) {
        session.err << "The camera's flight path has frames 1 to " << frames << ".\n";
        return kExitFailure;
    }
    // The heightfield is exported only when the scene does not already mark it as exported.
    if (!IsSet(scene.HeightfieldExported) && !ExportTarga(scene, session.ui)) return kExitFailure;
    GetFPS(scene, PForm(scene.FPS), frames);
    // Placement runs after the frame rate is set and before the flight paths are calculated. A
    // Failed placement stops the command before any script is written.
    const PlacementResult placed =
        PlaceObjects(scene, session.ui, session.ImageMap(), MostPlacedCopies(session.store));
    ReportPlacement(session.ui, placed);
    if (placed.Status == RunStatus::Failed) return kExitFailure;
    CalcFlightPaths(scene);
    scene.CameraPathIndex = path;
    const SceneScriptResult script =
        WriteSceneScript(scene, FrameInputs{frame, path}, options, session.ui);
    ReportSceneScript(session.ui, script);
    if (!script.Done()) return kExitFailure;
    session.out << SceneScriptPath(scene, frame) << "\n";
    if (session.args.Has("--ini")) {
        if (!CreatePOVIniFile(scene, false, frame, false, options, session.store, session.ui)) {
            return kExitFailure;
        }
        session.out << IniFilePath(scene, false, frame) << "\n";
    }
    return kExitSuccess;
}

} // namespace

int RunScript(CliSession& session) {
    if (!session.LoadScene(session.args.Positional()[0])) return kExitFailure;
    SceneState& scene = session.scene;
    ApplyRenderType(scene, session.args);
    const RenderOptions options = RenderOptionsFrom(session.args, false);
    // --frame, from 1 to 9999, switches to a single animation frame, and that mode needs
    // --camera-path.
    if (auto frame = session.args.IntValue("--frame", 1, 9999)) {
        if (!session.args.Value("--camera-path")) {
            throw UsageError("--frame needs --camera-path NAME");
        }
        return WriteFrameScript(session, options, static_cast<std::int32_t>(*frame));
    }
    RefusingLauncher launcher;
    if (!CreateScript(scene, options, session.store, launcher, session.ui, session.ImageMap())
             .Done()) {
        return kExitFailure;
    }
    // -1 names the script of the still render, not of a frame.
    session.out << SceneScriptPath(scene, -1) << "\n";
    if (session.args.Has("--ini")) {
        if (!CreatePOVIniFile(scene, false, -1, false, options, session.store, session.ui)) {
            return kExitFailure;
        }
        session.out << IniFilePath(scene, false, -1) << "\n";
    }
    return kExitSuccess;
}

int RunRender(CliSession& session) {
    // The sandbox is checked before the scene is loaded, so an unusable sandbox fails before any
    // other work.
    if (!SandboxUsable(session.store, session.scene.ProgramFolder, session.err)) {
        return kExitFailure;
    }
    if (!session.LoadScene(session.args.Positional()[0])) return kExitFailure;
    SceneState& scene = session.scene;
    ApplyRenderType(scene, session.args);
    const auto width = session.args.IntValue("--width", 1, 20000);
    const auto height = session.args.IntValue("--height", 1, 20000);
    // Given sizes replace the scene's, and the diagonal is recomputed from both: 640 x 480 gives
    // 800.
    if (width) scene.ImageWidth = static_cast<float>(*width);
    if (height) scene.ImageHeight = static_cast<float>(*height);
    scene.ImageDiagonal =
        std::sqrt(scene.ImageWidth * scene.ImageWidth + scene.ImageHeight * scene.ImageHeight);
    const RenderOptions options = RenderOptionsFrom(session.args, true);
    const std::string image = OutputImagePath(scene);
    std::error_code ec;
    std::filesystem::remove(image, ec); // an old image must not pass for this render's
    // The limit is the configured size in MB converted to bytes, so 10 MB gives 10485760.
    WaitingLauncher launcher(RenderLimitsOf(session.store).fileSizeMB * 1024 * 1024);
    // The command also fails when the launcher never started, because then there is no outcome to
    // check.
    if (!CreateScript(scene, options, session.store, launcher, session.ui, session.ImageMap())
             .Done() ||
        !launcher.Started()) {
        return kExitFailure;
    }
    const ProcessOutcome& outcome = launcher.Outcome();
    // A zero exit status is not enough; the image must exist too. That test works because any
    // older image was removed before the run.
    if (outcome.exitCode != 0 || !std::filesystem::exists(image, ec)) {
        // On failure, leftover output is removed and POV-Ray's error lines are printed, with
        // carriage returns turned into newlines.
        RemoveRenderLeftovers(image);
        std::string lines = PovRayErrorLines(outcome.errorText);
        std::replace(lines.begin(), lines.end(), '\r', '\n');
        session.err << "POV-Ray failed (exit status " << outcome.exitCode << "):\n"
                    << lines << "\n";
        // When output stopped at the size limit, the last line of the error text is printed as
        // well.
        if (outcome.stoppedAtLimit) session.err << LastLines(outcome.errorText, 1) << "\n";
        return kExitFailure;
    }
    session.out << image << "\n";
    return kExitSuccess;
}

int RunQueue(CliSession& session) {
    if (!session.LoadScene(session.args.Positional()[0])) return kExitFailure;
    SceneState& scene = session.scene;
    const RenderOptions options = RenderOptionsFrom(session.args, false);
    if (!SendAllToQueue(scene, options, session.store, session.ui, session.ImageMap()).Done()) {
        return kExitFailure;
    }
    // Setting CurrentRenderType for each composite pass makes IniFilePath name that pass's queued
    // INI file. Only files that exist are printed, and the scene is left on the last pass.
    for (RenderType pass : kCompositePasses) {
        scene.CurrentRenderType = pass;
        const std::string ini = IniFilePath(scene, true, -1);
        if (std::filesystem::exists(ini)) session.out << ini << "\n";
    }
    return kExitSuccess;
}

} // namespace arbolith::cli
