#pragma once
// Compositing the render passes of a still image or of animation frames into the final image,
// one row at a time.

#include "compositing/merge_pixels.h"

#include <string>

namespace arbolith {

class PictureLoader;
class Ui;

struct MergeOptions {
    bool IncludeFalseShadows = false;
    // The background is the bitmap POVFile + "-R0.bmp" instead of the "-R0" Targa pass.
    bool UseBitmapBackground = false;
    // Threads the rows are shared among; 0: one per core.
    unsigned Threads = 0;
};

// The threads a merge with these options uses.
unsigned MergeThreadCount(const MergeOptions& options);

// The pass file of a frame (-1: the still image) in the Scenes folder, e.g. "-R1" for frame 7:
// <ProgramFolder>/Scenes/<POVFile>-R1-0007.tga. Empty for frame numbers without four digits.
std::string PassFileName(const SceneState& scene, const std::string& passTag, int frame);
std::string PassFileName(const std::string& programFolder, const std::string& baseName,
                         const std::string& passTag, int frame);
// The bitmap background, the same for every frame.
std::string BitmapBackgroundFileName(const SceneState& scene);

// The background file a merge of frames firstFrame .. lastFrame (-1, -1: the still image) would
// read and does not find: the bitmap, or the first missing "-R0" pass. Empty when all are there.
std::string MissingBackground(int firstFrame, int lastFrame, const SceneState& scene,
                              const MergeOptions& options);
// What a merge says when the background file path is missing: which file and how to make it.
std::string MissingBackgroundText(const std::string& path);

// Merges frames firstFrame .. lastFrame (-1, -1: the still image). Each "-Final" file appears
// only once it is complete. Problems are reported through ui; false when the merge stopped.
// loader decodes the bitmap background and may be null when no bitmap is used.
bool MergeFiles(int firstFrame, int lastFrame, MergeState& merge, const SceneState& scene,
                const MergeOptions& options, PictureLoader* loader, Ui& ui);
// The same with the rendered passes and the merged image named after passName instead of
// POVFile (a farm job's own name); the background keeps POVFile.
bool MergeFiles(int firstFrame, int lastFrame, MergeState& merge, const SceneState& scene,
                const MergeOptions& options, PictureLoader* loader, Ui& ui,
                const std::string& passName);

} // namespace arbolith
