#pragma once
// The picture loader of the command line: QtPictureLoader, opened from the module
// arbolith_picture_reader.so when the first picture is read, so that commands that read no
// picture (most of them) start without Qt's GUI library and everything it loads.

#include "core/picture_loader.h"

namespace arbolith {

class ModulePictureLoader : public PictureLoader {
  public:
    // A missing module is reported as the load's error.
    LoadedPicture Load(const std::string& path) override;
};

} // namespace arbolith
