#pragma once
// Reading any model file that the Open Asset Import Library reads.

#include "modelimport/model_data.h"

#include <string>

namespace arbolith::modelimport {

// Reads path into model: triangulated, normals generated where missing, the node transforms
// applied and the meshes joined per material; points and lines are dropped. Returns false with
// error set (a sentence for the user) when the file cannot be read as a model.
bool ReadModel(const std::string& path, Model& model, std::string& error);

// The file name patterns of every format the reader knows ("*.obj;*.fbx;..."), for file dialogs.
std::string ModelFilePatterns();

} // namespace arbolith::modelimport
