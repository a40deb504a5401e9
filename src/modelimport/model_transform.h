#pragma once
// Bringing a model into the program's axes and size: POV-Ray's left-handed axes with y up, the
// foot of the object at the origin and its outline centred on it, sizes in terrain units.

#include "core/run_outcome.h"
#include "modelimport/model_data.h"

#include <string>

namespace arbolith::modelimport {

enum class UpAxis { Y, Z };

struct SizeOptions {
    UpAxis up = UpAxis::Y;
    float height = 0;      // wanted height in terrain units; 0: use unitSize
    float unitSize = 0.1f; // terrain units per model unit (models in metres: 0.1)
};

// Sizes outside these limits are taken as a mistake in the model or the options.
constexpr float kMinimumHeight = 1e-4f;
constexpr float kMaximumHeight = 1000.0f;

// Converts the model in place. Fails (Module "ImportModel", no file named) when its size cannot
// be used (flat in every direction, not finite, or far outside a landscape object's size after
// scaling).
RunOutcome FitModel(Model& model, const SizeOptions& options);

} // namespace arbolith::modelimport
