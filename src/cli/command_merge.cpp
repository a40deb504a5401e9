/*
 * Merges the rendered passes of a loaded scene into final images, for one frame range or for a
 * single still, and prints the final file names. FrameRange parses --frames. RunMerge checks the
 * pass name and confirms that background images exist for the chosen frames. Only after both
 * checks does it call MergeFiles with a module picture loader.
 */
#include "cli/background_help.h"
#include "cli/commands.h"
#include "compositing/merge_files.h"
#include "compositing/merge_pixels.h"
#include "core/number_text.h"
#include "platform/module_picture_loader.h"

#include <ostream>
#include <vector>

namespace arbolith::cli {

namespace {

// "A-B" or "A": the frame range to merge.
std::pair<int, int> FrameRange(const std::string& text) {
    // With no dash, find returns npos, so substr(0, npos) is the whole text and last repeats
    // first. "7" gives 7 to 7, and "1-120" gives 1 and 120.
    const auto dash = text.find('-');
    const auto first = ParseNumber(text.substr(0, dash));
    const auto last = dash == std::string::npos ? first : ParseNumber(text.substr(dash + 1));
    // The comparisons with the int casts reject fractions such as "1.5-3". First must be at least
    // 1, last must not come before first, and last must be at most 9999.
    if (!first || !last || *first < 1 || *last < *first || *last > 9999 ||
        *first != static_cast<int>(*first) || *last != static_cast<int>(*last)) {
        throw UsageError("--frames takes a range such as 1-120 (frames 1 to 9999)");
    }
    return {static_cast<int>(*first), static_cast<int>(*last)};
}

} // namespace

int RunMerge(CliSession& session) {
    if (!session.LoadSceneFile(session.args.Positional()[0])) return kExitFailure;
    // -1 for both ends marks that no frame range was given.
    int first = -1;
    int last = -1;
    if (auto frames = session.args.Value("--frames")) std::tie(first, last) = FrameRange(*frames);
    MergeOptions options;
    options.IncludeFalseShadows = session.args.Has("--false-shadows");
    options.UseBitmapBackground = session.args.Has("--bmp");
    const std::string passName = session.args.Value("--passes").value_or("");
    // The pass name is used as a file name. A slash, "." or ".." is refused, so it can only name a
    // file, not a folder path.
    if (passName.find('/') != std::string::npos || passName == "." || passName == "..") {
        throw UsageError("--passes takes a file name without folders");
    }
    std::vector<int> frames;
    // The first != -1 test leaves frames empty without --frames, so MissingBackgroundOf is called
    // with no frame list.
    for (int frame = first; first != -1 && frame <= last; ++frame) frames.push_back(frame);
    const std::string missing =
        MissingBackgroundOf(session.scene, frames, options.UseBitmapBackground);
    if (!missing.empty()) {
        session.err << MissingBackgroundHelp(missing, session.args.Positional()[0],
                                             session.args.Value("--frames").value_or(""), "",
                                             options.UseBitmapBackground);
        return kExitFailure;
    }
    MergeState merge;
    ModulePictureLoader loader;
    if (!MergeFiles(first, last, merge, session.scene, options, &loader, session.ui, passName)) {
        return kExitFailure;
    }
    // Without --frames, first and last are both -1, so this loop runs once and prints the name for
    // frame -1. With --frames 1-3 it prints three names.
    for (int frame = first; frame <= last; ++frame) {
        // Without --passes, the scene's POV file name is the base of each final name.
        session.out << PassFileName(session.scene.ProgramFolder,
                                    passName.empty() ? session.scene.POVFile : passName, "-Final",
                                    frame)
                    << "\n";
    }
    return kExitSuccess;
}

} // namespace arbolith::cli
