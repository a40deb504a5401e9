/*
 * Reads and writes the header and pixel rows of uncompressed 24-bit Targa images, either from
 * image bytes in memory (DecodeTargaHeader) or from a stream (GetFileImageSize). Both readers
 * decode the fixed header through HeaderFields, skip the identification field and judge the header
 * through Usable, so they agree on status. Pixels then move a whole row at a time as
 * blue-green-red triples. A writer puts the TargaHeaderBytes header first and the rows after it.
 */
#include "image/targa_file.h"

#include <istream>
#include <ostream>

namespace arbolith {

namespace {

// Little-endian and signed. For example, bytes 0 and 1 give 256, and two 255 bytes give -1.
std::int16_t Int16At(const unsigned char* bytes) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

// The fields of the fixed 18 bytes.
TargaHeader HeaderFields(const unsigned char* bytes) {
    TargaHeader header;
    header.IdLength = bytes[0];
    header.ColourMapType = bytes[1];
    header.ImageType = bytes[2];
    // Bytes 3 to 11 (the colour map description and the origin) are not read.
    header.Width = Int16At(bytes + 12);
    header.Height = Int16At(bytes + 14);
    header.BitsPerPixel = bytes[16];
    header.Descriptor = bytes[17];
    return header;
}

// Compressed or colour-mapped data read as plain pixels would be garbage.
TargaStatus Usable(const TargaHeader& header) {
    // Only the pixel format is checked here; a zero or negative size can still come with Ok.
    if (header.ColourMapType != 0 || header.ImageType != 2 || header.BitsPerPixel != 24)
        return TargaStatus::Unsupported;
    return TargaStatus::Ok;
}

} // namespace

TargaStatus DecodeTargaHeader(std::span<const std::byte> head, TargaHeader& header,
                              std::size_t& pixelStart) {
    // The outputs are reset first, so every failing return leaves a zeroed header and offset 0.
    header = TargaHeader{};
    pixelStart = 0;
    if (head.empty()) return TargaStatus::Empty;
    if (head.size() < kTargaHeaderSize) return TargaStatus::Truncated;
    header = HeaderFields(reinterpret_cast<const unsigned char*>(head.data()));
    // Writers such as netpbm put a short identification text here; reading it as pixels would
    // shift the whole picture.
    pixelStart = kTargaHeaderSize + std::size_t{header.IdLength};
    // For example, IdLength 26 puts the first pixel at 44, so a 40-byte head is Truncated.
    // Truncation is reported before Usable runs.
    if (head.size() < pixelStart) return TargaStatus::Truncated;
    return Usable(header);
}

std::array<std::uint8_t, kTargaHeaderSize> TargaHeaderBytes(int width, int height,
                                                            std::uint8_t descriptor) {
    // All other bytes stay 0: no identification field, no colour map, origin 0,0.
    std::array<std::uint8_t, kTargaHeaderSize> h{};
    h[2] = 2;
    // Low byte first; for example, width 640 gives 128 and 2. Bits above 16 are dropped.
    h[12] = static_cast<std::uint8_t>(width & 0xFF);
    h[13] = static_cast<std::uint8_t>((width >> 8) & 0xFF);
    h[14] = static_cast<std::uint8_t>(height & 0xFF);
    h[15] = static_cast<std::uint8_t>((height >> 8) & 0xFF);
    h[16] = 24;
    h[17] = descriptor;
    return h;
}

TargaStatus GetFileImageSize(std::istream& file, TargaHeader& header) {
    header = TargaHeader{};
    unsigned char bytes[kTargaHeaderSize];
    file.read(reinterpret_cast<char*>(bytes), kTargaHeaderSize);
    const std::streamsize got = file.gcount();
    // Nothing read means Empty; a partial header means Truncated.
    if (got == 0) return TargaStatus::Empty;
    if (got < kTargaHeaderSize) return TargaStatus::Truncated;
    header = HeaderFields(bytes);
    if (header.IdLength > 0) {
        // Skipping the identification text leaves the stream at the first pixel, as the Ok status
        // promises.
        file.ignore(header.IdLength);
        if (file.gcount() < header.IdLength) return TargaStatus::Truncated;
    }
    return Usable(header);
}

TargaStatus GetFileImageSize(std::istream& file, std::int16_t& width, std::int16_t& height,
                             std::uint8_t& descriptor) {
    TargaHeader header;
    const TargaStatus status = GetFileImageSize(file, header);
    descriptor = header.Descriptor;
    // The descriptor is passed on whatever the status; the sizes are zeroed unless the status is
    // Ok and both sizes are positive.
    const bool usable = status == TargaStatus::Ok && header.Width > 0 && header.Height > 0;
    width = usable ? header.Width : std::int16_t{0};
    height = usable ? header.Height : std::int16_t{0};
    return status;
}

bool PutFileImageSize(std::ostream& file, int width, int height, std::uint8_t descriptor) {
    const auto bytes = TargaHeaderBytes(width, height, descriptor);
    file.write(reinterpret_cast<const char*>(bytes.data()), kTargaHeaderSize);
    return static_cast<bool>(file);
}

bool ReadPixelRow(std::istream& file, PixelBGR* row, int width) {
    const std::streamsize bytes = static_cast<std::streamsize>(width) * 3;
    file.read(reinterpret_cast<char*>(row), bytes);
    // A short read returns false; the row may already hold part of the data.
    return file.gcount() == bytes;
}

bool WritePixelRow(std::ostream& file, const PixelBGR* row, int width) {
    file.write(reinterpret_cast<const char*>(row), static_cast<std::streamsize>(width) * 3);
    return static_cast<bool>(file);
}

} // namespace arbolith
