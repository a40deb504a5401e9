#pragma once
// The platform's picture loader (Windows bitmaps and the formats the image map accepts), as a
// port so that the engines stay free of any toolkit. Pictures come back as a plain raster.

#include "core/records.h"

#include <cstddef>
#include <string>
#include <vector>

namespace arbolith {

// A decoded picture; row 0 is the top row. Pixels are colours 0x00BBGGRR.
struct PictureRaster {
    int Width = 0;
    int Height = 0;
    std::vector<Colour> Pixels; // Width * Height, row after row

    Colour at(int x, int y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
};

class PictureLoader {
  public:
    virtual ~PictureLoader() = default;
    // Decodes the whole picture. Returns false with a readable reason in error when the file is
    // missing, unreadable or not a picture the loader understands; picture is then left empty.
    virtual bool Load(const std::string& path, PictureRaster& picture, std::string& error) = 0;
};

} // namespace arbolith
