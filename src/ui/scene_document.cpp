/*
 * Emits the scene announcements and tracks what is being announced, so that handlers can read
 * CurrentEdit() while a signal runs. The announcing_ counter blocks CommitPendingEdits during any
 * emission. Open edit groups override each announced edit's name and merging. FollowScene connects
 * a window to these signals.
 */
#include "ui/scene_document.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace arbolith {

void SceneDocument::AnnounceSceneReplaced() {
    // The counter lets announcements nest while CommitPendingEdits stays off until the outermost
    // one returns.
    ++announcing_;
    emit sceneReplaced();
    --announcing_;
}

void SceneDocument::AnnouncePartChanged(ScenePart part, const SceneEdit& edit) {
    SceneEdit announced = edit;
    // Inside a group, the group's name and number replace the edit's own, and field merging is
    // off, so every change joins one undo step.
    if (groupDepth_ > 0) {
        announced.what = group_.what;
        announced.sameFieldMerges = false;
        announced.group = group_.group;
    }
    // Announcements may nest (a window that follows one part changes another).
    SceneEdit outer = std::exchange(current_, announced);
    ++announcing_;
    emit partChanged(part);
    --announcing_;
    current_ = std::move(outer);
}

void SceneDocument::BeginEditGroup(const std::string& what) {
    // Only the outermost Begin sets up the group. groupsBegun_ gives each group a fresh non-zero
    // number: 1 for the first, 2 for the next.
    if (groupDepth_++ > 0) return;
    group_ = SceneEdit{what, nullptr, false, ++groupsBegun_};
}

void SceneDocument::EndEditGroup() {
    // An unmatched End does nothing. Only the outermost End emits, with current_ holding the
    // group.
    if (groupDepth_ == 0 || --groupDepth_ > 0) return;
    SceneEdit outer = std::exchange(current_, group_);
    emit editGroupEnded();
    current_ = std::move(outer);
}

void SceneDocument::AnnounceFieldEdit(ScenePart part, const std::string& what,
                                      const QObject* from) {
    AnnouncePartChanged(part, SceneEdit{what, from, true});
}

void SceneDocument::CommitPendingEdits() {
    // committing_ stops a storeFormsRequested handler from starting a second commit.
    if (announcing_ > 0 || committing_) return;
    committing_ = true;
    emit storeFormsRequested();
    committing_ = false;
}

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
