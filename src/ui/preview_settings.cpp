#include "ui/preview_settings.h"

#include "core/options.h"
#include "core/settings_store.h"

namespace arbolith {

// Starts from default PreviewOptions and overwrites only the width and height, using the values
// that ObjectPreviewWidth and ObjectPreviewHeight read from the store.
PreviewOptions StoredPreviewOptions(const SettingsStore& settings) {
    PreviewOptions preview;
    preview.PreviewWidth = ObjectPreviewWidth(settings);
    preview.PreviewHeight = ObjectPreviewHeight(settings);
    return preview;
}

} // namespace arbolith
