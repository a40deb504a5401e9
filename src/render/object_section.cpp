/*
 * Writes the object section of a scene script: first the #include lines for the material and
 * object files of object sets whose QualityLevel is above zero, then one line per placed instance.
 * The text of each component up to its transform is built once per library object by
 * PrepareObjects, so each instance only adds its own transform. Copies standing on the terrain are
 * culled by view and screen size, while copies on a flight path in an animation frame are always
 * written. A shared allFinite flag gathers whether every number written was finite, and a
 * non-finite value fails the section only after the loop ends.
 */
#include "render/object_section.h"

#include "core/library_type.h"
#include "core/number_text.h"
#include "core/output_text.h"
#include "core/paths.h"
#include "render/pov_file_names.h"
#include "render/pov_text.h"
#include "render/view_culling.h"

#include <unordered_set>

namespace arbolith {

namespace {

using pov::Sd;
using pov::Vec;

// Component file fields holding this marker name no file; IsIncludable skips it along with an
// empty name, and ComponentPrefix leaves out the material block when POVMatFile equals it.
constexpr const char* kBlank = "<Blank>";

bool IsIncludable(const std::string& name) { return !name.empty() && name != kBlank; }

// Returns a report only when PovStringRefusal finds a reason the path cannot stand between quotes
// in a script; the report carries the path itself as its file.
std::optional<ErrorReport> UnsafeInclude(const std::string& path) {
    const auto refused = PovStringRefusal(path);
    if (!refused) return std::nullopt;
    return ErrorReport{RefusalMessage("The include file name", "a POV-Ray script", *refused, path),
                       kErrorUnsafePath, "Render", path};
}

// Text of one component up to the instance transform, fixed for the whole section.
std::string ComponentPrefix(const LibraryObject& object, const LibraryComponent& component,
                            RenderType pass, bool& allFinite) {
    std::string text;
    pov::ScriptText out(text);
    // Each library transform step is written only when it differs from identity (scale 1, rotation
    // 0, translation 0), so an object with an identity library transform adds no lines here.
    const auto libraryTransform = [&] {
        const auto& s = object.Scale;
        const auto& r = object.Rotate;
        const auto& t = object.Translate;
        if (s.X != 1 || s.Y != 1 || s.Z != 1) out.Append("\nscale ", Vec(s));
        if (r.X != 0 || r.Y != 0 || r.Z != 0) out.Append("\nrotate ", Vec(r));
        if (t.X != 0 || t.Y != 0 || t.Z != 0) out.Append("\ntranslate ", Vec(t));
    };
    // In both mask passes a component with its own materials uses its mask object, and any other
    // component gets the all-red material; here the material block comes before the library
    // transform, while in the other passes it follows it.
    if (pass == RenderType::ObjectsMask || pass == RenderType::ShadowsMask) {
        if (IsSet(component.UseOwnMaterials)) {
            out.Append("\nobject { ", component.POVMaskName);
        } else {
            out.Append("\nobject { ", component.POVName,
                       "\n  material {\n    Arbolith_AllRedMaterial\n    }");
        }
        libraryTransform();
    } else {
        out.Append("\nobject { ", component.POVName);
        libraryTransform();
        if (!IsSet(component.UseOwnMaterials) && component.POVMatFile != kBlank) {
            out.Append("\nmaterial {\n  ", component.POVMatName, "\n  }");
        }
    }
    // allFinite is only ever cleared, so one non-finite number in any prefix keeps the section's
    // flag false.
    allFinite = allFinite && out.AllFinite();
    return text;
}

// prefixes[c] belongs to Components[c] of the same library object; AppendCopy pairs them by that
// index.
struct PreparedObject {
    std::vector<std::string> prefixes; // one per component
};

// Written after the library transform inside the same object block, so the instance's scale,
// rotation and position act on the already placed library object; identity steps are left out as
// above.
void AppendInstanceTransform(pov::ScriptText& out, const PlacedInstance& instance) {
    const auto& s = instance.Scale;
    const auto& r = instance.Rotation;
    const auto& p = instance.Position;
    if (s.X != 1 || s.Y != 1 || s.Z != 1) out.Append("\nscale ", Vec(s));
    if (r.X != 0 || r.Y != 0 || r.Z != 0) out.Append("\nrotate ", Vec(r));
    if (p.X != 0 || p.Y != 0 || p.Z != 0) out.Append("\ntranslate ", Vec(p));
}

// POV-Ray applies transforms in the order they appear: the instance's scale and rotation, the
// offset's turn, the instance position, then the path's z and x turns, the offset position, the
// path's y turn and the path position. So the offset position is turned only by DirX, while the
// instance position is turned by all three path angles.
void AppendFlightTransform(pov::ScriptText& out, const PlacedInstance& instance,
                           const TrajectoryPoint& point, const TrajectoryPoint& offset) {
    const auto& s = instance.Scale;
    const auto& r = instance.Rotation;
    const auto& p = instance.Position;
    if (s.X != 1 || s.Y != 1 || s.Z != 1) out.Append("\nscale ", Vec(s));
    if (r.X != 0 || r.Y != 0 || r.Z != 0) out.Append("\nrotate ", Vec(r));
    if (offset.DirX != 0 || offset.DirY != 0 || offset.DirZ != 0) {
        out.Append("\nrotate ", Vec(offset.DirX, offset.DirY, offset.DirZ));
    }
    if (p.X != 0 || p.Y != 0 || p.Z != 0) out.Append("\ntranslate ", Vec(p));
    // The "z*" and "x*" forms turn about one axis by a single number; DirZ and DirY are negated
    // here, while DirX below is used as it stands.
    out.Append("\nrotate z*", Sd(-point.DirZ));
    out.Append("\nrotate x*", Sd(-point.DirY));
    if (offset.PosX != 0 || offset.PosY != 0 || offset.PosZ != 0) {
        out.Append("\ntranslate ", Vec(offset.PosX, offset.PosY, offset.PosZ));
    }
    out.Append("\nrotate y*", Sd(point.DirX));
    out.Append("\ntranslate ", Vec(point.PosX, point.PosY, point.PosZ));
}

} // namespace

// Sets are walked 1-based through Element, and a library object belongs to a set when its
// LibraryTypeName equals the set's Type. Lines are added in encounter order, with a component's
// material line before its object line. On the first refused path the report is returned at once,
// and the lines already pushed stay in lines.
std::optional<ErrorReport> CollectIncludeLines(const SceneState& scene,
                                               std::vector<std::string>& lines, Ui& ui) {
    ui.ShowProgress(0, "Sorting *.INC files...", false);
    std::unordered_set<std::string> materials;
    std::unordered_set<std::string> objects;
    const std::int32_t setCount = scene.ObjectCount();
    std::vector<std::string> typeOfLibrary;
    // Type names are computed once per library object rather than once per set and object pair.
    typeOfLibrary.reserve(scene.Library.size());
    for (const auto& object : scene.Library) {
        typeOfLibrary.push_back(LibraryTypeName(object));
    }
    for (std::int32_t index = 1; index <= setCount; ++index) {
        // Progress before each set: with setCount 4, index 1 to 4 shows 0, 25, 50 and 75. With
        // setCount 0 the loop does not run, so nothing divides by zero.
        ui.ShowProgress((index * 100 - 100) / setCount, "", false);
        const SceneObject& set = Element(scene.Objects, index);
        if (set.QualityLevel <= 0) continue;
        for (std::size_t lib = 0; lib < scene.Library.size(); ++lib) {
            if (typeOfLibrary[lib] != set.Type) continue;
            for (const auto& component : scene.Library[lib].Components) {
                // insert().second is true only the first time a file name is seen, so a file
                // shared by many components or sets is included once. Names are compared before
                // the folder is joined on, and materials and objects keep separate sets.
                if (IsIncludable(component.POVMatFile) &&
                    materials.insert(component.POVMatFile).second) {
                    const std::string path = PovFileName(
                        scene.ProgramFolder, scene.MaterialsFolder + component.POVMatFile);
                    if (auto failure = UnsafeInclude(path)) return failure;
                    lines.push_back("#include \"" + path + "\"");
                }
                if (IsIncludable(component.POVObjFile) &&
                    objects.insert(component.POVObjFile).second) {
                    const std::string path = PovFileName(
                        scene.ProgramFolder, scene.ObjectsFolder + component.POVObjFile);
                    if (auto failure = UnsafeInclude(path)) return failure;
                    lines.push_back("#include \"" + path + "\"");
                }
            }
        }
    }
    return std::nullopt;
}

namespace {

// The fixed text of every component of every library object, in library order.
std::vector<PreparedObject> PrepareObjects(const SceneState& scene, bool& allFinite) {
    // One entry per library object, so LibraryIndex - 1 is a valid index for any LibraryIndex that
    // passes the range check in WriteObjectSection. Prefixes are built even for objects whose sets
    // are off.
    std::vector<PreparedObject> prepared(scene.Library.size());
    for (std::size_t i = 0; i < scene.Library.size(); ++i) {
        for (const auto& component : scene.Library[i].Components) {
            prepared[i].prefixes.push_back(
                ComponentPrefix(scene.Library[i], component, scene.CurrentRenderType, allFinite));
        }
    }
    return prepared;
}

// The on-screen size of a copy standing on the terrain, or nothing when it is left out: its set
// is switched off, it is out of view, or the camera stands exactly on it and cannot size it.
std::optional<float> ScreenSizeOfStandingCopy(const SceneState& scene, const ViewFrame& view,
                                              const PlacedInstance& instance,
                                              const LibraryObject& object) {
    // ObjectIndex is checked against the 1-based range before Element uses it.
    if (instance.ObjectIndex < 1 || instance.ObjectIndex > scene.ObjectCount()) return {};
    if (Element(scene.Objects, instance.ObjectIndex).QualityLevel <= 0) return {};
    const auto& p = instance.Position;
    // One radius, taken from the bounding box scaled by the instance scale, serves both the view
    // test and the screen size.
    const double r = ViewFrame::Radius(object.BBox, instance.Scale);
    if (!view.InView(p.X, p.Y, p.Z, r)) return {};
    const float s = view.Distance(p.X, p.Y, p.Z);
    // A zero distance is rejected here, before ScreenSize uses it.
    if (s == 0) return {};
    return view.ScreenSize(r, s);
}

// The report names no file, only the path and the frame.
ErrorReport NoFlightPositionError(const FlightPath& path, std::int32_t frame) {
    return ErrorReport{"Flight path \"" + path.Name + "\" has no position for animation frame " +
                           std::to_string(frame),
                       kErrorBadValue, "Render", ""};
}

// One copy's line: every component large enough on screen (a flying copy shows them all),
// each moved into place by the copy's transform.
void AppendCopy(std::string& buffer, const LibraryObject& object, const PreparedObject& prepared,
                const std::string& transform, std::optional<float> screenSize) {
    // Each shown component becomes prefix, transform and "\n}", closing the object block the
    // prefix opened, and all of a copy's components share one line ended by "\r\n". An empty
    // screenSize skips no component. A copy whose components are all too small still writes its
    // "\r\n" and is counted in Taken.
    const auto& components = object.Components;
    for (std::size_t c = 0; c < components.size(); ++c) {
        if (screenSize && !PixelSizeOK(components[c], *screenSize)) continue;
        buffer.append(prepared.prefixes[c]);
        buffer.append(transform);
        buffer.append("\n}");
    }
    buffer.append("\r\n");
}

} // namespace

ObjectSectionResult WriteObjectSection(TextFileWriter& file, const SceneState& scene,
                                       const FrameInputs& frame, const TrajectoryPoint& camera,
                                       const RenderOptions& options, Ui& ui) {
    ObjectSectionResult result;
    std::vector<std::string> includes;
    // When include collection fails, nothing has been written to the file buffer yet.
    if (auto failure = CollectIncludeLines(scene, includes, ui)) {
        result.Status = RunStatus::Failed;
        result.Error = failure;
        return result;
    }
    pov::ScriptText out(file.Buffer());
    for (const auto& line : includes) out.Line(line);
    out.Blank();
    out.Line("// Object Location and Material List Follows:");
    out.Blank();

    std::string caption = "Exporting All Objects...";
    // An animated frame adds its frame number to the caption after a carriage return; a still
    // shows the first caption only.
    if (!frame.IsStill()) caption += "\rAnimation Frame Number: " + PForm(double(frame.Frame));
    ui.ShowProgress(0, caption, true);

    bool allFinite = true;
    const std::vector<PreparedObject> prepared = PrepareObjects(scene, allFinite);
    const ViewFrame view(camera, scene.ImageWidth, scene.ImageHeight, scene.ImageDiagonal,
                         NearObjectsLimit(options));
    // Flight paths apply only when Frame is 1 or more; in a still, an instance with a
    // FlightPathIndex goes through the standing copy's culling instead.
    const bool animated = frame.Frame >= 1;
    const auto instanceCount = static_cast<std::int64_t>(scene.PlacedInstances.size());
    result.Total = instanceCount;
    const auto libraryCount = static_cast<std::int32_t>(scene.Library.size());
    ProgressThrottle throttle;
    std::string transform;
    for (std::int64_t n = 0; n < instanceCount; ++n) {
        // Every 100th instance after the first updates progress through the throttle and checks
        // for cancel; with 1000 instances, n = 300 gives 30 percent. A cancel returns with a
        // partial section already in the buffer, and Taken counts the copies written so far.
        if (n % 100 == 0 && n > 0) {
            const int percent = static_cast<int>(n * 100 / instanceCount);
            if (throttle.ShouldUpdate(percent)) ui.ShowProgress(percent, "", true);
            if (ui.CancelRequested()) {
                result.Status = RunStatus::Cancelled;
                return result;
            }
        }
        const PlacedInstance& instance = scene.PlacedInstances[static_cast<std::size_t>(n)];
        // An instance with an out-of-range library index is skipped: it counts in Total but not in
        // Taken.
        if (instance.LibraryIndex < 1 || instance.LibraryIndex > libraryCount) continue;
        const LibraryObject& object = Element(scene.Library, instance.LibraryIndex);
        const bool onFlightPath = instance.FlightPathIndex > 0 && animated;

        // One transform string is reused for all instances and cleared each time; transformText
        // appends into it.
        transform.clear();
        pov::ScriptText transformText(transform);
        std::optional<float> screenSize;
        if (onFlightPath) {
            // An out-of-range flight path index skips only this copy, but a frame past the end of
            // the path's points or offsets fails the whole section. Element is 1-based, so a Frame
            // equal to the size still names the last entry.
            if (instance.FlightPathIndex > scene.FlightPathCount()) continue;
            const FlightPath& path = Element(scene.FlightPaths, instance.FlightPathIndex);
            if (static_cast<std::size_t>(frame.Frame) > path.FramePoints.size() ||
                static_cast<std::size_t>(frame.Frame) > path.FrameOffsets.size()) {
                result.Status = RunStatus::Failed;
                result.Error = NoFlightPositionError(path, frame.Frame);
                return result;
            }
            AppendFlightTransform(transformText, instance, Element(path.FramePoints, frame.Frame),
                                  Element(path.FrameOffsets, frame.Frame));
        } else {
            screenSize = ScreenSizeOfStandingCopy(scene, view, instance, object);
            if (!screenSize) continue;
            AppendInstanceTransform(transformText, instance);
        }
        // A non-finite transform does not stop the copy from being written; the failure is set
        // only after the loop.
        allFinite = allFinite && transformText.AllFinite();
        AppendCopy(file.Buffer(), object,
                   prepared[static_cast<std::size_t>(instance.LibraryIndex - 1)], transform,
                   screenSize);
        ++result.Taken;
        // The buffer is flushed after each copy once it is full, so a long section is written in
        // parts.
        file.FlushIfFull();
    }
    // This is the only failure set after the loop; Total and Taken stay filled in.
    if (!allFinite) {
        result.Status = RunStatus::Failed;
        result.Error = ErrorReport{"An object's position, rotation or scale is not a number",
                                   kErrorBadValue, "Render", ""};
    }
    return result;
}

} // namespace arbolith
