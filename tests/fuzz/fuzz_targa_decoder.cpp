// The Targa header decoder alone: the in-memory reading the passes use, against the stream
// reading of the thumbnails and the farm's band joining, which must agree with it.

#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "image/targa_file.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace arbolith::fuzz {

int FuzzTargaDecoder(const std::uint8_t* data, std::size_t size) {
    TargaHeader fromBytes;
    std::size_t pixelStart = 0;
    const TargaStatus status = DecodeTargaHeader(AsBytes(data, size), fromBytes, pixelStart);

    std::istringstream stream(std::string(AsText(data, size)));
    TargaHeader fromStream;
    if (GetFileImageSize(stream, fromStream) != status) std::abort();
    if (status != TargaStatus::Ok) return 0;
    if (static_cast<std::size_t>(stream.tellg()) != pixelStart ||
        fromStream.Width != fromBytes.Width || fromStream.Height != fromBytes.Height ||
        fromStream.Descriptor != fromBytes.Descriptor)
        std::abort();
    if (fromBytes.Width <= 0 || fromBytes.Height <= 0) return 0;

    // The rows as the thumbnails read them, up to the end of the bytes.
    std::vector<PixelBGR> row(static_cast<std::size_t>(fromBytes.Width));
    for (int y = 0; y < fromBytes.Height; ++y)
        if (!ReadPixelRow(stream, row.data(), fromBytes.Width)) break;
    return 0;
}

} // namespace arbolith::fuzz
