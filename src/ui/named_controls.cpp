/*
 * Creates check boxes, radio buttons and push buttons with a UTF-8 caption, an object name and a
 * parent. Qt's parent then owns and deletes each control, and the caller keeps only a raw pointer.
 */
#include "ui/named_controls.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace arbolith {

QCheckBox* NamedCheck(QWidget* parent, const char* name, const char* caption, bool checked) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QRadioButton* NamedOption(QWidget* parent, const char* name, const char* caption) {
    auto* option = new QRadioButton(QString::fromUtf8(caption), parent);
    option->setObjectName(name);
    return option;
}

QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    return button;
}

} // namespace arbolith
