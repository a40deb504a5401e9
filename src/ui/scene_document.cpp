#include "ui/scene_document.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace arbolith {

void SceneDocument::AnnounceSceneReplaced() { emit sceneReplaced(); }

void SceneDocument::AnnouncePartChanged(ScenePart part, const SceneEdit& edit) {
    // Announcements may nest (a window that follows one part changes another).
    SceneEdit outer = std::exchange(current_, edit);
    emit partChanged(part);
    current_ = std::move(outer);
}

void SceneDocument::AnnounceFieldEdit(ScenePart part, const std::string& what,
                                      const QObject* from) {
    AnnouncePartChanged(part, SceneEdit{what, from, true});
}

void SceneDocument::CommitPendingEdits() { emit storeFormsRequested(); }

void FollowScene(SceneDocument& document, QObject* window, std::initializer_list<ScenePart> parts,
                 const std::function<void()>& update) {
    QObject::connect(&document, &SceneDocument::sceneReplaced, window, update);
    const std::vector<ScenePart> followed(parts);
    QObject::connect(&document, &SceneDocument::partChanged, window,
                     [&document, window, followed, update](ScenePart part) {
                         if (document.CurrentEdit().from == window) return;
                         if (std::find(followed.begin(), followed.end(), part) != followed.end())
                             update();
                     });
}

} // namespace arbolith
