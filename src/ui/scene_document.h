#pragma once
// The desktop program's announcements about the one scene. Whoever replaces the scene or changes
// a part of it announces it here; every window subscribes when it is created and brings itself
// up to date, so no window refreshes another by hand.

#include <QObject>

#include <functional>
#include <initializer_list>

namespace arbolith {

enum class ScenePart {
    Terrain,      // heights, terrain file, texture
    ObjectSets,   // the Objects list
    Library,      // the object library
    Trajectories, // trajectories and their points
    FlightPaths,  // flight paths and their spans
    World,        // sun, sky, water, fog and cloud layers
    Camera,       // camera, target, lens and image size
    ImageMap,     // the surface map and its points
};

class SceneDocument : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Open, new and close: every window shows the new scene from scratch.
    void AnnounceSceneReplaced();
    void AnnouncePartChanged(ScenePart part);
    // Before a save, render, export, queue or merge step: every open window writes what its
    // controls hold into the scene, so the step never misses the edit still in a field.
    void CommitPendingEdits();

  signals:
    void storeFormsRequested();
    void sceneReplaced();
    void partChanged(arbolith::ScenePart part);
};

// Subscribes a window: update runs whenever the scene is replaced or one of the parts it shows
// changes, for as long as the window lives.
void FollowScene(SceneDocument& document, QObject* window, std::initializer_list<ScenePart> parts,
                 const std::function<void()>& update);

} // namespace arbolith
