#pragma once
// Uncompressed 24-bit Targa images: the 18-byte header and the blue-green-red pixel rows that
// the render passes, the merged image and the heightfield share.

#include "core/records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>

namespace arbolith {

struct PixelBGR {
    std::uint8_t B = 0;
    std::uint8_t G = 0;
    std::uint8_t R = 0;
    bool operator==(const PixelBGR&) const = default;
};
static_assert(sizeof(PixelBGR) == 3, "a row is read and written as one block of width x 3 bytes");

constexpr PixelBGR ColourToPixel(Colour c) {
    return PixelBGR{static_cast<std::uint8_t>(BlueOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
                    static_cast<std::uint8_t>(RedOf(c))};
}
constexpr Colour PixelToColour(PixelBGR p) { return Rgb(p.R, p.G, p.B); }

constexpr int kTargaHeaderSize = 18;
constexpr std::uint8_t kTargaTopLeft = 32; // descriptor bit 5: rows from the top

struct TargaHeader {
    std::uint8_t IdLength = 0;
    std::uint8_t ColourMapType = 0;
    std::uint8_t ImageType = 0;
    std::int16_t Width = 0;
    std::int16_t Height = 0;
    std::uint8_t BitsPerPixel = 0;
    std::uint8_t Descriptor = 0;
};

enum class TargaStatus {
    Ok,          // header read; the stream is at the first pixel
    Empty,       // missing or empty file: reads as 0 x 0
    Truncated,   // the file ends inside the header or its identification field
    Unsupported, // compressed, colour-mapped or not 24 bits per pixel: reads as 0 x 0
};

// The header bytes of an uncompressed 24-bit true-colour image.
std::array<std::uint8_t, kTargaHeaderSize> TargaHeaderBytes(int width, int height,
                                                            std::uint8_t descriptor);

// Reads the header from the first bytes of an image in memory (the whole file, or at least its
// first kTargaHeaderSize + 255 bytes); pixelStart receives the offset of the first pixel. The
// same statuses and header as GetFileImageSize.
TargaStatus DecodeTargaHeader(std::span<const std::byte> head, TargaHeader& header,
                              std::size_t& pixelStart);

// Reads the header of a stream positioned at its start and leaves it at the first pixel. An
// image identification field is skipped. Width and height are 0 unless the status is Ok.
TargaStatus GetFileImageSize(std::istream& file, TargaHeader& header);
// The three values the compositing needs; width and height 0 unless the image is usable.
TargaStatus GetFileImageSize(std::istream& file, std::int16_t& width, std::int16_t& height,
                             std::uint8_t& descriptor);

// Writes the header at the current position; false when the stream failed.
bool PutFileImageSize(std::ostream& file, int width, int height, std::uint8_t descriptor);

// One row of width pixels as one block; false when the file ends early.
bool ReadPixelRow(std::istream& file, PixelBGR* row, int width);
bool WritePixelRow(std::ostream& file, const PixelBGR* row, int width);

} // namespace arbolith
