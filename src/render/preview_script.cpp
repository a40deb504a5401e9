/*
 * Writes the POV-Ray script that previews one library object and starts its render.
 * WritePreviewScript checks the object index, the box size and the preview size, and gathers the
 * include lines before it opens the file. It then emits the settings, the camera and light from
 * PlaceCamera, the components with their transforms and materials, and the optional box, axes and
 * ground grid, all through one ScriptText. Non-finite numbers are detected only after the whole
 * script has been written, and the file is then discarded. RenderObjectPreview chains the script,
 * the INI file and StartPOVRay.
 */
#include "render/preview_script.h"

#include "core/error_report.h"
#include "core/number_text.h"
#include "core/output_text.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "render/pov_file_names.h"
#include "render/pov_ini.h"
#include "render/pov_text.h"
#include "render/script_blocks.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace arbolith {

namespace {

using pov::Col;
using pov::P;
using pov::S;
using pov::Sd;
using pov::Vec;

// Name that marks an unset material or object file; such names are neither included nor given a
// material block.
constexpr const char* kBlank = "<Blank>";

// Camera and light positions for the preview. The light starts at a fixed point on the positive
// side of every axis, and its coordinate is negated for the views that look along an axis from its
// negative side.
struct PreviewCamera {
    LockedVectorD camera;
    LockedVectorD light{1000, 1200, 900, 0, 0, 0};
};

// Picks the camera from the first two characters of view, compared case-insensitively. Axis views
// put the camera 8*r from target along that axis, r being the box diagonal: "+X" with r 5 and
// target (0,0,0) gives camera (-40,0,0) and light x -1000, while "-X" gives (40,0,0) with the
// default light. "PE" is placed relative to the origin rather than target, and an unknown code
// leaves the camera on the target.
PreviewCamera PlaceCamera(const std::string& view, float r, const LockedVector& target) {
    std::string code = view.substr(0, 2);
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    PreviewCamera p;
    p.camera = {target.X, target.Y, target.Z, 0, 0, 0};
    const float far = 8 * r;
    if (code == "PE") {
        p.camera = {
            r * 9.06f * 0.966f * 0.8f, r * 4.23f * 0.966f * 0.8f, r * 2.59f * 0.8f, 0, 0, 0};
    } else if (code == "3D") {
        p.camera = {target.X + 4 * r, target.Y + 4 * r, target.Z + r * 0.707f * 8, 0, 0, 0};
    } else if (code == "+X") {
        p.camera.X -= far;
        p.light.X = -1000;
    } else if (code == "-X") {
        p.camera.X += far;
    } else if (code == "+Y") {
        p.camera.Y -= far;
        p.light.Y = -1200;
    } else if (code == "-Y") {
        p.camera.Y += far;
    } else if (code == "+Z") {
        p.camera.Z -= far;
        p.light.Z = -900;
    } else if (code == "-Z") {
        p.camera.Z += far;
    }
    return p;
}

// Emits only the parts that differ from identity, in the order scale, rotate, translate, because
// POV-Ray applies transforms in the order they are written. Each vector gets the same y/z swap as
// Vec.
void WriteTransform(pov::ScriptText& out, const LibraryObject& object) {
    const auto& s = object.Scale;
    const auto& r = object.Rotate;
    const auto& t = object.Translate;
    if (s.X != 1 || s.Y != 1 || s.Z != 1) out.Line("scale ", Vec(s));
    if (r.X != 0 || r.Y != 0 || r.Z != 0) out.Line("rotate ", Vec(r));
    if (t.X != 0 || t.Y != 0 || t.Z != 0) out.Line("translate ", Vec(t));
}

// A component is drawn only when the preview pixel size q lies in [POVMinPixelSize,
// POVMaxPixelSize), where a maximum of 0 means no upper bound: with min 0 and max 2, q 1.5 draws
// it and q 2 skips it.
void WriteComponents(pov::ScriptText& out, const LibraryObject& object,
                     const PreviewOptions& preview) {
    const float q = LeadingSingle(preview.PixelSize);
    for (const auto& component : object.Components) {
        if (!(q >= component.POVMinPixelSize &&
              (component.POVMaxPixelSize == 0 || component.POVMaxPixelSize > q))) {
            continue;
        }
        out.Line("object {");
        // In the red version, components with their own materials use their mask object. All other
        // components are painted with Arbolith_AllRedMaterial.
        if (preview.RedVersion && IsSet(component.UseOwnMaterials)) {
            out.Line("  ", component.POVMaskName);
            WriteTransform(out, object);
        } else if (preview.RedVersion) {
            out.Line("  ", component.POVName);
            WriteTransform(out, object);
            out.Line("  material {");
            out.Line("    Arbolith_AllRedMaterial");
            out.Line("    }");
        } else {
            out.Line("  ", component.POVName);
            WriteTransform(out, object);
            if (!IsSet(component.UseOwnMaterials) && component.POVMatFile != kBlank) {
                out.Line("material {");
                out.Line("  ", component.POVMatName);
                out.Line("  }");
            }
        }
        out.Blank();
        out.Line("}");
        out.Blank(2);
    }
}

// Draws the bounding box as a shadowless box with transmit 0.8, centred on the origin with half
// the extents each way in POV-Ray axis order, then moved to BBoxO: BBox (2, 4, 6) gives the
// corners <-1,-3,-2> and <1,3,2>.
void WriteBox(pov::ScriptText& out, const LibraryObject& object) {
    const LockedVector& b = object.BBox;
    out.Line("object {");
    out.Line("  box { ");
    out.Line("    <", S(-b.X / 2), ", ", S(-b.Z / 2), ", ", S(-b.Y / 2), " >, ");
    out.Line("    <", S(b.X / 2), ", ", S(b.Z / 2), ", ", S(b.Y / 2), " >");
    out.Line("    }");
    out.Line("texture {");
    out.Line("  pigment { rgbft <0.8, 0.9, 1.0, 0, 0.8> }");
    out.Line("  finish { ambient 0.4 diffuse 1.0}");
    out.Line("  }");
    const LockedVector& o = object.BBoxO;
    if (o.X != 0 || o.Y != 0 || o.Z != 0) out.Line("translate ", Vec(o));
    out.Line("no_shadow");
    out.Line("}");
    out.Blank();
}

// Three arrows, each a cylinder to 17 and a cone to 20 along one POV-Ray axis. They are scaled by
// r/40 so that they reach half the box diagonal: r 10 gives scale 0.25 and arrows 5 long.
void WriteAxes(pov::ScriptText& out, float r) {
    struct Arrow {
        const char* cylinder;
        const char* cone;
        const char* pigment;
    };
    const Arrow arrows[] = {
        {"    object { cylinder  { < 0, 0, 0>, < 0, 17, 0>, 0.3 } }",
         "    object { cone { < 0, 17, 0>, 1, < 0, 20, 0>, 0 } }",
         "    pigment { rgb <0.5, 0.5, 1.0> }"},
        {"    object { cylinder  { < 0, 0, 0>, < 0, 0, 17>, 0.3 } }",
         "    object { cone { < 0, 0, 17>, 1, < 0, 0, 20>, 0 } }",
         "    pigment { rgb <0, 1.0, 0> }"},
        {"    object { cylinder  { < 0, 0, 0>, < 17, 0, 0>, 0.3 } }",
         "    object { cone { < 17, 0, 0>, 1, < 20, 0, 0>, 0 } }",
         "    pigment { rgb <1.0, 0, 0> }"},
    };
    for (const Arrow& arrow : arrows) {
        out.Line("object {");
        out.Line("  union {");
        out.Line(arrow.cylinder);
        out.Line(arrow.cone);
        out.Line("    }");
        out.Line("  texture {");
        out.Line(arrow.pigment);
        out.Line("    finish { ambient 0.3 diffuse 1.0 brilliance 0.5}");
        out.Line("    }");
        out.Line("  no_shadow");
        out.Line("  scale ", S(r / 40));
        out.Line("}");
        out.Blank();
    }
}

// An infinite checkered ground plane at y 0. gridValue is in ten-thousandths, so 10000 gives
// squares of 1 unit.
void WriteGrid(pov::ScriptText& out, std::int32_t gridValue) {
    out.Line("object { ");
    out.Line("  plane {y, 0}");
    out.Line("  material {");
    out.Line("    texture {");
    out.Line("      pigment { ");
    out.Line("        checker");
    out.Line("          color rgb <0, 0.5, 0>");
    out.Line("          color rgb <0, 0.7, 0>");
    out.Line("        }");
    out.Line("      finish {");
    out.Line("        ambient 0.2");
    out.Line("        diffuse 0.4");
    out.Line("        }");
    out.Line("      }");
    out.Line("  scale ", Sd(gridValue / 10000.0));
    out.Line("  }");
    out.Line("  hollow");
    out.Line("}");
}

// Builds one #include line for each distinct material file and each distinct object file that the
// components name. Empty and <Blank> names are skipped. Returns a report at the first path that
// PovStringRefusal rejects; lines then holds a partial list, which the caller does not use.
std::optional<ErrorReport> CollectIncludes(const SceneState& scene, const LibraryObject& object,
                                           std::vector<std::string>& lines,
                                           const std::string& reportFile) {
    std::unordered_set<std::string> objects, materials;
    const auto add = [&](const std::string& folder, const std::string& name,
                         std::unordered_set<std::string>& seen) -> std::optional<ErrorReport> {
        if (name.empty() || name == kBlank || !seen.insert(name).second) return std::nullopt;
        const std::string path = PovFileName(scene.ProgramFolder, folder + name);
        if (const auto refused = PovStringRefusal(path)) {
            return ErrorReport{
                RefusalMessage("The include file name", "a POV-Ray script", *refused, path),
                kErrorUnsafePath, "Render", reportFile};
        }
        lines.push_back("#include \"" + path + "\"");
        return std::nullopt;
    };
    // Material files first, as in scene scripts: object files may use the materials they
    // declare, and POV-Ray needs a name declared before it is used.
    for (const auto& component : object.Components) {
        if (auto e = add(scene.MaterialsFolder, component.POVMatFile, materials)) return e;
        if (auto e = add(scene.ObjectsFolder, component.POVObjFile, objects)) return e;
    }
    return std::nullopt;
}

} // namespace

std::string PreviewBasePath(const SceneState& scene) {
    return JoinPath(JoinPath(scene.ProgramFolder, "Scenes"), "ObjectPreview");
}

// r is the box diagonal, the unit of camera distance. A diagonal that is zero, infinite or NaN
// (NaN fails r > 0) gives false.
bool HasPreviewBox(const LibraryObject& object) {
    const LockedVector& b = object.BBox;
    const float r = std::sqrt(b.X * b.X + b.Y * b.Y + b.Z * b.Z);
    return r > 0 && std::isfinite(r);
}

bool WritePreviewScript(const SceneState& scene, std::int32_t objectIndex, bool showBox,
                        const PreviewOptions& preview, Ui& ui) {
    const std::string base = PreviewBasePath(scene);
    const auto fail = [&](const ErrorReport& report) {
        ShowErrorReport(ui, report);
        return false;
    };
    // Object indices are 1-based: 0, or any index past LibraryCount, is refused before Element is
    // called.
    if (objectIndex < 1 || objectIndex > scene.LibraryCount()) {
        return fail({"There is no library object " + std::to_string(objectIndex), kErrorBadValue,
                     "Render", base});
    }
    const LibraryObject& object = Element(scene.Library, objectIndex);
    if (!HasPreviewBox(object)) {
        return fail({"The object's bounding box has no size", kErrorBadValue, "Render", base});
    }
    const LockedVector& b = object.BBox;
    // Recomputed here the same way as in HasPreviewBox; it drives the camera distance and the axis
    // scale.
    const float r = std::sqrt(b.X * b.X + b.Y * b.Y + b.Z * b.Z);
    const auto previewWidth = LeadingDouble(preview.PreviewWidth);
    const auto previewHeight = LeadingDouble(preview.PreviewHeight);
    // Written as !(x > 0) so that NaN is refused along with 0 and negatives; the camera ratio
    // below divides by the height.
    if (!(previewWidth > 0) || !(previewHeight > 0)) {
        return fail({"Division by zero: the object preview size must be above 0", kErrorBadValue,
                     "Render", base});
    }
    std::vector<std::string> includes;
    // Includes are gathered before the file is opened, so a refused path leaves no new script
    // behind.
    if (auto e = CollectIncludes(scene, object, includes, base)) return fail(*e);

    TextFileWriter writer;
    if (!writer.Open(base + ".pov")) return fail(ErrnoReport(writer.Error(), "Render", base));
    pov::ScriptText out(writer.Buffer());
    const PreviewCamera camera = PlaceCamera(preview.View, r, object.BBoxO);
    out.Line("/*");
    out.Blank(2);
    out.Line("*/");
    out.Line("global_settings {");
    out.Line("  ambient_light rgb <1,1,1>");
    out.Line("  max_trace_level 20");
    out.Line("  }");
    out.Blank();
    out.Line(preview.RedVersion ? "#declare Arbolith_RedObjects = true;"
                                : "#declare Arbolith_RedObjects = false;");
    out.Line("#declare Arbolith_Animation = false;");
    out.Line("#declare Arbolith_Frame = 0;");
    out.Line("#declare Arbolith_Time = 0;");
    out.Line("#declare Arbolith_Season = ", pov::Pd(CodeOf(scene.Season)), ";");
    out.Line("background { color ", Col(preview.BackColour, 1), " }");
    out.Line("camera {");
    out.Line("location ", Vec(camera.camera));
    out.Line("sky       < 0,1,0>");
    out.Line("up        <        0.0,         1.0,         0.0>");
    // The aspect ratio of the output image: 640 by 480 gives right 1.333, so the image is not
    // stretched.
    out.Line("right     < ", Sd(previewWidth / previewHeight), ",         0.0,         0.0>");
    out.Line("angle 8");
    out.Line("look_at ", Vec(object.BBoxO));
    out.Line("}");
    out.Blank();
    out.Line("light_source { ", Vec(camera.light));
    out.Line("color rgb <1, 1, 1>");
    out.Line("}");
    out.Blank(3);
    WriteRedDeclarations(out);
    out.Blank();
    for (const auto& line : includes) out.Line(line);
    out.Blank();
    out.Line("// Object Location and Material List Follows:");
    out.Blank();
    WriteComponents(out, object, preview);
    if (showBox) WriteBox(out, object);
    if (preview.Axes) WriteAxes(out, r);
    if (preview.GridValue != 0) WriteGrid(out, preview.GridValue);
    // Checked once after everything is written, because any Put may have met an infinity or NaN.
    // The half-written file is then abandoned and removed instead of committed.
    if (!out.AllFinite()) {
        writer.Abandon();
        std::remove((base + ".pov").c_str());
        return fail(
            {"A value of the object is not a finite number", kErrorBadValue, "Render", base});
    }
    if (!writer.Commit()) return fail(ErrnoReport(writer.Error(), "Render", base));
    return true;
}

bool RenderObjectPreview(const SceneState& scene, std::int32_t object, bool showBox,
                         const RenderOptions& options, const PreviewOptions& preview,
                         const SettingsStore& settings, ProcessLauncher& launcher, Ui& ui,
                         const StoreWindows& storeWindows) {
    // Skipped when storeWindows is empty. A failed script returns before the INI file is written
    // or POV-Ray is started.
    if (storeWindows) storeWindows();
    if (!WritePreviewScript(scene, object, showBox, preview, ui)) return false;
    ui.HideProgress();
    if (storeWindows) storeWindows();
    // A failed INI is reported; POV-Ray is still started on whatever INI is there.
    CreatePreviewIniFile(scene, options, preview, ui);
    // The INI path is the same base path with the .INI extension. StartPOVRay shows its own
    // message before it returns false.
    return StartPOVRay(PreviewBasePath(scene) + ".INI", scene, settings, launcher, ui);
}

} // namespace arbolith
