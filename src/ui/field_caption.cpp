#include "ui/field_caption.h"

#include "ui/ToolWindow.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace arbolith {

namespace {

// Words as shown: without the mnemonic marks and the colon that ends a label.
QString Cleaned(QString text) {
    text.replace("&&", QString(QChar(0x1)));
    text.remove('&');
    text.replace(QChar(0x1), '&');
    text = text.simplified();
    while (text.endsWith(':')) text.chop(1);
    return text.trimmed();
}

// "X", "Y:", "On": words that need their row or group to mean anything.
bool IsShort(const QString& caption) { return caption.size() <= 2; }

QString OwnCaption(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return Cleaned(button->text());
    return {};
}

// The words of a widget that names its neighbours: a label, or a box or option with a caption.
QString LabelText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return Cleaned(label->text());
    return OwnCaption(widget);
}

// The layout that holds widget itself, searched from layout down.
QLayout* HoldingLayout(QLayout* layout, const QWidget* widget) {
    if (!layout) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) return layout;
        if (QLayout* inner = HoldingLayout(item->layout(), widget)) return inner;
    }
    return nullptr;
}

QLayout* HoldingLayout(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent ? HoldingLayout(parent->layout(), widget) : nullptr;
}

// The widgets before widget in its row, nearest first.
std::vector<const QWidget*> LeftNeighbours(const QWidget* widget) {
    std::vector<const QWidget*> found;
    QLayout* layout = HoldingLayout(widget);
    if (!layout) return found;
    const int index = layout->indexOf(widget);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        for (int c = column - 1; c >= 0; --c) {
            const QLayoutItem* item = grid->itemAtPosition(row, c);
            const QWidget* neighbour = item ? item->widget() : nullptr;
            if (neighbour && neighbour != widget && (found.empty() || found.back() != neighbour)) {
                found.push_back(neighbour);
            }
        }
    } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        if (QWidget* label = form->labelForField(const_cast<QWidget*>(widget)))
            found.push_back(label);
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        if (box->direction() == QBoxLayout::LeftToRight ||
            box->direction() == QBoxLayout::RightToLeft) {
            for (int i = index - 1; i >= 0; --i)
                if (const QWidget* neighbour = box->itemAt(i)->widget()) found.push_back(neighbour);
        }
    }
    return found;
}

// The label of a grid's first row above the widget (a column heading such as "X").
QString ColumnHeading(const QWidget* widget) {
    auto* grid = qobject_cast<QGridLayout*>(HoldingLayout(widget));
    if (!grid) return {};
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(widget), &row, &column, &rows, &columns);
    if (row == 0) return {};
    const QLayoutItem* item = grid->itemAtPosition(0, column);
    const auto* label = item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
    return label ? Cleaned(label->text()) : QString();
}

const QLabel* Buddy(const QWidget* widget) {
    const QWidget* window = widget->window();
    for (const QLabel* label : window->findChildren<const QLabel*>())
        if (label->buddy() == widget) return label;
    return nullptr;
}

// The caption without qualification, and the label it came from (null for a button's own).
QString BaseCaption(const QWidget* field, const QWidget** from = nullptr) {
    if (from) *from = nullptr;
    if (QString own = OwnCaption(field); !own.isEmpty()) return own;
    if (const QLabel* buddy = Buddy(field)) {
        if (from) *from = buddy;
        return Cleaned(buddy->text());
    }
    QString left;
    const std::vector<const QWidget*> neighbours = LeftNeighbours(field);
    if (!neighbours.empty()) {
        left = LabelText(neighbours.front());
        if (from && !left.isEmpty()) *from = neighbours.front();
    }
    const QString heading = ColumnHeading(field);
    if (!left.isEmpty() && !heading.isEmpty()) return left + " " + heading;
    if (!left.isEmpty() || !heading.isEmpty()) return left.isEmpty() ? heading : left;
    // A field inside a panel of its own (two boxes side by side) goes by the panel's label.
    const QWidget* panel = field->parentWidget();
    if (panel && !panel->isWindow() && !qobject_cast<const QGroupBox*>(panel) &&
        !qobject_cast<const ToolWindow*>(panel) && HoldingLayout(panel)) {
        return BaseCaption(panel);
    }
    return {};
}

const QWidget* OwningWindow(const QWidget* field) {
    for (const QWidget* w = field->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const ToolWindow*>(w) || w->isWindow()) return w;
    return field;
}

bool IsField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

// Whether another field of the window goes by the same words.
bool IsAmbiguous(const QWidget* field, const QString& caption) {
    for (const QWidget* other : OwningWindow(field)->findChildren<const QWidget*>()) {
        if (other == field || !IsField(other)) continue;
        if (qobject_cast<const QLineEdit*>(other) &&
            qobject_cast<const QComboBox*>(other->parent()))
            continue; // a combo box's own text box
        if (BaseCaption(other).compare(caption, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QString GroupTitle(const QWidget* field) {
    for (const QWidget* w = field->parentWidget(); w && !qobject_cast<const ToolWindow*>(w);
         w = w->parentWidget()) {
        if (const auto* group = qobject_cast<const QGroupBox*>(w);
            group && !group->title().isEmpty())
            return Cleaned(group->title());
    }
    return {};
}

// A label further left in the row, when it names a series ("Wind X" before "Y"): its leading
// words. Fields in between are passed over; the label the caption came from is not used again.
QString SeriesName(const QWidget* field, const QWidget* captionFrom) {
    for (const QWidget* neighbour : LeftNeighbours(field)) {
        if (neighbour == captionFrom || IsField(neighbour)) continue;
        const QString text = LabelText(neighbour);
        const qsizetype space = text.lastIndexOf(' ');
        if (space > 0 && IsShort(text.mid(space + 1))) return text.left(space);
        return {};
    }
    return {};
}

// The label nearest to the left in the row, past the one the caption came from.
QString RowLabel(const QWidget* field, const QWidget* captionFrom) {
    for (const QWidget* neighbour : LeftNeighbours(field)) {
        if (neighbour == captionFrom) continue;
        if (QString text = LabelText(neighbour); !text.isEmpty() && !IsField(neighbour))
            return text;
    }
    return {};
}

} // namespace

std::string FieldCaption(const QWidget* field) {
    const QWidget* from = nullptr;
    QString caption = BaseCaption(field, &from);
    if (caption.isEmpty()) return field->objectName().toStdString();
    if (IsShort(caption)) {
        const QString series = SeriesName(field, from);
        const QString context = series.isEmpty() ? GroupTitle(field) : series;
        if (!context.isEmpty()) caption = context + " " + caption;
    }
    if (IsAmbiguous(field, BaseCaption(field))) {
        const QString row = RowLabel(field, from);
        if (!row.isEmpty()) caption = row + " " + caption;
        const QString group = GroupTitle(field);
        if (!group.isEmpty() && !caption.startsWith(group)) caption = group + " " + caption;
    }
    return caption.toStdString();
}

} // namespace arbolith
