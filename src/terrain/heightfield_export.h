#pragma once
// The terrain's raw elevations as a 24-bit Targa image that POV-Ray reads as a height field.

#include "core/scene_state.h"

#include <string>

namespace arbolith {

class Ui;

// The whole image: header, then rows from terrain row 0 up, each mirrored in x, every pixel
// (blue 0, green low byte, red high byte) of the elevation offset by 32768.
std::string HeightfieldImage(const SceneState& scene);

// Sets TargaFile to Terrains/Heightfield.tga in the program folder and writes the image there.
// On success sets HeightfieldExported; a failure is reported through ui and leaves it false.
bool ExportTarga(SceneState& scene, Ui& ui);

} // namespace arbolith
