#pragma once
// Levels of detail: the full model, then simplified copies with about a quarter and a sixteenth
// of its triangles.

#include "modelimport/model_data.h"

#include <vector>

namespace arbolith::modelimport {

constexpr int kMaxLevels = 3;

// Level 1 is the model itself; level k aims at 4^(1-k) of its triangles. Each material part is
// simplified on its own with its open borders locked, so the parts still meet and leaf cards
// keep their outline; a part that cannot get near its target that way is simplified again
// without the lock, then with its uv seams joined, and at last by clustering. A level that would
// not be smaller than the one before is left out, so the result may hold fewer levels than asked
// for.
std::vector<Model> MakeLevels(const Model& model, int levels);

// The part with only the vertices its indices use, renumbered in first-use order.
ModelPart CompactPart(const ModelPart& part, std::vector<std::uint32_t> indices);

} // namespace arbolith::modelimport
