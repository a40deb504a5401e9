#include "ui/scene_document.h"

#include <algorithm>
#include <vector>

namespace arbolith {

void SceneDocument::AnnounceSceneReplaced() { emit sceneReplaced(); }

void SceneDocument::AnnouncePartChanged(ScenePart part) { emit partChanged(part); }

void SceneDocument::CommitPendingEdits() { emit storeFormsRequested(); }

void FollowScene(SceneDocument& document, QObject* window, std::initializer_list<ScenePart> parts,
                 const std::function<void()>& update) {
    QObject::connect(&document, &SceneDocument::sceneReplaced, window, update);
    const std::vector<ScenePart> followed(parts);
    QObject::connect(&document, &SceneDocument::partChanged, window,
                     [followed, update](ScenePart part) {
                         if (std::find(followed.begin(), followed.end(), part) != followed.end())
                             update();
                     });
}

} // namespace arbolith
