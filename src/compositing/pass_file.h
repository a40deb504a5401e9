#pragma once
// Render passes read and the merged image written by position, so that several threads read
// and write their own rows at the same time.

#include "image/targa_file.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace arbolith {

class PassReader {
  public:
    PassReader() = default;
    PassReader(const PassReader&) = delete;
    PassReader& operator=(const PassReader&) = delete;
    ~PassReader();

    // A missing, empty or unusable file reads as 0 x 0.
    void Open(const std::string& path);
    std::int16_t Width() const { return width_; }
    std::int16_t Height() const { return height_; }
    const std::string& Path() const { return path_; }

    // Pixels first .. first + count - 1 in file order; false when the file ends before them.
    bool Read(std::size_t first, PixelBGR* into, std::size_t count) const;

  private:
    std::string path_;
    int fd_ = -1;
    std::size_t dataStart_ = 0;
    std::int16_t width_ = 0;
    std::int16_t height_ = 0;
};

class ImageWriter {
  public:
    ImageWriter() = default;
    ImageWriter(const ImageWriter&) = delete;
    ImageWriter& operator=(const ImageWriter&) = delete;
    ~ImageWriter();

    // Creates (or empties) the file and writes the header of a top-left-first image.
    bool Create(const std::string& path, int width, int height);
    // Pixels first .. first + count - 1; safe to call from several threads for different rows.
    bool Write(std::size_t first, const PixelBGR* pixels, std::size_t count);
    bool Close();
    // The errno of the first failure.
    int Error() const { return error_.load(); }

  private:
    int fd_ = -1;
    std::atomic<int> error_{0};
};

} // namespace arbolith
