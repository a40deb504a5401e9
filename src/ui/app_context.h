#pragma once
// What every window of the desktop program shares: the one scene and the document that announces
// its changes, the settings store, the Ui port and the file dialogs. Windows hold references to it and no state of their own beyond
// their controls.

namespace arbolith {

struct SceneState;
class SettingsStore;
class Ui;
class FileDialogs;
class SceneDocument;

struct AppContext {
    SceneState& scene;
    SettingsStore& settings;
    Ui& ui;
    FileDialogs& dialogs;
    SceneDocument& document;
};

} // namespace arbolith
