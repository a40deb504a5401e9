/*
 * Reads render passes and writes the merged Targa image by byte offset with pread and pwrite, so
 * no shared file position moves and threads can work on different rows through one descriptor at
 * once. PassReader opens a pass, decodes its header for the size and the start of the pixels, then
 * Read fetches any run of pixels by index. ImageWriter writes the header in Create, takes pixel
 * runs at fixed offsets after it in Write, and Close adds the close result to the first error
 * kept.
 */
#include "compositing/pass_file.h"

#include <cerrno>
#include <fcntl.h>
#include <span>
#include <unistd.h>

namespace arbolith {

namespace {

// pread until count bytes are in or the file ends; the bytes read.
std::size_t ReadAt(int fd, char* into, std::size_t count, std::size_t offset) {
    std::size_t done = 0;
    while (done < count) {
        // EINTR retries at the same offset; end of file (0) or another error stops with a short
        // count, which callers compare with what they asked for.
        const ssize_t n = ::pread(fd, into + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool WriteAt(int fd, const char* from, std::size_t count, std::size_t offset, int& error) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pwrite(fd, from + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes leaves errno unset, so EIO is reported for it.
            error = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

PassReader::~PassReader() {
    if (fd_ >= 0) ::close(fd_);
}

void PassReader::Open(const std::string& path) {
    path_ = path;
    width_ = height_ = 0;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    // The header and the longest identification field there can be.
    std::string head(kTargaHeaderSize + 255, '\0');
    // head is cut to the bytes actually read, so a short file hands the decoder no trailing zeros.
    head.resize(ReadAt(fd_, head.data(), head.size(), 0));
    TargaHeader header;
    // The decoder also gives dataStart_, the byte offset every Read counts pixels from.
    if (DecodeTargaHeader(std::as_bytes(std::span(head)), header, dataStart_) != TargaStatus::Ok ||
        header.Width <= 0 || header.Height <= 0) {
        return;
    }
    width_ = header.Width;
    height_ = header.Height;
}

bool PassReader::Read(std::size_t first, PixelBGR* into, std::size_t count) const {
    const std::size_t bytes = count * sizeof(PixelBGR);
    return fd_ >= 0 && ReadAt(fd_, reinterpret_cast<char*>(into), bytes,
                              dataStart_ + first * sizeof(PixelBGR)) == bytes;
}

ImageWriter::~ImageWriter() {
    if (fd_ >= 0) ::close(fd_);
}

bool ImageWriter::Create(const std::string& path, int width, int height) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    int error = 0;
    if (fd_ < 0) {
        error_ = errno;
        return false;
    }
    const auto header = TargaHeaderBytes(width, height, kTargaTopLeft);
    if (!WriteAt(fd_, reinterpret_cast<const char*>(header.data()), header.size(), 0, error)) {
        error_ = error;
        return false;
    }
    return true;
}

bool ImageWriter::Write(std::size_t first, const PixelBGR* pixels, std::size_t count) {
    int error = 0;
    if (WriteAt(fd_, reinterpret_cast<const char*>(pixels), count * sizeof(PixelBGR),
                kTargaHeaderSize + first * sizeof(PixelBGR), error)) {
        return true;
    }
    int none = 0;
    // The exchange succeeds only while error_ is still 0, so the first failing thread's errno is
    // kept and later ones are dropped.
    error_.compare_exchange_strong(none, error);
    return false;
}

bool ImageWriter::Close() {
    // With no open file, Close only reports whether Create or a Write failed earlier.
    if (fd_ < 0) return error_ == 0;
    const int result = ::close(fd_);
    fd_ = -1;
    int none = 0;
    if (result != 0) error_.compare_exchange_strong(none, errno);
    return error_ == 0;
}

} // namespace arbolith
