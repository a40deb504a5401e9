#pragma once
// The pieces of the terrain's material that the scene scripts write in more than one place, each
// at the indentation of the block it stands in.

#include "core/scene_state.h"
#include "render/pov_text.h"

#include <string>
#include <string_view>

namespace arbolith {

// "tga \"file\"": the image type is the file's last three characters in lower case.
std::string ImageReference(const std::string& file);

// The terrain's own colour with granite bumps and the matte finish (the texture's inside).
void WritePlainTerrainTexture(pov::ScriptText& out, Colour colour, std::string_view indent);

// The scene's texture picture as a pigment laid over the terrain from above.
void WriteTerrainImagePigment(pov::ScriptText& out, const SceneState& scene,
                              std::string_view indent);

} // namespace arbolith
