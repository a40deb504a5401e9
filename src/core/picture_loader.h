#pragma once
// The platform's picture loader (Windows bitmaps and the formats the image map accepts), as a
// port so that the engines stay free of any toolkit. Pictures come back as a plain raster.

#include "core/records.h"
#include "core/run_outcome.h"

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

// A decoded picture, or why the file gives none.
struct LoadedPicture : RunOutcome {
    PictureRaster Picture;
};

// The module named in the loaders' reports.
inline constexpr const char* kLoadPictureModule = "LoadPicture";

class PictureLoader {
  public:
    virtual ~PictureLoader() = default;
    // Decodes the whole picture. Fails, naming the file, with a readable reason when the file is
    // missing, unreadable or not a picture the loader understands; the picture is then empty.
    virtual LoadedPicture Load(const std::string& path) = 0;
};

} // namespace arbolith
