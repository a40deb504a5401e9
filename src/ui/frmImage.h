#pragma once
// A simple window inside the main window that shows a rendered image.

#include "ui/ToolWindow.h"

#include <QImage>

class QLabel;

namespace arbolith {

// Reads an uncompressed 24-bit Targa image (what POV-Ray writes here); a null image otherwise.
QImage LoadTargaImage(const std::string& path);

class frmImage : public ToolWindow {
    Q_OBJECT
  public:
    frmImage(AppContext& app, const std::string& imagePath, QWidget* parent = nullptr);
    bool HasImage() const { return !image_.isNull(); }
    const std::string& ImagePath() const { return imagePath_; }
    QLabel* picImage;

  private:
    std::string imagePath_;
    QImage image_;
};

} // namespace arbolith
