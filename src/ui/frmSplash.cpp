/*
 * Builds the frameless, modal splash and About dialog. It holds a logo drawn at 420 by 170, the
 * version from kProgramVersion, two smaller credit lines, a read-only description and a Close
 * button that accepts the dialog. Constructing the dialog sounds the beep through ui, so the beep
 * comes each time one is made rather than when it is shown.
 */
#include "ui/frmSplash.h"

#include "core/ui.h"
#include "ui/toolbar_icons.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace arbolith {

namespace {

// Credit text is drawn at 85% of the label's default size, so a 10 pt font becomes 8.5 pt. It is
// centred and word-wrapped, so long lines break inside the fixed 460-pixel width.
QLabel* SmallLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

frmSplash::frmSplash(Ui& ui, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("frmSplash");
    setModal(true);
    // The QDialog rule is keyed to the dialog's object name, so its black background and border
    // stay off the child widgets; the labels and the text box get their own colours.
    setStyleSheet(
        "QDialog#frmSplash { background: black; border: 1px solid #606060; }"
        "QLabel { color: #e8e8e8; }"
        "QPlainTextEdit { background: #101010; color: #d0d0d0; border: 1px solid #404040; }");

    imgLogo = new QLabel(this);
    imgLogo->setObjectName("imgLogo");
    imgLogo->setPixmap(QPixmap::fromImage(DrawLogo(420, 170)));
    imgLogo->setAlignment(Qt::AlignHCenter);
    lblVersion = new QLabel(QString("Version: ") + kProgramVersion, this);
    lblVersion->setObjectName("lblVersion");
    lblVersion->setAlignment(Qt::AlignHCenter);
    lblPOVRay = SmallLabel("Renders with POV-Ray, the Persistence of Vision Raytracer "
                           "(www.povray.org).",
                           this);
    lblPOVRay->setObjectName("lblPOVRay");
    lblTerragen = SmallLabel("Reads and writes terrains and scripts of Terragen by Planetside "
                             "Software (www.planetside.co.uk).",
                             this);
    lblTerragen->setObjectName("lblTerragen");
    txtAbout = new QPlainTextEdit(this);
    txtAbout->setObjectName("txtAbout");
    txtAbout->setReadOnly(true);
    txtAbout->setPlainText(
        "Arbolith composes landscape scenes: import a Terragen terrain, set the camera on the "
        "map, scatter trees, shrubs, rocks and buildings from the object library over the "
        "terrain, and render the scene with POV-Ray - on its own or as masks to composite over "
        "a Terragen image of the same view.");
    // The text box is held at 96 pixels high, so a longer text scrolls inside it.
    txtAbout->setFixedHeight(96);
    OKButton = new QPushButton("Close", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(imgLogo);
    layout->addWidget(lblVersion);
    layout->addWidget(lblPOVRay);
    layout->addWidget(lblTerragen);
    layout->addWidget(txtAbout);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // The 460-pixel width leaves room around the 420-pixel logo; the height follows the layout.
    setFixedWidth(460);
    ui.Beep();
}

} // namespace arbolith
