/*
 * Finds the first background file that a merge would not find, and writes the message naming that
 * file together with the command line that renders it.
 */
#include "cli/background_help.h"

#include "compositing/merge_files.h"

namespace arbolith::cli {

std::string MissingBackgroundOf(const SceneState& scene, const std::vector<int>& frames,
                                bool bitmap) {
    MergeOptions options;
    options.UseBitmapBackground = bitmap;
    // No frames means the still image, which is asked for with -1 as both the first and the last
    // frame.
    if (frames.empty()) return MissingBackground(-1, -1, scene, options);
    for (const int frame : frames) {
        // Frames are checked in the order given and the first missing file is returned, so later
        // missing frames are not reported.
        std::string missing = MissingBackground(frame, frame, scene, options);
        if (!missing.empty()) return missing;
    }
    return {};
}

std::string MissingBackgroundHelp(const std::string& missing, const std::string& sceneFile,
                                  const std::string& frameList, const std::string& cameraPath,
                                  bool bitmap) {
    std::string text = "The background to merge onto is missing: " + missing + "\n";
    // For a bitmap background the help always shows the still-image render command, whatever
    // frameList holds.
    if (bitmap) {
        return text +
               "Put the Terragen image of the view there as a bitmap, or merge without "
               "--bmp onto the \"-R0\" Targa pass, which POV-Ray renders with\n"
               "  arbolith-cli render " +
               sceneFile + " --type 5\n";
    }
    text += "Put the Terragen image of the view there, or render the background (terrain, sky, "
            "water, fog and clouds without the objects) with POV-Ray:\n";
    if (frameList.empty()) return text + "  arbolith-cli render " + sceneFile + " --type 5\n";
    // When the camera path is not known, the command shows the placeholder NAME in place of a
    // quoted path.
    const std::string path = cameraPath.empty() ? "NAME" : "\"" + cameraPath + "\"";
    return text + "  arbolith-cli animate " + sceneFile + " --camera-path " + path + " --frames " +
           frameList + " --type 5\n  arbolith-cli run-queue\n";
}

} // namespace arbolith::cli
