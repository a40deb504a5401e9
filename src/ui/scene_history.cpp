#include "ui/scene_history.h"

#include "core/scene_state.h"
#include "placement/place_objects.h"
#include "ui/scene_document.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <utility>

namespace arbolith {

namespace {
// Steps of one field merge under this id, and the steps of one edit group under the other;
// other steps never merge.
constexpr int kFieldEditId = 1;
constexpr int kEditGroupId = 2;
} // namespace

class SceneHistory::Step : public QUndoCommand {
  public:
    Step(SceneHistory& history, Copy before, Copy after, ScenePart part, const SceneEdit& edit)
        : history_(history), before_(std::move(before)), after_(std::move(after)), part_(part),
          field_(edit.sameFieldMerges ? edit.what : std::string()), group_(edit.group) {
        setText(QString::fromStdString(edit.what.empty() ? DefaultName(part) : edit.what));
    }

    void undo() override { history_.Restore(before_); }
    void redo() override {
        // Pushing a step runs redo; the scene already is what the step leads to.
        if (pushed_) history_.Restore(after_);
        pushed_ = true;
    }
    int id() const override {
        if (group_ != 0) return kEditGroupId;
        return field_.empty() ? -1 : kFieldEditId;
    }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const Step*>(other);
        if (next->group_ != group_) return false;
        if (group_ == 0 && (next->part_ != part_ || next->field_ != field_)) return false;
        after_ = next->after_;
        // A field typed back to what it was leaves nothing to undo.
        setObsolete(*after_ == *before_);
        return true;
    }

  private:
    static std::string DefaultName(ScenePart part) {
        switch (part) {
        case ScenePart::Terrain:
            return "Terrain";
        case ScenePart::ObjectSets:
            return "Object Sets";
        case ScenePart::Library:
            return "Library";
        case ScenePart::Trajectories:
            return "Trajectory";
        case ScenePart::FlightPaths:
            return "Flight Path";
        case ScenePart::World:
            return "World Settings";
        case ScenePart::Camera:
            return "Camera";
        case ScenePart::ImageMap:
            return "Image Map";
        }
        return "Edit";
    }

    SceneHistory& history_;
    Copy before_;
    Copy after_;
    ScenePart part_;
    std::string field_;
    int group_;
    bool pushed_ = false;
};

SceneHistory::SceneHistory(SceneState& scene, SceneDocument& document, QObject* parent)
    : QObject(parent), scene_(scene), document_(document), stack_(new QUndoStack(this)) {
    Restart();
    connect(&document_, &SceneDocument::sceneReplaced, this, [this] { Restart(); });
    connect(&document_, &SceneDocument::partChanged, this,
            [this](ScenePart part) { Changed(part); });
    // A command may change what it did not announce (a window's fields read back on the way):
    // that belongs to the command's step too.
    connect(&document_, &SceneDocument::editGroupEnded, this, [this] {
        if (restoring_) return;
        const std::vector<ScenePart> parts = PartsThatDiffer(*last_, scene_.Saved());
        Changed(parts.empty() ? ScenePart::Camera : parts.front());
    });
}

SceneHistory::~SceneHistory() = default;

int SceneHistory::StepLimitFor(std::size_t sceneBytes) {
    const std::size_t fitting = kMemoryBudget / std::max<std::size_t>(sceneBytes, 1);
    return static_cast<int>(std::clamp<std::size_t>(fitting, 1, kMostSteps));
}

void SceneHistory::Restart() {
    stack_->clear();
    last_ = std::make_shared<const SavedScene>(scene_.Saved());
    saved_ = last_;
    // The limit can only be set on an empty stack: a new scene is the time to size it.
    stack_->setUndoLimit(StepLimitFor(SceneCopyBytes(*last_)));
    CheckModified();
}

void SceneHistory::Changed(ScenePart part) {
    if (restoring_) return;
    if (scene_.Saved() != *last_) {
        Copy after = std::make_shared<const SavedScene>(scene_.Saved());
        Copy before = std::exchange(last_, after);
        stack_->push(
            new Step(*this, std::move(before), std::move(after), part, document_.CurrentEdit()));
    }
    CheckModified();
}

void SceneHistory::Restore(const Copy& copy) {
    const SavedScene now = scene_.Saved();
    // The scene's file stays the one it is now, whichever step comes back.
    const std::string fileName = scene_.WorldFileName;
    scene_.Saved() = *copy;
    scene_.WorldFileName = fileName;
    last_ = std::make_shared<const SavedScene>(scene_.Saved());
    const std::vector<ScenePart> parts = PartsThatDiffer(now, scene_.Saved());
    if (std::find(parts.begin(), parts.end(), ScenePart::ObjectSets) != parts.end() ||
        std::find(parts.begin(), parts.end(), ScenePart::Terrain) != parts.end()) {
        InvalidatePlacement(scene_);
    }
    restoring_ = true;
    if (beforeAnnounce) beforeAnnounce(parts);
    for (ScenePart part : parts) document_.AnnouncePartChanged(part);
    restoring_ = false;
    // A window that wrote its form back while it followed leaves the next step to record it.
    CheckModified();
}

bool SceneHistory::Modified() const {
    SavedScene now = scene_.Saved();
    now.WorldFileName = saved_->WorldFileName;
    return now != *saved_;
}

void SceneHistory::MarkSaved() {
    saved_ = std::make_shared<const SavedScene>(scene_.Saved());
    // A save is no step: the scene itself did not change.
    if (scene_.Saved() != *last_) last_ = saved_;
    CheckModified();
}

void SceneHistory::SetSavedScene(const SavedScene& saved) {
    saved_ = std::make_shared<const SavedScene>(saved);
    CheckModified();
}

void SceneHistory::CheckModified() {
    const bool modified = Modified();
    if (modified == modified_) return;
    modified_ = modified;
    emit modifiedChanged(modified);
}

} // namespace arbolith
