#include "ui/preview_settings.h"

#include "core/settings_store.h"

namespace arbolith {

PreviewOptions StoredPreviewOptions(const SettingsStore& settings) {
    PreviewOptions preview;
    preview.PreviewWidth = settings.Get("Options", "ObjectPreviewWidth", "400");
    preview.PreviewHeight = settings.Get("Options", "ObjectPreviewHeight", "300");
    return preview;
}

} // namespace arbolith
