/*
 * Loads a Targa render into a QImage and shows it in a sub-window, either scaled to fit or at 1:1
 * inside a scroll area. The constructor loads the file once. If loading fails, it shows only a
 * message and leaves picImage, scroll and cmdActualSize null, which SetActualSize and FitFrameInto
 * check. FitFrameInto runs once the window has its sub-window frame; it chooses between own size
 * and scaled size and shows the toggle only in the scaled case.
 */
#include "ui/frmImage.h"

#include "core/paths.h"
#include "image/targa_file.h"
#include "ui/image_view.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <fstream>
#include <vector>

namespace arbolith {

QImage LoadTargaImage(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    TargaHeader header;
    // Any failure, whether opening or reading the header, gives a null QImage, which HasImage
    // reports.
    if (!file || GetFileImageSize(file, header) != TargaStatus::Ok) return {};
    const int width = header.Width, height = header.Height;
    if (width <= 0 || height <= 0) return {};
    QImage image(width, height, QImage::Format_RGB32);
    // Targa rows run bottom-up unless the descriptor's top-left bit is set. Without the bit, for a
    // height of 100, the first row read goes to scanline 99.
    const bool topDown = (header.Descriptor & kTargaTopLeft) != 0;
    std::vector<PixelBGR> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        // A short file gives a null image rather than a partly filled one.
        if (!file.read(reinterpret_cast<char*>(row.data()),
                       static_cast<std::streamsize>(row.size() * sizeof(PixelBGR)))) {
            return {};
        }
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(topDown ? y : height - 1 - y));
        for (int x = 0; x < width; ++x) {
            const PixelBGR& p = row[static_cast<std::size_t>(x)];
            // File pixels come as blue, green, red and are repacked into Qt's 32-bit RGB.
            line[x] = qRgb(p.R, p.G, p.B);
        }
    }
    return image;
}

frmImage::frmImage(AppContext& app, const std::string& imagePath, QWidget* parent)
    : ToolWindow(app, "", OnClose::Destroy, parent), imagePath_(imagePath),
      image_(LoadTargaImage(imagePath)) {
    setObjectName("frmImage");
    setWindowTitle(QString::fromStdString("Rendered Image - " + FileNameOfPath(imagePath, true)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Returning here leaves the toggle, view and scroll area null.
    if (!HasImage()) {
        auto* message =
            new QLabel(QString::fromStdString("The image could not be read:\n" + imagePath), this);
        message->setObjectName("lblUnreadable");
        message->setMargin(12);
        layout->addWidget(message);
        return;
    }
    cmdActualSize = new QToolButton(this);
    cmdActualSize->setObjectName("cmdActualSize");
    cmdActualSize->setText("Actual Size (1:1)");
    cmdActualSize->setCheckable(true);
    cmdActualSize->setToolTip("Show the image at its own size instead of scaled to the window");
    // The toggle stays hidden until FitFrameInto finds the image larger than the area.
    cmdActualSize->setVisible(false);
    connect(cmdActualSize, &QToolButton::toggled, this, [this](bool on) { SetActualSize(on); });
    layout->addWidget(cmdActualSize, 0, Qt::AlignLeft);

    picImage = new ImageView(image_, this);
    scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(picImage);
    layout->addWidget(scroll, 1);
}

void frmImage::SetActualSize(bool actual) {
    if (!picImage) return;
    picImage->SetFitToWidget(!actual);
    // The button is set only when it is out of step; when this call comes from its own toggled
    // signal, the states already match and nothing more is emitted.
    if (cmdActualSize->isChecked() != actual) cmdActualSize->setChecked(actual);
}

void frmImage::FitFrameInto(const QSize& area) {
    QMdiSubWindow* frame = SubWindow();
    if (!picImage || !frame) return;
    // The frame's extra size over this widget is its title bar and borders, and it is taken off
    // the area to give the room for the contents.
    const QSize decoration = frame->size() - size();
    const QSize room = area - decoration;
    const QSize own = image_.size();
    // The image fits, so it is shown at 1:1 without the toggle and the frame is sized to exactly
    // the image plus decoration.
    if (own.width() <= room.width() && own.height() <= room.height()) {
        cmdActualSize->setVisible(false);
        SetActualSize(true);
        frame->resize(own + decoration);
        return;
    }
    cmdActualSize->setVisible(true);
    SetActualSize(false);
    const int bar = cmdActualSize->sizeHint().height();
    // Reserves the toggle's row, scales keeping the aspect ratio and never goes below 1x1. For
    // example, a 2000x1000 image with a room of 1000x820 and a bar of 20 scales into 1000x800,
    // giving 1000x500.
    const QSize shown = own.scaled(room - QSize(0, bar), Qt::KeepAspectRatio).expandedTo({1, 1});
    frame->resize(shown + QSize(0, bar) + decoration);
}

} // namespace arbolith
