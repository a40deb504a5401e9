#pragma once
// The first check of every reader: the path names a regular file. A device (/dev/zero,
// /dev/urandom) never ends a read loop and opening a named pipe waits for a writer, so neither
// is ever opened for reading.

#include <cstdint>
#include <limits>
#include <string>

namespace arbolith {

constexpr std::uintmax_t kAnyFileSize = std::numeric_limits<std::uintmax_t>::max();

struct FileProblem {
    int number = 0; // 0: none; else an errno value or kErrorNotRegularFile/kErrorFileTooLarge
    std::string description; // the user's words, with the numbers for a file too large

    explicit operator bool() const { return number != 0; }
};

// Nothing when path names a regular file (links followed) of at most maxBytes bytes; else why
// it must not be read: the stat error (ENOENT ...), EISDIR, "Not a regular file" or, for a file
// above maxBytes, its size and the limit. size (when given) receives the file's size.
FileProblem CheckRegularFile(const std::string& path, std::uintmax_t maxBytes = kAnyFileSize,
                             std::uintmax_t* size = nullptr);

// "12.5 MB" for a byte count (1 MB = 1,000,000 bytes), for size messages.
std::string MegabyteText(std::uintmax_t bytes);

} // namespace arbolith
