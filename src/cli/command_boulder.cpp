/*
 * Generates a rock from command-line parameters and writes its include file into the objects
 * folder; with --save it also saves the whole library to library.olf. NoPreviewLauncher refuses
 * every preview, and HeldReportUi delays information messages until the outcome is known. With
 * --save, an existing include is first copied to a ".kept" file, which is put back if the library
 * save fails and removed otherwise. The include path is printed, followed by the library path when
 * it was saved.
 */
#include "boulders/boulder_include.h"
#include "boulders/generate_boulder.h"
#include "cli/commands.h"
#include "core/paths.h"
#include "library/library_file.h"
#include "render/pov_launcher.h"
#include "render/render_options.h"

#include <filesystem>
#include <ostream>
#include <utility>
#include <vector>

namespace arbolith::cli {

namespace {
// The command line never shows the object preview of a new rock.
class NoPreviewLauncher : public ProcessLauncher {
  public:
    // Every launch returns a start failure, so nothing is ever started for a preview.
    RunOutcome Start(const std::string&, const std::vector<std::string>&,
                     const std::string&) override {
        return StartFailure("no preview from the command line");
    }
};

// Holds back the "generated successfully" report until the library entry is saved too, so that
// a failed save never follows a success.
class HeldReportUi : public Ui {
  public:
    explicit HeldReportUi(Ui& ui) : ui_(ui) {}
    void ShowProgress(int percent, const std::string& text, bool cancelVisible) override {
        ui_.ShowProgress(percent, text, cancelVisible);
    }
    void HideProgress() override { ui_.HideProgress(); }
    bool CancelRequested() override { return ui_.CancelRequested(); }
    void ClearCancel() override { ui_.ClearCancel(); }
    // Only Information messages are held; warnings and errors pass through at once.
    void Message(const std::string& text, MessageIcon icon, const std::string& title) override {
        if (icon == MessageIcon::Information) {
            held_.push_back({text, title});
        } else {
            ui_.Message(text, icon, title);
        }
    }
    Answer Ask(const std::string& text, Buttons buttons, MessageIcon icon, const std::string& title,
               Answer defaultAnswer) override {
        return ui_.Ask(text, buttons, icon, title, defaultAnswer);
    }
    std::string Input(const std::string& prompt, const std::string& title,
                      const std::string& defaultText) override {
        return ui_.Input(prompt, title, defaultText);
    }
    void Beep() override { ui_.Beep(); }
    void SetBusy(bool busy) override { ui_.SetBusy(busy); }
    // Held messages are replayed in their original order and the list is emptied, so a second
    // Release shows nothing.
    void Release() {
        for (const auto& [text, title] : held_) ui_.Message(text, MessageIcon::Information, title);
        held_.clear();
    }

  private:
    Ui& ui_;
    std::vector<std::pair<std::string, std::string>> held_;
};

// An absent option gives the fallback, while a value outside 0 to high throws a UsageError from
// IntValue instead of falling back.
int SliderValue(const Arguments& args, const std::string& option, int fallback, int high) {
    auto value = args.IntValue(option, 0, high);
    return value ? static_cast<int>(*value) : fallback;
}
} // namespace

int RunBoulder(CliSession& session) {
    const Arguments& args = session.args;
    BoulderParams params;
    params.Name = args.Positional()[0];
    if (auto size = args.Value("--size")) {
        // "--size 2,1,3" gives ScaleX 2, ScaleY 1 and ScaleZ 3; any other count is a usage error.
        const auto xyz = NumberList(*size, 3, "--size");
        params.ScaleX = static_cast<float>(xyz[0]);
        params.ScaleY = static_cast<float>(xyz[1]);
        params.ScaleZ = static_cast<float>(xyz[2]);
    }
    // --dents is bounded by kMaxBoulderSpheres, while the sliders below stop at 20.
    if (auto dents = args.IntValue("--dents", 0, kMaxBoulderSpheres)) params.Dents = *dents;
    params.DimpleLumpRatio = SliderValue(args, "--ratio", params.DimpleLumpRatio, 20);
    params.DimpleSize = SliderValue(args, "--dimple-size", params.DimpleSize, 20);
    params.DimpleStrength = SliderValue(args, "--dimple-strength", params.DimpleStrength, 20);
    params.LumpSize = SliderValue(args, "--lump-size", params.LumpSize, 20);
    params.LumpStrength = SliderValue(args, "--lump-strength", params.LumpStrength, 20);
    params.AutoPreview = false;

    const RenderOptions render;
    const PreviewOptions preview;
    NoPreviewLauncher launcher;
    const bool save = args.Has("--save");
    const std::string include = JoinPath(session.scene.ObjectsFolder, BoulderFileName(params.Name));
    // With --save the include and the library entry go together: the rock it replaces is kept
    // until the library is saved, and put back when that fails.
    std::error_code ec;
    const std::string kept = include + ".kept";
    // Without --save no copy is kept.
    const bool replacing = save && std::filesystem::exists(include, ec);
    if (replacing) {
        std::filesystem::copy_file(include, kept, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        // A failed copy stops the command before anything is generated.
        if (ec) {
            session.err << "Cannot keep a copy of " << include << ": " << ec.message() << "\n";
            return kExitFailure;
        }
    }
    HeldReportUi ui(session.ui);
    const std::int32_t index = GenerateBoulder(
        session.scene, params, BoulderPreview{render, preview, session.store, launcher}, ui);
    // An index of 0 means generation failed: the kept copy is removed and any held information
    // messages are still shown.
    if (index == 0) {
        if (replacing) std::filesystem::remove(kept, ec);
        ui.Release();
        return kExitFailure;
    }
    if (save) {
        const std::string master = JoinPath(session.scene.ProgramFolder, "library.olf");
        // The save reports through session.ui rather than the held ui, so its errors appear
        // immediately.
        if (!ExportPOVLibrary(session.scene.Library, master, kWholeLibrary, false, session.ui)) {
            if (replacing) {
                // The old include goes back over the new one; a brand-new rock's include is
                // removed so that no include is left without a library entry.
                std::filesystem::rename(kept, include, ec);
            } else {
                std::filesystem::remove(include, ec);
            }
            session.err << "The rock was not added: the library could not be saved.\n";
            return kExitFailure;
        }
        if (replacing) std::filesystem::remove(kept, ec);
        // Released only after the save succeeded, so a success report never comes before a save
        // failure.
        ui.Release();
        session.out << include << "\n" << master << "\n";
        return kExitSuccess;
    }
    ui.Release();
    session.out << include << "\n";
    return kExitSuccess;
}

} // namespace arbolith::cli
