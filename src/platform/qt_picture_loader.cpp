/*
 * Reads a picture file through QImageReader into a PictureRaster of RGB colours. Before decoding,
 * it checks that the path is a regular file and that an uncompressed bitmap is not shorter than
 * its header claims. Each failure returns an ErrorReport carrying kLoadPictureModule and the path.
 */
#include "platform/qt_picture_loader.h"

#include "core/regular_file.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <cerrno>

namespace arbolith {

namespace {
// Pictures beyond this are refused before decoding (a broken header can claim any size).
constexpr int kMaxMegabytes = 512;
// Little-endian 32-bit read at byte offset at; the caller must make sure at+3 lies inside b.
std::uint32_t U32(const QByteArray& b, int at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Qt's reader fills the missing rows of a cut-off bitmap with black instead of failing; an
// uncompressed bitmap shorter than its header promises is refused here instead.
bool BitmapEndsEarly(const QString& name, qint64 fileSize) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(34);
    // Too short, or not marked as a bitmap: the reader decides what the file is.
    if (head.size() < 34 || head[0] != 'B' || head[1] != 'M') return false;
    const std::uint32_t headerSize = U32(head, 14);
    if (headerSize < 40) return false; // OS/2 headers: left to the reader
    const auto width = static_cast<std::int32_t>(U32(head, 18));
    const auto height = static_cast<std::int32_t>(U32(head, 22));
    const int bitsPerPixel =
        static_cast<unsigned char>(head[28]) | static_cast<unsigned char>(head[29]) << 8;
    const std::uint32_t compression = U32(head, 30);
    // In the BMP format, 0 is uncompressed and 3 is bit fields, and both have a fixed row size.
    if (compression != 0 && compression != 3) return false; // compressed: sizes vary
    if (width <= 0 || height == 0 || bitsPerPixel <= 0) return false;
    // Rows are padded to four bytes: width 3 at 24 bits gives (72+31)/32*4 = 12 bytes.
    const qint64 rowBytes = (static_cast<qint64>(width) * bitsPerPixel + 31) / 32 * 4;
    // A negative height marks a top-down bitmap; only its row count matters here.
    const qint64 rows = height < 0 ? -static_cast<qint64>(height) : height;
    // The pixel data offset (bytes 10 to 13) plus all the rows must fit within the file size.
    return static_cast<qint64>(U32(head, 10)) + rowBytes * rows > fileSize;
}

} // namespace

LoadedPicture QtPictureLoader::Load(const std::string& path) {
    const auto failed = [&path](std::string description, int number) {
        return RunOutcome::Failure<LoadedPicture>(
            ErrorReport{std::move(description), number, kLoadPictureModule, path});
    };
    const QString name = QString::fromStdString(path);
    std::uintmax_t size = 0;
    // A missing file gets a short message; any other problem keeps its own description and error
    // number.
    if (const FileProblem problem = CheckRegularFile(path, kAnyFileSize, &size)) {
        return failed(problem.number == ENOENT ? "File not found" : problem.description,
                      problem.number);
    }
    if (BitmapEndsEarly(name, static_cast<qint64>(size)))
        return failed("The picture file ends early", kErrorUnexpectedEnd);
    QImageReader reader(name);
    // Qt takes this limit in megabytes.
    reader.setAllocationLimit(kMaxMegabytes);
    // Keeps the pixels as stored, whatever orientation the file records.
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) {
        std::string error = reader.errorString().toStdString();
        if (error.empty()) error = "Cannot read the picture";
        return failed(std::move(error), kErrorBadFormat);
    }
    // In RGB32 each scanline holds one QRgb per pixel, which is what the copy loop below reads.
    image = image.convertToFormat(QImage::Format_RGB32);
    LoadedPicture loaded;
    PictureRaster& picture = loaded.Picture;
    picture.Width = image.width();
    picture.Height = image.height();
    picture.Pixels.resize(static_cast<std::size_t>(picture.Width) * picture.Height);
    Colour* out = picture.Pixels.data();
    for (int y = 0; y < picture.Height; ++y) {
        // Scanlines can carry padding, so each row is fetched through constScanLine and not by
        // offset from the first.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < picture.Width; ++x) {
            const QRgb p = row[x];
            *out++ = Rgb(qRed(p), qGreen(p), qBlue(p));
        }
    }
    return loaded;
}

} // namespace arbolith
