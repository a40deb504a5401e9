/*
 * Writes the POV-Ray script of one still or animation frame to Scenes/<pass name>.pov.
 * WriteSceneScript first has PrepareCamera pick the camera and check every value or path that
 * would break the script, before any file is opened. It then writes the header, global settings,
 * animation declarations, camera, lights, terrain and world through a TextFileWriter, and after
 * them the object section. Each failure goes through Fail, which deletes a partly written file and
 * shows the report, while a cancelled object section keeps the partial script. scene.CurrentView
 * is set to the camera used.
 */
#include "render/scene_script.h"

#include "core/error_report.h"
#include "core/number_text.h"
#include "core/output_text.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "render/object_section.h"
#include "render/pov_file_names.h"
#include "render/pov_text.h"
#include "render/script_blocks.h"
#include "render/world_blocks.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace arbolith {

using pov::Col;
using pov::P;
using pov::S;
using pov::Sd;

namespace {

// still selects the single-precision rotation text in WriteCamera; animation frames write the
// trajectory values at full precision.
struct ScriptCamera {
    TrajectoryPoint view; // position, heading/pitch/bank, zoom
    bool still = true;
};

// Reports use kErrorBadValue with module "Render"; file is the script path without ".pov".
std::optional<ErrorReport> Refuse(const std::string& description, const std::string& file) {
    return ErrorReport{description, kErrorBadValue, "Render", file};
}

std::optional<ErrorReport> RefuseUnsafePath(const std::string& what, const SceneState& scene,
                                            const std::string& file, const std::string& named) {
    // The path is checked in the form PovFileName gives it, which is the text that ends up quoted
    // in the script.
    const std::string path = PovFileName(scene.ProgramFolder, named);
    const auto refused = PovStringRefusal(path);
    if (!refused) return std::nullopt;
    return ErrorReport{RefusalMessage(what, "a POV-Ray script", *refused, path), kErrorUnsafePath,
                       "Render", file};
}

// Finds the camera and checks every value that would otherwise reach the script as a
// division by zero, and every path that would not survive quoting.
std::optional<ErrorReport> PrepareCamera(const SceneState& scene, const FrameInputs& frame,
                                         const RenderOptions& options, const std::string& file,
                                         ScriptCamera& camera) {
    if (frame.IsStill()) {
        camera.view.PosX = scene.Camera.X;
        camera.view.PosY = scene.Camera.Y;
        camera.view.PosZ = scene.Camera.Z;
        camera.view.DirX = scene.Direction.X;
        camera.view.DirY = scene.Direction.Y;
        camera.view.DirZ = scene.Direction.Z;
        camera.view.Zoom = scene.CameraZoom;
    } else {
        camera.still = false;
        // Camera path and frame are 1-based: CameraPathIndex must lie in 1..FlightPathCount(), and
        // Frame in 1..the path's number of frame points.
        if (frame.CameraPathIndex < 1 || frame.CameraPathIndex > scene.FlightPathCount()) {
            return Refuse("No camera path is chosen for the animation", file);
        }
        const FlightPath& path = Element(scene.FlightPaths, frame.CameraPathIndex);
        if (frame.Frame < 1 || static_cast<std::size_t>(frame.Frame) > path.FramePoints.size()) {
            return Refuse("The camera path \"" + path.Name + "\" has no position for frame " +
                              std::to_string(frame.Frame),
                          file);
        }
        camera.view = Element(path.FramePoints, frame.Frame);
        // FPS is checked only for animation frames, the only ones that divide by it.
        if (scene.FPS == 0) return Refuse("Division by zero: frames per second is 0", file);
    }
    // Written as !(Zoom > 0) so that NaN fails as well as zero and negatives; WriteCamera divides
    // by Zoom.
    if (!(camera.view.Zoom > 0) || !std::isfinite(camera.view.Zoom)) {
        return Refuse("Division by zero: the camera zoom must be above 0", file);
    }
    if (!(scene.ImageWidth > 0) || !(scene.ImageHeight > 0)) {
        return Refuse("Division by zero: the image width and height must be above 0", file);
    }
    // Fog thickness is checked only for full-scene renders with fog layers on, and only for layers
    // that are on.
    if (DrawsFullScene(scene.CurrentRenderType) && options.FogLayers) {
        for (std::int32_t j = 1; j <= scene.FogCount(); ++j) {
            const FogLayer& fog = Element(scene.FogLayers, j);
            if (IsSet(fog.On) && fog.Thickness == 0) {
                return Refuse("Division by zero: fog layer " + std::to_string(j) +
                                  " has a density of 0",
                              file);
            }
        }
    }
    if (options.DrawTerrain) {
        if (auto e = RefuseUnsafePath("The heightfield file name", scene, file, scene.TargaFile))
            return e;
        // The texture path is checked only for the render types that apply the texture.
        const bool textured = DrawsFullScene(scene.CurrentRenderType) ||
                              scene.CurrentRenderType == RenderType::WholeScene;
        if (textured && !scene.Texture.empty()) {
            if (auto e =
                    RefuseUnsafePath("The terrain texture file name", scene, file, scene.Texture)) {
                return e;
            }
        }
    }
    if (DrawsFullScene(scene.CurrentRenderType)) {
        if (auto e = RefuseUnsafePath("The materials folder", scene, file, scene.MaterialsFolder)) {
            return e;
        }
    }
    return std::nullopt;
}

void WriteHeader(pov::ScriptText& out, const SceneState& scene, const FrameInputs& frame,
                 const std::tm& now) {
    const bool still = frame.IsStill();
    out.Line("/*");
    out.Line("POV-Ray file created automatically by Arbolith");
    out.Line("Arbolith scene file: ", PovCommentText(scene.WorldFileName));
    out.Line("Terrain file: ", PovCommentText(scene.TerrainFile));
    out.Line("Total number of Scene Objects: ", pov::Pd(double(scene.PlacedInstances.size())));
    out.Line("Animation: ", still ? "No" : "Yes");
    if (still) {
        out.Line("Animation Frame Number: n/a");
        out.Line("Animation Time: n/a;");
    } else {
        out.Line("Animation Frame Number: ", pov::Pd(frame.Frame));
        // The header counts time from frame 1, so frame 25 at 24 fps shows 1.
        out.Line("Animation Time: ", S(static_cast<float>((frame.Frame - 1) / double(scene.FPS))),
                 ";");
    }
    out.Line("Render Type: ", pov::Pd(CodeOf(scene.CurrentRenderType)));
    out.Line("File Created: ", ScriptTimeStamp(now));
    out.Line("*/");
    out.Blank(2);
}

void WriteGlobals(pov::ScriptText& out, const SceneState& scene, const RenderOptions& options,
                  double t) {
    // The three mask types declare Arbolith_RedObjects true and the other types false. Only
    // POVRayOnly and Background write the sky, the fog layers and the default terrain materials
    // include.
    switch (scene.CurrentRenderType) {
    case RenderType::POVRayOnly:
    case RenderType::Background:
        out.Line("global_settings {");
        out.Line(
            "  ambient_light rgb ",
            Col(scene.AmbientColour, scene.SkyLightingType != SkyLighting::None ? 0.2f : 0.7f));
        out.Line("  max_trace_level 20");
        out.Line("  }");
        out.Blank(2);
        if (options.DrawSky) WriteSkySphere(out, scene);
        out.Blank();
        if (options.FogLayers) {
            for (std::int32_t j = 1; j <= scene.FogCount(); ++j) {
                const FogLayer& fog = Element(scene.FogLayers, j);
                if (IsSet(fog.On)) WriteFogLayer(out, fog, j, t);
            }
        }
        out.Blank();
        out.Line("#include \"", PovFileName(scene.ProgramFolder, scene.MaterialsFolder),
                 "default_materials_terrain.inc\"");
        out.Line("#declare Arbolith_RedObjects = false;");
        break;
    case RenderType::WholeScene:
        out.Line("global_settings {");
        out.Line("  ambient_light rgb ", Col(scene.AmbientColour, 1));
        out.Line("  max_trace_level 20");
        out.Line("  }");
        out.Blank();
        out.Line("background { color ", Col(scene.SkyColour, 1), " }");
        out.Line("#declare Arbolith_RedObjects = false;");
        break;
    case RenderType::ObjectsMask:
        out.Line("global_settings {");
        out.Line("  ambient_light rgb < 1, 1, 1>");
        out.Line("  max_trace_level 20");
        out.Line("  }");
        out.Blank();
        out.Line("background { color <0, 1, 0 > }");
        out.Blank();
        // In the objects mask, fog is only the haze fog, written when fog layers are on and
        // FogDensity is above 0.
        if (options.FogLayers && scene.FogDensity > 0) WriteHazeFog(out, scene);
        out.Blank();
        out.Line("#declare Arbolith_RedObjects = true;");
        break;
    case RenderType::ShadowsMask:
    case RenderType::FalseShadowsMask:
        out.Line("global_settings {");
        out.Line("  ambient_light rgb <1,1,1>");
        out.Line("  max_trace_level 10");
        out.Line("  }");
        out.Blank();
        out.Line("background { color < 1, 1, 1 > }");
        out.Line("#declare Arbolith_RedObjects = true;");
        break;
    }
}

void WriteAnimationDeclarations(pov::ScriptText& out, const SceneState& scene,
                                const FrameInputs& frame) {
    if (frame.IsStill()) {
        out.Line("#declare Arbolith_Animation = false;");
        out.Line("#declare Arbolith_Frame = 0;");
        out.Line("#declare Arbolith_Time = 0;");
    } else {
        out.Line("#declare Arbolith_Animation = true;");
        out.Line("#declare Arbolith_Frame = ", pov::Pd(frame.Frame), ";");
        out.Line("#declare Arbolith_Time = ",
                 S(static_cast<float>(frame.Frame / double(scene.FPS))), ";");
    }
    out.Line("#declare Arbolith_Season = ", pov::Pd(CodeOf(scene.Season)), ";");
    out.Blank();
}

void WriteCamera(pov::ScriptText& out, const SceneState& scene, const ScriptCamera& camera) {
    const TrajectoryPoint& v = camera.view;
    out.Line("camera {");
    out.Line("  sky       < 0, 1, 0>");
    out.Line("  up        < 0, 1, 0>");
    // right holds the image's width-to-height ratio; PrepareCamera has made sure both are above 0.
    out.Line("  right     < ", S(scene.ImageWidth / scene.ImageHeight), ", 0, 0>");
    // 114.59155902 is 360/π, so the angle is 2·atan(1/Zoom) in degrees: Zoom 1 gives 90°, and Zoom
    // 2 gives about 53.13°.
    out.Line("  angle ", Sd(114.59155902 * std::atan(1 / v.Zoom)));
    // In both branches the bank (DirZ) is applied first, then pitch and heading in one rotate, and
    // only then is the camera moved to its location.
    if (camera.still) {
        // The scene keeps its camera angles in single precision.
        out.Line("  rotate z*", S(static_cast<float>(-v.DirZ)));
        out.Line("  rotate <", S(static_cast<float>(-v.DirY)), ",", S(static_cast<float>(v.DirX)),
                 ",0>");
    } else {
        out.Line("  rotate z*", Sd(-v.DirZ));
        out.Line("  rotate <", Sd(-v.DirY), ",", Sd(v.DirX), ",0>");
    }
    out.Line("  location ", pov::Vec(v.PosX, v.PosY, v.PosZ));
    out.Line("}");
    out.Blank();
}

void WriteWorldAfterTerrain(pov::ScriptText& out, const SceneState& scene,
                            const RenderOptions& options, double t) {
    out.Blank();
    if (DrawsFullScene(scene.CurrentRenderType) && options.Clouds) {
        for (const CloudLayer& cloud : scene.CloudLayers) {
            if (IsSet(cloud.On)) WriteCloudLayer(out, cloud, scene.SkyLightingType, t);
        }
    }
    // A water level of -1000 or lower means no water is written.
    if (scene.Waterlevel > -1000 && options.DrawWater) {
        WriteWater(out, scene, scene.CurrentRenderType, t);
    }
    out.Blank(3);
    WriteRedDeclarations(out);
}

SceneScriptResult Fail(SceneScriptResult result, Ui& ui, const ErrorReport& report,
                       TextFileWriter* writer) {
    // Only a writer that was opened is abandoned and has its file deleted; callers pass nullptr
    // for failures before that point.
    if (writer && writer->IsOpen()) {
        writer->Abandon();
        std::remove(writer->Path().c_str());
    }
    ui.HideProgress();
    ShowErrorReport(ui, report);
    result.Status = RunStatus::Failed;
    result.Error = report;
    return result;
}

} // namespace

// The format is the hour without padding, minutes and seconds with two digits each, then the day,
// month name and four-digit year. The month index is wrapped into 0..11, so 13 gives February and
// -1 December, and tm_mon never indexes past the table.
std::string ScriptTimeStamp(const std::tm& time) {
    static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    char text[80];
    std::snprintf(text, sizeof text, "%d:%02d.%02d - %d %s %d", time.tm_hour, time.tm_min,
                  time.tm_sec, time.tm_mday, kMonths[(time.tm_mon % 12 + 12) % 12],
                  time.tm_year + 1900);
    return text;
}

std::string SceneScriptPath(const SceneState& scene, std::int32_t frame) {
    return JoinPath(JoinPath(scene.ProgramFolder, "Scenes"), PassName(scene, frame) + ".pov");
}

SceneScriptResult WriteSceneScript(SceneState& scene, const FrameInputs& frame,
                                   const RenderOptions& options, Ui& ui, const ScriptClock& clock) {
    SceneScriptResult result;
    result.Still = frame.IsStill();
    result.TotalObjects = static_cast<std::int64_t>(scene.PlacedInstances.size());
    const std::string path = SceneScriptPath(scene, frame.Frame);
    // reportName drops the four characters of ".pov".
    const std::string reportName = path.substr(0, path.size() - 4);
    ScriptCamera camera;
    // The checks run before the file is opened, so a refused scene leaves no script behind.
    if (auto failure = PrepareCamera(scene, frame, options, reportName, camera)) {
        return Fail(result, ui, *failure, nullptr);
    }
    const double t = frame.IsStill() ? 0 : frame.Frame / double(scene.FPS);

    TextFileWriter writer;
    if (!writer.Open(path))
        return Fail(result, ui, ErrnoReport(writer.Error(), "Render", reportName), nullptr);
    pov::ScriptText out(writer.Buffer());
    WriteHeader(out, scene, frame, clock());
    WriteGlobals(out, scene, options, t);
    WriteAnimationDeclarations(out, scene, frame);
    WriteCamera(out, scene, camera);
    // The scene's current view is updated here, even if a later step fails.
    scene.CurrentView = camera.view;
    WriteLights(out, scene);
    if (options.DrawTerrain) WriteTerrain(out, scene);
    WriteWorldAfterTerrain(out, scene, options, t);
    writer.FlushIfFull();
    // This covers only the text written through out. The object section, written through writer,
    // reports its own errors in section.Error.
    if (!out.AllFinite()) {
        return Fail(result, ui,
                    Refuse("A value of the scene is not a finite number", reportName).value(),
                    &writer);
    }

    // The false-shadows mask and the background show the landscape without its objects.
    const bool withObjects = scene.CurrentRenderType != RenderType::FalseShadowsMask &&
                             scene.CurrentRenderType != RenderType::Background;
    if (withObjects && options.Objects) {
        const ObjectSectionResult section =
            WriteObjectSection(writer, scene, frame, camera.view, options, ui);
        if (section.Error) {
            ErrorReport report = *section.Error;
            // The section's report is given the script's name as its file.
            report.file = reportName;
            return Fail(result, ui, report, &writer);
        }
        result.TotalObjects = section.Total;
        result.ObjectsInFrame = section.Taken;
        if (section.Status == RunStatus::Cancelled) {
            // A cancelled object section commits the partial script and returns Cancelled without
            // an error report.
            writer.Commit();
            ui.HideProgress();
            result.Status = RunStatus::Cancelled;
            return result;
        }
    }
    if (!writer.Commit())
        return Fail(result, ui, ErrnoReport(writer.Error(), "Render", reportName), nullptr);
    ui.HideProgress();
    return result;
}

void ReportSceneScript(Ui& ui, const SceneScriptResult& result) {
    // The message appears only when result.Done() holds, the frame is a still, and at least one
    // object is in the frame.
    if (!result.Done() || !result.Still || result.ObjectsInFrame <= 0) return;
    ui.Message("Total Scene Objects: " + PForm(double(result.TotalObjects)) +
                   "\rObjects in this frame: " + PForm(double(result.ObjectsInFrame)),
               MessageIcon::Information);
}

} // namespace arbolith
