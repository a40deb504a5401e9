#pragma once
// Controls created with their captions and the names that tests find them by.

class QCheckBox;
class QPushButton;
class QRadioButton;
class QWidget;

namespace arbolith {

QCheckBox* NamedCheck(QWidget* parent, const char* name, const char* caption, bool checked);
QRadioButton* NamedOption(QWidget* parent, const char* name, const char* caption);
QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption);

} // namespace arbolith
