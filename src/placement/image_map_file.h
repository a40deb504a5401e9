#pragma once
// The placement image map in files: loading the picture a scene names, importing another one and
// exporting the painting as a 24-bit Windows bitmap (so that marker colours come back exactly).

#include "core/picture_loader.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "placement/image_map.h"

#include <string>

namespace arbolith {

// Reads a picture into the image map: its top-left 256 x 256 pixels, grey ones (the terrain an
// exported map was drawn over) and those beyond the picture unpainted. On failure the picture is
// left as it was and error says why.
bool ReadImageMapPicture(PictureLoader& loader, const std::string& path, ImageMapPicture& picture,
                         std::string& error);

// "Import": the chosen picture's paint replaces the map and the picture becomes the scene's
// SurfaceMap; the engine reads it from now on. False (nothing
// changed, nothing shown) when the picture cannot be read.
bool ImportImageMap(SceneState& scene, PictureLoader& loader, const std::string& path,
                    ImageMapPicture& picture);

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
