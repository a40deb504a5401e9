/*
 * Reads Terragen terrain files, from a path or from bytes in memory, into an ElevationRaster.
 * TerragenReader hides the source: it reads little-endian values from a FILE or a byte span and
 * throws TerragenReadError on short input or a read error. ScanTerragenHeader walks the chunk tags
 * after the 16-byte id up to ALTW, TerragenPointCounts derives the grid size, and ReadHeights then
 * reads the scale, base and rows. The public entry points catch the exception and return a failure
 * result carrying an ErrorReport.
 */
#include "terrain/terragen_format.h"

#include "core/regular_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace arbolith {

namespace {

const char* const kEndOfFile = "Input past end of file";
constexpr int kMostPoints = 32767; // the counts are 16-bit words

// A deleter so that the FILE is closed on every path, including throws between opening and
// returning.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Compares exactly four characters without stopping at a terminator. Only the tag is uppercased
// under ignoreCase, so name must be given in upper case.
bool TagIs(const char (&tag)[4], const char* name, bool ignoreCase) {
    for (int i = 0; i < 4; ++i) {
        char a = tag[i];
        if (ignoreCase && a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
        if (a != name[i]) return false;
    }
    return true;
}

// Reads the header and the point counts; throws TerragenReadError.
void ScanAndCount(TerragenReader& in, TerragenHeader& header, int& pointsX, int& pointsY) {
    if (!ScanTerragenHeader(in, header)) throw TerragenReadError{"No ALTW elevation data found"};
    TerragenPointCounts(header, pointsX, pointsY);
    // Counts outside 2..32767 are rejected; for example, SIZE 32767 gives 32768 points and fails
    // here.
    if (pointsX < 2 || pointsY < 2 || pointsX > kMostPoints || pointsY > kMostPoints) {
        throw TerragenReadError{"The terrain has " + std::to_string(pointsX) + " x " +
                                std::to_string(pointsY) + " points"};
    }
}

// Opens a terrain file and reads its header; throws TerragenReadError.
FilePtr OpenAndScan(const std::string& path, TerragenHeader& header, int& pointsX, int& pointsY) {
    // A FileProblem that converts to true stops here, passing on its description and number.
    if (const FileProblem problem = CheckRegularFile(path))
        throw TerragenReadError{problem.description, problem.number};
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        const int e = errno;
        throw TerragenReadError{std::strerror(e), e};
    }
    TerragenReader in(file.get());
    ScanAndCount(in, header, pointsX, pointsY);
    // The FILE is left positioned just after the ALTW tag, ready for ReadHeights.
    return file;
}

// The heights after a scanned header; throws TerragenReadError.
ElevationRaster ReadHeights(TerragenReader& in, const TerragenHeader& header, int pointsX,
                            int pointsY) {
    // The whole terrain is read, whatever part of it is wanted.
    if (std::string problem = RasterSizeProblem(pointsX, pointsY, false); !problem.empty())
        throw TerragenReadError{problem};
    // The ALTW data begins with two 16-bit values, the height scale and then the base height,
    // before the rows.
    const std::int16_t heightScale = in.Int16();
    const std::int16_t baseHeight = in.Int16();
    // Check the length before allocating, so a lying header cannot claim gigabytes.
    const auto needed = static_cast<std::uintmax_t>(pointsX) * pointsY * 2;
    // For example, a 257 x 257 grid needs 132098 bytes. A Remaining() of 0 after a stat failure
    // also ends here.
    if (in.Remaining() < needed) throw TerragenReadError{kEndOfFile};
    ElevationRaster out;
    out.Width = pointsX;
    out.Height = pointsY;
    // The program works in grid units; the scale only says what they were in metres.
    out.MetresPerUnit = header.scaleX > 0 && std::isfinite(header.scaleX) ? header.scaleX : 30;
    out.Heights.resize(static_cast<std::size_t>(pointsX) * pointsY);
    std::vector<unsigned char> row(static_cast<std::size_t>(pointsX) * 2);
    for (int y = 0; y < pointsY; ++y) {
        in.Bytes(row.data(), row.size());
        for (int x = 0; x < pointsX; ++x) {
            // Each height is a little-endian signed 16-bit word, and rows are stored in file order
            // from y = 0.
            const auto e = static_cast<std::int16_t>(
                static_cast<std::uint16_t>(row[2 * static_cast<std::size_t>(x)] |
                                           (row[2 * static_cast<std::size_t>(x) + 1] << 8)));
            out.at(x, y) = TerragenHeight(e, heightScale, baseHeight);
        }
    }
    return out;
}

// Turns a caught error into the failure result type each entry point returns, tagged with the
// module and the path.
template <class Result> Result Failed(const TerragenReadError& e, const std::string& path) {
    return RunOutcome::Failure<Result>(
        ErrorReport{e.description, e.number, kReadTerragenModule, path});
}

} // namespace

void TerragenReader::Bytes(void* out, std::size_t count) {
    // For a memory source, a short read moves to the end before throwing, so any later read fails
    // too.
    if (!file_) {
        if (bytes_.size() - at_ < count) {
            at_ = bytes_.size();
            throw TerragenReadError{kEndOfFile};
        }
        if (count > 0) std::memcpy(out, bytes_.data() + at_, count);
        at_ += count;
        return;
    }
    // For a file source, ferror tells a read error, reported with errno, from a plain end of file.
    if (std::fread(out, 1, count, file_) != count) {
        if (std::ferror(file_)) {
            const int e = errno;
            throw TerragenReadError{std::strerror(e), e};
        }
        throw TerragenReadError{kEndOfFile};
    }
}

// Unlike Bytes, running out of input before a whole tag is not an error here: it returns false,
// which ends the tag scan.
bool TerragenReader::Tag(char (&tag)[4]) {
    if (!file_) {
        if (bytes_.size() - at_ < 4) return false;
        Bytes(tag, 4);
        return true;
    }
    const std::size_t got = std::fread(tag, 1, 4, file_);
    if (got == 4) return true;
    if (std::ferror(file_)) {
        const int e = errno;
        throw TerragenReadError{std::strerror(e), e};
    }
    return false;
}

std::int16_t TerragenReader::Int16() {
    unsigned char b[2];
    Bytes(b, 2);
    // Little-endian: the first byte is the low one.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
}

float TerragenReader::Float() {
    unsigned char b[4];
    Bytes(b, 4);
    // The four bytes form the bit pattern in little-endian order and are copied bit for bit into
    // the float.
    const std::uint32_t bits = static_cast<std::uint32_t>(b[0]) | (b[1] << 8) | (b[2] << 16) |
                               (static_cast<std::uint32_t>(b[3]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Discards count bytes through a 4-byte buffer; every call in this file skips 2.
void TerragenReader::Skip(std::size_t count) {
    unsigned char b[4];
    Bytes(b, count);
}

// For a file, the result is its size minus the current position. If ftell or fstat fails it
// returns 0, which makes ReadHeights report end of file.
std::uintmax_t TerragenReader::Remaining() const {
    if (!file_) return bytes_.size() - at_;
    struct stat info {};
    const long at = std::ftell(file_);
    if (at < 0 || ::fstat(::fileno(file_), &info) != 0) return 0;
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    return size > static_cast<std::uintmax_t>(at) ? size - static_cast<std::uintmax_t>(at) : 0;
}

bool ScanTerragenHeader(TerragenReader& in, TerragenHeader& header) {
    char id[16];
    in.Bytes(id, sizeof id); // "TERRAGENTERRAIN " - not checked, as other writers vary
    char tag[4];
    while (in.Tag(tag)) {
        // ALTW matches only in upper case, while the other known tags match in any case. Unknown
        // tags are passed over as bare 4-byte tags, with no payload consumed.
        if (TagIs(tag, "ALTW", false)) return true;
        if (TagIs(tag, "SIZE", true)) {
            // SIZE, XPTS, YPTS and CRVM each hold a 16-bit value padded to 4 bytes.
            header.size = in.Int16();
            in.Skip(2);
        } else if (TagIs(tag, "XPTS", true)) {
            header.pointsX = in.Int16();
            in.Skip(2);
        } else if (TagIs(tag, "YPTS", true)) {
            header.pointsY = in.Int16();
            in.Skip(2);
        } else if (TagIs(tag, "SCAL", true)) {
            // SCAL holds three floats; of these, only scaleX is used later, as metres per unit.
            header.scaleX = in.Float();
            header.scaleY = in.Float();
            header.scaleZ = in.Float();
        } else if (TagIs(tag, "CRAD", true)) {
            // CRAD's float is read only to move past it.
            in.Float();
        } else if (TagIs(tag, "CRVM", true)) {
            in.Int16();
            in.Skip(2);
        }
    }
    return false;
}

void TerragenPointCounts(const TerragenHeader& header, int& pointsX, int& pointsY) {
    // Negative fields are not used: XPTS and YPTS fall back to SIZE + 1, and SIZE to 257. For
    // example, SIZE 256 with negative point counts gives 257 x 257.
    const int fromSize = header.size >= 0 ? header.size + 1 : 257;
    pointsX = header.pointsX >= 0 ? header.pointsX : fromSize;
    pointsY = header.pointsY >= 0 ? header.pointsY : fromSize;
}

// Opens the file and scans only the header; no heights are read.
RasterSizeResult ReadTerragenSize(const std::string& path) {
    try {
        TerragenHeader header;
        RasterSizeResult size;
        OpenAndScan(path, header, size.Width, size.Height);
        return size;
    } catch (const TerragenReadError& e) {
        return Failed<RasterSizeResult>(e, path);
    }
}

RasterReadResult ReadTerragenRaster(const std::string& path) {
    try {
        TerragenHeader header;
        int pointsX = 0;
        int pointsY = 0;
        FilePtr file = OpenAndScan(path, header, pointsX, pointsY);
        // A second reader on the same FILE carries on from where the header scan stopped.
        TerragenReader in(file.get());
        RasterReadResult read;
        read.Raster = ReadHeights(in, header, pointsX, pointsY);
        return read;
    } catch (const TerragenReadError& e) {
        return Failed<RasterReadResult>(e, path);
    }
}

// The same steps run on an in-memory buffer, and a failure report carries an empty path.
RasterReadResult DecodeTerragenRaster(std::span<const std::byte> bytes) {
    try {
        TerragenReader in(bytes);
        TerragenHeader header;
        int pointsX = 0;
        int pointsY = 0;
        ScanAndCount(in, header, pointsX, pointsY);
        RasterReadResult read;
        read.Raster = ReadHeights(in, header, pointsX, pointsY);
        return read;
    } catch (const TerragenReadError& e) {
        return Failed<RasterReadResult>(e, "");
    }
}

} // namespace arbolith
