#pragma once
// Joining the vertices of a part that are equal in every attribute, so that triangles sharing a
// corner share its vertex.

#include "modelimport/model_data.h"

namespace arbolith::modelimport {

// Replaces the part's vertices by the distinct ones its triangles use (equal bytes in position,
// normal, uv and colour) and renumbers the indices; the order of first use is kept.
void JoinIdenticalVertices(ModelPart& part);

} // namespace arbolith::modelimport
