#pragma once
// POV-Ray INI files of render passes and of the object preview, and the batch file lines of
// queued animation frames.

#include "core/scene_state.h"
#include "core/settings_store.h"
#include "core/ui.h"
#include "render/render_options.h"

#include <string>

namespace arbolith {

// ProgramFolder/Queue/ with toQueue, else ProgramFolder/Scenes/, then PassName and ".ini".
std::string IniFilePath(const SceneState& scene, bool toQueue, std::int32_t frame);

// Writes the INI file of the scene's CurrentRenderType and frame; with addToBatch also appends
// the frame to the queue's batch file. Reports its own errors ("Module: CreatePOVIniFile") and
// returns false after one.
bool CreatePOVIniFile(const SceneState& scene, bool toQueue, std::int32_t frame, bool addToBatch,
                      const RenderOptions& options, const SettingsStore& settings, Ui& ui);

// The INI file of the object preview: ProgramFolder/Scenes/ObjectPreview.INI.
bool CreatePreviewIniFile(const SceneState& scene, const RenderOptions& options,
                          const PreviewOptions& preview, Ui& ui);

std::string BatchFilePath(const SceneState& scene);

} // namespace arbolith
