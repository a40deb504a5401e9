/*
 * Shows numbers in text boxes through NumberToText and reads floats back from the number at the
 * start of a box's text. While the text is unchanged, the stored float is kept as it is.
 */
#include "ui/number_fields.h"

#include "core/number_text.h"

#include <QLineEdit>

namespace arbolith {

QString General(double value) { return QString::fromStdString(NumberToText(value)); }

float Single(const QLineEdit* box) { return LeadingSingle(box->text().toStdString()); }

float Single(const QLineEdit* box, float stored) {
    return box->text() == General(stored) ? stored : Single(box);
}

} // namespace arbolith
