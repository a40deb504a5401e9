#pragma once
// What tells the fog panel and the cloud panel of Landscape Settings apart: both are built by
// one builder from such a layout, so they share their make-up and behaviour.

#include "core/records.h"

#include <Qt>

#include <vector>

namespace arbolith {

struct LayerOption {
    const char* name;
    const char* caption;
};

struct LayerColour {
    const char* name;
    const char* caption;
    Colour initial;
};

struct LayerField {
    enum Kind { Number, Check, Slider };
    Kind kind;
    const char* name;
    // The row's caption; a check box's own text; for a field that shares its row, the caption
    // before it in that row.
    const char* caption;
    int maximum = 0, step = 0, value = 0; // sliders only
    // Consecutive fields marked so sit side by side in one row.
    bool sharesRow = false;
};

struct LayerPanelLayout {
    const char* title;
    const char* listName;
    const char* addName;
    const char* deleteName;
    // Tags every control that is enabled only while a layer is selected.
    const char* tag;
    const char* typeTitle;
    Qt::Orientation typeDirection;
    std::vector<LayerOption> types;
    std::size_t checkedType; // the type option checked before any layer is shown
    LayerColour colour;
    std::vector<LayerField> fields; // in tab order
};

} // namespace arbolith
