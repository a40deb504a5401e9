#pragma once
// Undo and Redo over copies of the saved scene. Every announced change that left the scene
// different becomes one step holding the scene before and after it; consecutive edits of one
// field make one step. Undo and Redo put a copy back and announce the parts it changed, so every
// window follows them as it follows any edit. Files on disk are never touched.
//
// The history also knows the scene as it was last opened or saved, which tells whether the
// scene differs from its file.

#include "core/scene_parts.h"

#include <QObject>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QUndoStack;

namespace arbolith {

struct SceneState;
class SceneDocument;

class SceneHistory : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMostSteps = 100;
    // Memory all steps together may hold; larger scenes keep fewer steps.
    static constexpr std::size_t kMemoryBudget = 40u * 1024u * 1024u;

    SceneHistory(SceneState& scene, SceneDocument& document, QObject* parent = nullptr);
    ~SceneHistory() override;

    QUndoStack& Stack() const { return *stack_; }

    // The steps kept for a scene of this size: a copy is shared by neighbouring steps.
    static int StepLimitFor(std::size_t sceneBytes);

    // Forgets every step: the scene as it is now is the one its file holds (a scene opened).
    void Restart();
    // Whether the scene differs from the one last opened or saved.
    bool Modified() const;
    // The scene as it is now is what its file holds (after a save).
    void MarkSaved();
    // The file holds this scene instead (a restored recovery file over an older scene file).
    void SetSavedScene(const SavedScene& saved);

    // Runs before Undo or Redo announce the parts they changed, so that what is derived from
    // them (the terrain read from its file) can be rebuilt first.
    std::function<void(const std::vector<ScenePart>& parts)> beforeAnnounce;

  signals:
    // The scene came to differ from its file, or stopped differing.
    void modifiedChanged(bool modified);

  private:
    class Step;
    using Copy = std::shared_ptr<const SavedScene>;

    void Changed(ScenePart part);
    // Puts a copy back into the scene and announces what differs; the step's own announcements
    // record nothing.
    void Restore(const Copy& copy);
    void CheckModified();

    SceneState& scene_;
    SceneDocument& document_;
    QUndoStack* stack_;
    Copy last_;  // the scene after the newest step (or as opened)
    Copy saved_; // the scene its file holds
    bool restoring_ = false;
    bool modified_ = false;
};

} // namespace arbolith
