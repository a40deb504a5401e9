#pragma once
// The desktop program's announcements about the one scene. Whoever replaces the scene or changes
// a part of it announces it here; every window subscribes when it is created and brings itself
// up to date, so no window refreshes another by hand.

#include "core/scene_parts.h"

#include <QObject>

#include <functional>
#include <initializer_list>
#include <string>

namespace arbolith {

// What an announced change was, for the undo history and for the window that made it.
struct SceneEdit {
    // Names the change for "Undo <what>"; empty for changes nobody undoes by name.
    std::string what;
    // The window that made the change and already shows it; it is not brought up to date again
    // (that would reset what the user is typing or selecting).
    const QObject* from = nullptr;
    // A change to one field: consecutive changes to the same field make one undo step.
    bool sameFieldMerges = false;
    // Non-zero inside an edit group: every change of one group is one undo step.
    int group = 0;
};

class SceneDocument : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Open, new and close: every window shows the new scene from scratch.
    void AnnounceSceneReplaced();
    void AnnouncePartChanged(ScenePart part, const SceneEdit& edit = {});
    // A change to one field of a window, merged with the next change to the same field.
    void AnnounceFieldEdit(ScenePart part, const std::string& what, const QObject* from);

    // Before a save, render, export, queue or merge step: every open window writes what its
    // controls hold into the scene, so the step never misses the edit still in a field. Nothing
    // while a change is being announced (the windows are still catching up with the scene, so
    // their controls hold no edit of it) or while a commit is already under way.
    void CommitPendingEdits();

    // Everything announced until the matching EndEditGroup, and whatever else the command
    // changed in the scene meanwhile, is one undo step named what. Groups nest; the outermost
    // names the step.
    void BeginEditGroup(const std::string& what);
    void EndEditGroup();

    // The edit being announced while partChanged is emitted, the group while editGroupEnded is.
    const SceneEdit& CurrentEdit() const { return current_; }

  signals:
    void storeFormsRequested();
    void sceneReplaced();
    void partChanged(arbolith::ScenePart part);
    void editGroupEnded();

  private:
    SceneEdit current_;
    SceneEdit group_;
    int groupDepth_ = 0;
    int groupsBegun_ = 0;
    int announcing_ = 0;
    bool committing_ = false;
};

// An edit group for the lifetime of the object: one command, one undo step.
class SceneEditGroup {
  public:
    SceneEditGroup(SceneDocument& document, const std::string& what) : document_(document) {
        document_.BeginEditGroup(what);
    }
    ~SceneEditGroup() { document_.EndEditGroup(); }
    SceneEditGroup(const SceneEditGroup&) = delete;
    SceneEditGroup& operator=(const SceneEditGroup&) = delete;

  private:
    SceneDocument& document_;
};

// Subscribes a window: update runs whenever the scene is replaced or one of the parts it shows
// changes, for as long as the window lives, except for the window's own edits.
void FollowScene(SceneDocument& document, QObject* window, std::initializer_list<ScenePart> parts,
                 const std::function<void()>& update);

} // namespace arbolith
