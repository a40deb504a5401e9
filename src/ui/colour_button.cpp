/*
 * Shows a colour as a swatch icon on a button. SetValue stores the colour and redraws the swatch.
 * A click opens the colour dialog at the current colour. Accepting it updates the swatch and emits
 * Chosen.
 */
#include "ui/colour_button.h"

#include "ui/file_dialogs.h"

#include <QPainter>
#include <QPixmap>

namespace arbolith {

ColourButton::ColourButton(const QString& caption, Colour colour, FileDialogs& dialogs,
                           QWidget* parent)
    : QPushButton(caption, parent), colour_(colour), dialogs_(dialogs) {
    setIconSize(QSize(28, 14));
    SetValue(colour);
    connect(this, &QPushButton::clicked, this, [this] { Choose(); });
}

void ColourButton::SetValue(Colour colour) {
    colour_ = colour;
    QPixmap swatch(iconSize());
    swatch.fill(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // The rectangle is pulled in by one pixel so the right and bottom edges of the outline fall
    // inside the pixmap.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(QIcon(swatch));
}

void ColourButton::Choose() {
    Colour colour = colour_;
    // The colour is passed in and out. A cancelled dialog returns false, and the stored colour
    // stays as it was.
    if (!dialogs_.ChooseColour(colour)) return;
    SetValue(colour);
    emit Chosen(colour);
}

} // namespace arbolith
