#pragma once
// The picture loader port on QImage: Windows bitmaps and whatever else Qt's readers decode.

#include "core/picture_loader.h"

namespace arbolith {

class QtPictureLoader : public PictureLoader {
  public:
    LoadedPicture Load(const std::string& path) override;
};

} // namespace arbolith
