#pragma once
// The object preview's image size as the Options window stored it.

#include "render/render_options.h"

namespace arbolith {

class SettingsStore;

// Preview options with the stored "ObjectPreviewWidth" and "ObjectPreviewHeight"; the view,
// grid and colours keep their defaults for the caller to fill.
PreviewOptions StoredPreviewOptions(const SettingsStore& settings);

} // namespace arbolith
