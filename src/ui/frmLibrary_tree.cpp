// The library editor's tree: groups, their objects and the objects' components.
#include "ui/frmLibrary.h"

#include "core/scene_state.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace arbolith {

namespace {

constexpr int kKeyRole = Qt::UserRole;

std::string KeyOf(const QTreeWidgetItem* node) {
    return node->data(0, kKeyRole).toString().toStdString();
}

// Children stay in alphabetical order of their texts, letter case aside.
void InsertSorted(QTreeWidgetItem* parent, QTreeWidgetItem* child) {
    int at = 0;
    while (at < parent->childCount() &&
           QString::compare(parent->child(at)->text(0), child->text(0), Qt::CaseInsensitive) <= 0) {
        ++at;
    }
    parent->insertChild(at, child);
}

QTreeWidgetItem* NewNode(const QString& text, const std::string& key) {
    auto* node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, kKeyRole, QString::fromStdString(key));
    return node;
}

} // namespace

void frmLibrary::CreateTree() {
    const Filling filling(*this);
    POVTree->clear();
    ObjectCategory->clear();
    for (const LibraryGroup& group : kLibraryGroups) {
        POVTree->addTopLevelItem(NewNode(group.treeText, group.key));
    }
    QStringList categories;
    for (const LibraryGroup& group : kLibraryGroups) categories << group.category;
    categories.sort();
    ObjectCategory->addItems(categories);
    for (std::int32_t i = 1; i <= app_.scene.LibraryCount(); ++i) AddObjectNode(i);
}

QTreeWidgetItem* frmLibrary::GroupNode(const std::string& group) {
    for (int i = 0; i < POVTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = POVTree->topLevelItem(i);
        if (KeyOf(node) == group) return node;
    }
    // An object of a group the editor does not know (from an imported file, say) still needs a
    // place in the tree: it gets a node of its own after the fixed groups.
    QTreeWidgetItem* node =
        NewNode(QString::fromStdString(group.empty() ? "(no group)" : group), group);
    POVTree->addTopLevelItem(node);
    return node;
}

void frmLibrary::AddObjectNode(std::int32_t object) {
    const LibraryObject& entry = Element(app_.scene.Library, object);
    QTreeWidgetItem* node = NewNode(QString::fromStdString(entry.Name), ObjectNodeKey(object));
    InsertSorted(GroupNode(entry.Group), node);
    for (std::int32_t c = 1; c <= entry.ComponentCount(); ++c) AddComponentNode(node, object, c);
}

void frmLibrary::AddComponentNode(QTreeWidgetItem* objectNode, std::int32_t object,
                                  std::int32_t component) {
    const LibraryComponent& entry =
        Element(Element(app_.scene.Library, object).Components, component);
    InsertSorted(objectNode, NewNode(QString::fromStdString(entry.Component),
                                     ComponentNodeKey(object, component)));
}

QTreeWidgetItem* frmLibrary::FindNode(const std::string& key) const {
    for (QTreeWidgetItemIterator it(POVTree); *it; ++it) {
        if (KeyOf(*it) == key) return *it;
    }
    return nullptr;
}

void frmLibrary::SelectNode(QTreeWidgetItem* node) {
    if (!node) return;
    // The tree changes below (a moved node, the new current node) are this selection's own.
    const QSignalBlocker quiet(POVTree);
    // Storing may move the clicked node (a new group), so its key is taken first.
    const std::string key = KeyOf(node);
    StoreThisForm();
    selection_ = key;
    if (QTreeWidgetItem* shown = FindNode(selection_)) POVTree->setCurrentItem(shown);
    SetupThisForm();
    SetVisibleItems();
    SetButtons();
    if (ParseNodeKey(selection_).kind == LibraryNodeKind::Group) SetGroupBoxText();
}

void frmLibrary::SetVisibleItems() {
    const LibraryNodeKind kind = ParseNodeKey(selection_).kind;
    GroupText->setVisible(kind == LibraryNodeKind::Group);
    objectPane_->setVisible(kind == LibraryNodeKind::Object);
    componentPane_->setVisible(kind == LibraryNodeKind::Component);
}

void frmLibrary::SetGroupBoxText() {
    const LibraryGroup* group = FindLibraryGroup(selection_);
    GroupText->setText(group ? QString("\n") + group->description : QString());
}

void frmLibrary::SetButtons() {
    const LibraryNodeKind kind = ParseNodeKey(selection_).kind;
    POVAdd->setText(kind == LibraryNodeKind::Group ? "Add Object" : "Add Component");
    POVAdd->setEnabled(true);
    POVDelete->setEnabled(!selection_.empty() && kind != LibraryNodeKind::Group);
    ExportButton->setEnabled(kind == LibraryNodeKind::Object);
}

} // namespace arbolith
