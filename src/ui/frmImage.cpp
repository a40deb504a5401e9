#include "ui/frmImage.h"

#include "compositing/targa_file.h"
#include "core/paths.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include <fstream>
#include <vector>

namespace arbolith {

QImage LoadTargaImage(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    TargaHeader header;
    if (!file || GetFileImageSize(file, header) != TargaStatus::Ok) return {};
    const int width = header.Width, height = header.Height;
    if (width <= 0 || height <= 0) return {};
    QImage image(width, height, QImage::Format_RGB32);
    const bool topDown = (header.Descriptor & kTargaTopLeft) != 0;
    std::vector<PixelBGR> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        if (!file.read(reinterpret_cast<char*>(row.data()),
                       static_cast<std::streamsize>(row.size() * sizeof(PixelBGR)))) {
            return {};
        }
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(topDown ? y : height - 1 - y));
        for (int x = 0; x < width; ++x) {
            const PixelBGR& p = row[static_cast<std::size_t>(x)];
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
    picImage = new QLabel(this);
    picImage->setObjectName("picImage");
    if (HasImage()) {
        picImage->setPixmap(QPixmap::fromImage(image_));
    } else {
        picImage->setText(QString::fromStdString("The image could not be read:\n" + imagePath));
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(picImage);
    scroll->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    resize(std::min(picImage->sizeHint().width() + 4, 1000),
           std::min(picImage->sizeHint().height() + 4, 750));
}

} // namespace arbolith
