#pragma once
// The placement image map in files: loading the picture a scene names, importing another one and
// exporting the painting as a 24-bit Windows bitmap (so that marker colours come back exactly).

#include "core/picture_loader.h"
#include "core/run_outcome.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "placement/image_map.h"

#include <optional>
#include <string>

namespace arbolith {

// How a picture of another size than the map becomes the map.
enum class ImageMapFit {
    // Stretched or shrunk to 256 x 256, every pixel taken from the nearest one: no blending, so
    // marker colours stay exact and the whole picture covers the whole terrain.
    Scale,
    // Its top-left 256 x 256 pixels; the rest of a smaller picture stays unpainted.
    Crop,
};

// The paint of a decoded picture: grey pixels (the terrain an exported map was drawn over) and
// those beyond the picture unpainted.
ImageMapPicture ImageMapOfRaster(const PictureRaster& raster, ImageMapFit fit);

// Reads a picture into the image map, cropped as a scene's map always was. On failure the
// picture is left as it was and the report (module ReadImageMapPicture, the file) says why.
RunOutcome ReadImageMapPicture(PictureLoader& loader, const std::string& path,
                               ImageMapPicture& picture);

// Done: imported. Cancelled: the user kept the map as it was. Failed: not a picture; nothing
// changed, and the window says nothing (its file dialog offered pictures only), though Error
// holds the reader's words.
struct ImageMapImport : RunOutcome {
    int Width = 0; // of the picture
    int Height = 0;
    // Only for a picture of another size than the map: how it was fitted.
    std::optional<ImageMapFit> Fitted;
    // What was done with a picture of another size, for the window to show; "" otherwise.
    std::string Summary() const;
};

// "Import": the chosen picture's paint replaces the map and the picture becomes the scene's
// SurfaceMap; the engine reads it from now on. A picture of another size than 256 x 256 is
// scaled unless the user asks for it to be cropped (or cancels). Nothing changes unless it
// was imported.
ImageMapImport ImportImageMap(SceneState& scene, PictureLoader& loader, const std::string& path,
                              ImageMapPicture& picture, Ui& ui);

enum class SurfaceMapLoad {
    None,       // the scene names no picture: the map is unpainted, not read by the engine
    Loaded,     // the named picture's paint; the engine reads it
    Unreadable, // reported once; the map is unpainted, not read by the engine
};

// The image map step of loading a scene: the picture SurfaceMap names (relative names are taken
// from the program folder), its paint only. Without a
// usable picture the map starts empty, so that neither the painting nor the candidate points of
// an earlier scene reach this one.
SurfaceMapLoad LoadSurfaceMap(SceneState& scene, PictureLoader& loader, Ui& ui,
                              ImageMapPicture& picture);

// The picture as a bottom-up 24-bit Windows bitmap file; unpainted pixels are black.
std::string ImageMapBitmapBytes(const ImageMapPicture& picture);

// The painting kept with a scene: "<scene name>-map.bmp" in the scene's folder.
std::string PaintingPathBeside(const std::string& scenePath);

// Saving a scene whose painting changed: the paint goes (atomically) to PaintingPathBeside and
// SurfaceMap names that file, so the scene reopens with the same paint. A file that cannot be
// written is reported and leaves SurfaceMap alone; false then.
bool SavePaintingBeside(SceneState& scene, const ImageMapPicture& paint,
                        const std::string& scenePath, Ui& ui);

// "Export": writes the bitmap beside the target and renames it over the target. Returns 0 or the
// errno value; the SurfaceMap of the scene is not changed.
int ExportImageMap(const ImageMapPicture& picture, const std::string& path);

} // namespace arbolith
