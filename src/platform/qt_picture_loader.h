#pragma once
// The picture loader port on QImage: Windows bitmaps and whatever else Qt's readers decode.

#include "core/picture_loader.h"

namespace arbolith {

class QtPictureLoader : public PictureLoader {
  public:
    bool Load(const std::string& path, PictureRaster& picture, std::string& error) override;
};

} // namespace arbolith
