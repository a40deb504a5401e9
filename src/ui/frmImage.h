#pragma once
// A simple window inside the main window that shows a rendered image: at its own size when that
// fits the main window's area, else scaled to fit with a toggle to the own size.

#include "ui/ToolWindow.h"

#include <QImage>

class QLabel;
class QScrollArea;
class QToolButton;

namespace arbolith {

class ImageView;

// Reads an uncompressed 24-bit Targa image (what POV-Ray writes here); a null image otherwise.
QImage LoadTargaImage(const std::string& path);

class frmImage : public ToolWindow {
    Q_OBJECT
  public:
    frmImage(AppContext& app, const std::string& imagePath, QWidget* parent = nullptr);
    bool HasImage() const { return !image_.isNull(); }
    const QImage& Image() const { return image_; }
    const std::string& ImagePath() const { return imagePath_; }
    // Sizes the window's frame to show the whole image within `area` (the main window's work
    // area): the image's own size when it fits, else the largest size that fits, scaled.
    void FitFrameInto(const QSize& area);
    // Switches between the scaled view and the image's own size (scrolled).
    void SetActualSize(bool actual);

    ImageView* picImage = nullptr; // null when the image could not be read
    QScrollArea* scroll = nullptr;
    QToolButton* cmdActualSize = nullptr; // shown only when the image is larger than the area

  private:
    std::string imagePath_;
    QImage image_;
};

} // namespace arbolith
