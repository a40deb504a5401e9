#pragma once
// The placement image map in files: loading the picture a scene names, importing another one and
// exporting the painting as a 24-bit Windows bitmap (so that marker colours come back exactly).

#include "core/picture_loader.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "placement/image_map.h"

#include <string>

namespace arbolith {

// Reads a picture into the image map: its top-left 256 x 256 pixels over black. On failure the
// picture is left as it was and error says why.
bool ReadImageMapPicture(PictureLoader& loader, const std::string& path, ImageMapPicture& picture,
                         std::string& error);

// "Import": the chosen picture replaces the map, becomes the scene's SurfaceMap and has its grey
// pixels shaded from the current terrain; the engine reads it from now on. False (nothing
// changed, nothing shown) when the picture cannot be read.
bool ImportImageMap(SceneState& scene, PictureLoader& loader, const std::string& path,
                    ImageMapPicture& picture);

enum class SurfaceMapLoad {
    None,       // the scene names no picture: the map is plain shading, not read by the engine
    Loaded,     // the named picture, shaded where grey; the engine reads it
    Unreadable, // reported once; the map is plain shading, not read by the engine
};

// The image map step of loading a scene: the picture SurfaceMap names (relative names are taken
// from the program folder) with its grey pixels shaded from the scene's terrain. Without a
// usable picture the map starts empty, so that neither the painting nor the candidate points of
// an earlier scene reach this one.
SurfaceMapLoad LoadSurfaceMap(SceneState& scene, PictureLoader& loader, Ui& ui,
                              ImageMapPicture& picture);

// The picture as a bottom-up 24-bit Windows bitmap file.
std::string ImageMapBitmapBytes(const ImageMapPicture& picture);

// "Export": writes the bitmap beside the target and renames it over the target. Returns 0 or the
// errno value; the SurfaceMap of the scene is not changed.
int ExportImageMap(const ImageMapPicture& picture, const std::string& path);

} // namespace arbolith
