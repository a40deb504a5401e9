#pragma once
// A push button that shows a colour as a swatch beside its caption and lets the user pick
// another through the colour dialog.

#include "core/records.h"

#include <QPushButton>

namespace arbolith {

class FileDialogs;

class ColourButton : public QPushButton {
    Q_OBJECT
  public:
    ColourButton(const QString& caption, Colour colour, FileDialogs& dialogs,
                 QWidget* parent = nullptr);

    Colour Value() const { return colour_; }
    void SetValue(Colour colour);

  signals:
    // The user chose a colour in the dialog (not sent by SetValue or a cancelled dialog).
    void Chosen(Colour colour);

  private:
    void Choose();

    Colour colour_;
    FileDialogs& dialogs_;
};

} // namespace arbolith
