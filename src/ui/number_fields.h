#pragma once
// The scene's numbers in the windows' text boxes: shown in the scene file's seven-digit form,
// read back from the number at the start of the text.

#include <QString>

class QLineEdit;

namespace arbolith {

QString General(double value);

float Single(const QLineEdit* box);

// The box's number, or `stored` itself while the box still shows it: seven digits cannot hold
// every single, and a window that shows a value and stores it again must not change it.
float Single(const QLineEdit* box, float stored);

} // namespace arbolith
