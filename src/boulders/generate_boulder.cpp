/*
 * Carries out Generate Boulder in a fixed order. It checks the name and sphere count, looks for a
 * rock of that name in the boulder group and asks before overwriting it, writes the include file,
 * and only then creates or refills the library entry. Every step that fails returns 0 before the
 * library is changed. A preview, when one is passed and AutoPreview is set, runs after the entry
 * is filled. Both public overloads share Generate and differ only in whether a preview is passed.
 */
#include "boulders/generate_boulder.h"

#include "boulders/boulder_entry.h"
#include "boulders/boulder_include.h"
#include "boulders/boulder_sphere.h"
#include "core/error_report.h"
#include "core/paths.h"
#include "core/scene_state.h"
#include "core/text_file.h"
#include "core/ui.h"
#include "placement/pick_random.h"
#include "render/preview_script.h"

#include <cmath>

namespace arbolith {
namespace {

constexpr const char* kModule = "GenerateBoulder";

bool CheckName(const std::string& name, Ui& ui) {
    if (name.empty()) {
        ui.Message("You must enter a Name for this Boulder\r\rNOTE: Choose a suitable name now, "
                   "since this name will be used within the POV-Ray *.inc file and cannot be "
                   "easily changed later.",
                   MessageIcon::Exclamation);
        return false;
    }
    // This check is reached only for non-empty names.
    if (!IsValidBoulderName(name)) {
        ui.Message("The name '" + name +
                       "' cannot be used for a Boulder.\rUse only letters, "
                       "digits and underscores, and do not start the name with a digit, since the "
                       "name becomes part of the POV-Ray *.inc file name and of its object names.",
                   MessageIcon::Exclamation);
        return false;
    }
    return true;
}

// The number of spheres, rounded halves to even; negative counts make none.
bool SphereCount(double dents, int& count, Ui& ui) {
    // Under the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(dents);
    // The negated form also refuses a NaN count, because any comparison with NaN is false.
    if (!(rounded <= kMaxBoulderSpheres)) {
        ui.Message("The total number of Lumps & Dimples cannot be more than " +
                       std::to_string(kMaxBoulderSpheres) + ".",
                   MessageIcon::Exclamation);
        return false;
    }
    // A negative count such as -3 becomes 0. The rock is still written, with only its base sphere.
    count = rounded > 0 ? static_cast<int>(rounded) : 0;
    return true;
}

// 1-based position of the rock of that name, 0 when there is none. Objects of the same name in
// other groups are different objects.
std::int32_t FindRock(const SceneState& scene, const std::string& name) {
    // The scan is linear, and the first matching entry wins.
    for (std::int32_t i = 1; i <= scene.LibraryCount(); ++i) {
        const LibraryObject& object = Element(scene.Library, i);
        if (object.Name == name && object.Group == kBoulderGroup) return i;
    }
    return 0;
}

// Any answer other than Ok, including closing the box, keeps the existing rock.
bool ConfirmOverwrite(const std::string& name, Ui& ui) {
    // Cancel is the default so that nothing is replaced without a clear answer.
    return ui.Ask("An object called '" + name +
                      "' already exists.\rDo you want to overwrite "
                      "this object?",
                  Buttons::OkCancel, MessageIcon::Exclamation, "Overwrite Existing Object?",
                  Answer::Cancel) == Answer::Ok;
}

// Writes the include file through a temporary file, so a failure keeps the previous rock.
bool WriteRockFile(const std::string& path, const std::string& name, int count,
                   const BoulderParams& params, const UniformSource& uniform, Ui& ui) {
    TextFileWriter out;
    if (!out.Open(path, TextFileWriter::Mode::AtomicReplace)) {
        ShowErrorReport(ui, ErrnoReport(out.Error(), kModule, path));
        return false;
    }
    // The spheres are drawn only after the file opens, so a failed open consumes no random values.
    WriteBoulderInclude(out, name, MakeBoulderSpheres(params, count, uniform));
    // Errors from Open and from Commit give the same report, tagged with this module and the path.
    if (!out.Commit()) {
        ShowErrorReport(ui, ErrnoReport(out.Error(), kModule, path));
        return false;
    }
    return true;
}

std::int32_t Generate(SceneState& scene, const BoulderParams& params, const BoulderPreview* preview,
                      Ui& ui) {
    const std::string& name = params.Name;
    if (!CheckName(name, ui)) return 0;
    int count = 0;
    if (!SphereCount(params.Dents, count, ui)) return 0;

    std::int32_t target = FindRock(scene, name);
    // Declining returns before any file is written or any random value is drawn.
    if (target != 0 && !ConfirmOverwrite(name, ui)) return 0;

    // The generator continues from wherever the last reseeding left it.
    const UniformSource uniform = [&scene] { return UniformRandom(scene); };
    const std::string path = JoinPath(scene.ObjectsFolder, BoulderFileName(name));
    if (!WriteRockFile(path, name, count, params, uniform, ui)) return 0;

    // A new entry is appended only after the file is written. Its 1-based position is the new
    // library count.
    if (target == 0) {
        scene.Library.emplace_back();
        target = scene.LibraryCount();
    }
    // Refilling an existing entry keeps its translation and rotation, because FillBoulderEntry
    // does not touch them.
    FillBoulderEntry(Element(scene.Library, target), params);

    // A preview that fails reports itself; the rock is made all the same.
    if (params.AutoPreview && preview) {
        RenderObjectPreview(scene, target, false, preview->Render, preview->Preview,
                            preview->Settings, preview->Launcher, ui, preview->StoreWindows);
    }

    // This message is shown even when the preview has reported a failure.
    ui.Message("Rock Object: " + name +
                   " generated successfully.\rUse the Object Library "
                   "Editor to alter its Material and its default translation, scale and rotation.",
               MessageIcon::Information);
    return target;
}

} // namespace

std::int32_t GenerateBoulder(SceneState& scene, const BoulderParams& params,
                             const BoulderPreview& preview, Ui& ui) {
    // The address of the caller's preview is used only during the call.
    return Generate(scene, params, &preview, ui);
}

std::int32_t GenerateBoulder(SceneState& scene, const BoulderParams& params, Ui& ui) {
    // A null preview skips the preview step whatever params.AutoPreview says.
    return Generate(scene, params, nullptr, ui);
}

} // namespace arbolith
