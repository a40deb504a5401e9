/*
 * Checks a path with stat before any reader opens it, and formats byte counts in megabytes for the
 * size message.
 */
#include "core/regular_file.h"

#include "core/error_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace arbolith {

FileProblem CheckRegularFile(const std::string& path, std::uintmax_t maxBytes,
                             std::uintmax_t* size) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // errno is saved at once because the calls that follow may overwrite it.
        const int e = errno;
        return {e, std::strerror(e)};
    }
    // A directory is told apart from other non-regular files, so its message is the system's
    // EISDIR text.
    if (S_ISDIR(info.st_mode)) return {EISDIR, std::strerror(EISDIR)};
    if (!S_ISREG(info.st_mode))
        return {kErrorNotRegularFile, ProgramErrorText(kErrorNotRegularFile)};
    const auto bytes = static_cast<std::uintmax_t>(info.st_size);
    // The size is stored before the limit test, so the caller also learns the size of a file
    // refused as too large.
    if (size) *size = bytes;
    if (bytes > maxBytes) {
        return {kErrorFileTooLarge, "The file has " + MegabyteText(bytes) + "; at most " +
                                        MegabyteText(maxBytes) + " are read"};
    }
    return {};
}

std::string MegabyteText(std::uintmax_t bytes) {
    char text[40];
    // Decimal megabytes with one digit after the point: 12,500,000 bytes gives "12.5 MB".
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

} // namespace arbolith
