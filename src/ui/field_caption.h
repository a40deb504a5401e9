#pragma once
// The words a window shows for one of its fields, for texts the user reads about that field
// ("Undo Wave Size"): the caption of a button or box, else the label beside the field, else
// the label of the row the field's panel sits in. A caption that says little on its own ("X",
// or "Fix" beside every axis) is qualified by the row and the group the field belongs to.

#include <string>

class QWidget;

namespace arbolith {

std::string FieldCaption(const QWidget* field);

} // namespace arbolith
