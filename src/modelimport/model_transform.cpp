/*
 * Brings a model into POV-Ray's axes and the landscape's scale. FitModel first converts the axes
 * and then measures the converted bounding box. It picks a scale from either the wanted height or
 * the unit size, and checks the scaled largest extent against the size limits. Finally it moves
 * and scales every position; normals are turned with the axes but not scaled. The model stays
 * changed even when FitModel fails after the axis conversion.
 */
#include "modelimport/model_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace arbolith::modelimport {

Bounds BoundsOf(const Model& model) {
    Bounds box;
    // The first point sets both corners; a model without any points keeps the zero box.
    bool first = true;
    for (const ModelPart& part : model.parts) {
        for (std::size_t i = 0; i < part.positions.size(); i += 3) {
            for (int a = 0; a < 3; ++a) {
                const float v = part.positions[i + static_cast<std::size_t>(a)];
                if (first || v < box.min[a]) box.min[a] = v;
                if (first || v > box.max[a]) box.max[a] = v;
            }
            first = false;
        }
    }
    return box;
}

namespace {

// Model files are right-handed. With y up, mirroring z gives POV-Ray's left-handed axes; with z
// up, swapping y and z both raises z and changes the handedness.
void ToLeftHandedYUp(Model& model, UpAxis up) {
    for (ModelPart& part : model.parts) {
        for (auto* values : {&part.positions, &part.normals}) {
            for (std::size_t i = 0; i < values->size(); i += 3) {
                float* v = values->data() + i;
                if (up == UpAxis::Z)
                    std::swap(v[1], v[2]);
                else
                    v[2] = -v[2];
            }
        }
        // Mirroring turns the winding; turning it back keeps front faces in front.
        for (std::size_t i = 0; i < part.indices.size(); i += 3) {
            // Swapping the last two indices of each triangle reverses its order: for example,
            // (0,1,2) becomes (0,2,1).
            std::swap(part.indices[i + 1], part.indices[i + 2]);
        }
    }
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

RunOutcome Unusable(std::string text) {
    return RunOutcome::Failure(
        ErrorReport{std::move(text), kErrorBadValue, kModelImportModule, ""});
}

} // namespace

RunOutcome FitModel(Model& model, const SizeOptions& options) {
    ToLeftHandedYUp(model, options.up);
    const Bounds box = BoundsOf(model);
    const float modelHeight = box.Size(1);
    const float extent = std::max({box.Size(0), box.Size(1), box.Size(2)});
    // The check is written with ! so that a NaN extent fails it as well as zero.
    if (!std::isfinite(extent) || !(extent > 0)) {
        return Unusable(
            "The model has no usable size (its points are not finite or all the same).");
    }
    float scale = options.unitSize;
    if (options.height > 0) {
        // A height below a millionth of the largest extent would give an enormous scale.
        if (!(modelHeight > extent * 1e-6f)) {
            return Unusable("The model is flat, so it cannot be scaled to a height.");
        }
        // For example, a model 20 units tall with a wanted height of 5 gets a scale of 0.25; with
        // a height of 0, the unit size is used as it is.
        scale = options.height / modelHeight;
    }
    const float largest = extent * scale;
    if (!std::isfinite(scale) || !(scale > 0) || largest > kMaximumHeight ||
        largest < kMinimumHeight) {
        return Unusable("The model would be " + Number(largest) +
                        " terrain units across; give a height or unit size that makes it "
                        "between " +
                        Number(kMinimumHeight) + " and " + Number(kMaximumHeight) + ".");
    }
    // The centre is the middle of x and z but the bottom of y, so after the shift the foot rests
    // at y = 0: for example, a box from y 2 to 10 moves to 0 to 8 before scaling.
    const float centre[3] = {(box.min[0] + box.max[0]) / 2, box.min[1],
                             (box.min[2] + box.max[2]) / 2};
    for (ModelPart& part : model.parts) {
        for (std::size_t i = 0; i < part.positions.size(); i += 3) {
            for (std::size_t a = 0; a < 3; ++a) {
                part.positions[i + a] = (part.positions[i + a] - centre[a]) * scale;
            }
        }
    }
    return {};
}

} // namespace arbolith::modelimport
