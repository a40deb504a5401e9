/*
 * Reads files whole and splits them into lines, and writes text through a buffered writer that can
 * stage its output in a temporary file. ReadTextLines goes through ReadWholeFile, which rejects
 * anything but a regular file before opening it, and then through SplitLines, which copies the
 * views that SplitLineViews cuts. A TextFileWriter is opened, fed with Write or Line, then either
 * committed or abandoned; the destructor abandons one that is still open. The first error is kept
 * in error_, later buffered text is then dropped unwritten, and Commit reports that first errno.
 */
#include "core/text_file.h"

#include "core/regular_file.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace arbolith {

std::vector<std::string_view> SplitLineViews(std::string_view text) {
    // Drops a UTF-8 byte-order mark so that it does not become part of the first line.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Counting the breaks first lets the vector be reserved once: n breaks give at most n + 1
    // lines.
    std::size_t breaks = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1))
        ++breaks;
    std::vector<std::string_view> lines;
    lines.reserve(breaks + 1);
    std::size_t start = 0;
    // A final '\n' yields no empty last line: "a\nb\n" gives "a" and "b", while "a\n\nb" keeps the
    // empty middle line. Empty text gives no lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::size_t stop = end;
        // Only a '\r' directly before the line's end is dropped, so CR LF and LF both end a line;
        // a '\r' elsewhere stays in the line.
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> SplitLines(std::string_view text) {
    const std::vector<std::string_view> views = SplitLineViews(text);
    return {views.begin(), views.end()};
}

bool ReadWholeFile(const std::string& path, std::string& content, int& errnoValue) {
    // Cleared first, so any failing read leaves content empty rather than holding the caller's
    // earlier text.
    content.clear();
    if (const FileProblem problem = CheckRegularFile(path)) {
        errnoValue = problem.number;
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        errnoValue = errno;
        return false;
    }
    // fread returns 0 both at end of file and on error; ferror below tells the two apart.
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) content.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    // errno may still be 0 after a failed fread, so EIO is reported and a failure never yields 0.
    errnoValue = failed ? (errno ? errno : EIO) : 0;
    std::fclose(file);
    return !failed;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, int& errnoValue) {
    std::string content;
    if (!ReadWholeFile(path, content, errnoValue)) return false;
    lines = SplitLines(content);
    return true;
}

TextFileWriter::~TextFileWriter() {
    if (file_) Abandon();
}

bool TextFileWriter::Open(const std::string& path, Mode mode) {
    // Every field is reset, so one writer can be opened again for another file.
    path_ = path;
    tempPath_.clear();
    error_ = 0;
    buffer_.clear();
    std::string target = path;
    if (mode == Mode::AtomicReplace) {
        // The process id keeps two processes writing the same target from sharing a temporary
        // file. The temporary file sits beside the target, so the rename stays within one folder.
        tempPath_ = path + ".tmp-" + std::to_string(::getpid());
        target = tempPath_;
    }
    file_ = std::fopen(target.c_str(), "wb");
    if (!file_) {
        error_ = errno;
        return false;
    }
    return true;
}

void TextFileWriter::Write(std::string_view text) {
    buffer_.append(text);
    FlushIfFull();
}

void TextFileWriter::Line(std::string_view text) {
    buffer_.append(text);
    buffer_.append("\r\n");
    FlushIfFull();
}

void TextFileWriter::Flush() {
    if (!file_ || buffer_.empty()) return;
    // After the first error, buffered text is thrown away unwritten and error_ keeps that first
    // errno.
    if (error_ == 0 && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
        error_ = errno ? errno : EIO;
    }
    buffer_.clear();
}

bool TextFileWriter::Commit() {
    if (!file_) return false;
    Flush();
    if (std::fflush(file_) != 0 && error_ == 0) error_ = errno ? errno : EIO;
    // fsync runs only in atomic mode, so the data is on disk before the rename makes it the
    // target.
    if (error_ == 0 && !tempPath_.empty() && ::fsync(::fileno(file_)) != 0) error_ = errno;
    if (std::fclose(file_) != 0 && error_ == 0) error_ = errno ? errno : EIO;
    file_ = nullptr;
    if (!tempPath_.empty()) {
        // The rename happens only when every earlier step succeeded. Otherwise the temporary file
        // is removed and the target stays as it was.
        if (error_ == 0 && std::rename(tempPath_.c_str(), path_.c_str()) != 0) error_ = errno;
        if (error_ != 0) std::remove(tempPath_.c_str());
    }
    return error_ == 0;
}

void TextFileWriter::Abandon() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    buffer_.clear();
    // In direct mode nothing is removed, so the partly written target stays behind.
    if (!tempPath_.empty()) std::remove(tempPath_.c_str());
}

int WriteFileAtomically(const std::string& path, std::string_view content) {
    TextFileWriter writer;
    if (!writer.Open(path, TextFileWriter::Mode::AtomicReplace)) return writer.Error();
    writer.Write(content);
    // Commit's result is read back through Error(), which is 0 on success.
    writer.Commit();
    return writer.Error();
}

} // namespace arbolith
