/*
 * Builds a window holding a single horizontal slider in a vertical layout. Nothing is connected to
 * the slider, and closing the window destroys it.
 */
#include "ui/frmLandscape.h"

#include <QSlider>
#include <QVBoxLayout>

namespace arbolith {

frmLandscape::frmLandscape(AppContext& app, QWidget* parent)
    : ToolWindow(app, "", OnClose::Destroy, parent) {
    setObjectName("frmLandscape");
    setWindowTitle("Landscape Parameters");
    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setObjectName("Slider1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Slider1);
    resize(300, 80);
}

} // namespace arbolith
