#pragma once
// The terrain picture the placement image map is painted over: higher ground lighter, water dark
// blue. It is drawn under the paint for the eye only; the paint is kept apart from it.

#include "placement/image_map.h"

namespace arbolith {

// The shade of terrain point (x, y): red on a flat terrain, dark blue at or under the water,
// else a grey from the altitude range.
Colour TerrainShade(const SceneState& scene, int x, int y);

// The whole picture of the scene's terrain: pixel (column x, row TerrainPointsY - 1 - y) shows
// terrain point (x, y); pixels beyond the terrain are black. Nothing in it is unpainted.
ImageMapPicture ShadeTerrain(const SceneState& scene);

// What the window shows: the paint over the shading.
ImageMapPicture ShadedUnderPaint(const ImageMapPicture& shading, const ImageMapPicture& paint);

// The picture an exported file holds: the paint over the grey shading. Shades that are not grey
// (water, a flat terrain) are written black, since a file's colours are read back as paint.
ImageMapPicture PictureForFile(const ImageMapPicture& shading, const ImageMapPicture& paint);

// Removes the paint over terrain point (x, y), so its shading shows again; points that fall
// outside the picture are skipped.
void ErasePaintAt(const SceneState& scene, ImageMapPicture& paint, int x, int y);

} // namespace arbolith
