#pragma once
// Reading and writing the program's 8-bit CR LF text files.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace arbolith {

// Reads every line of a text file, tolerating CR LF, LF and a UTF-8 byte-order mark. Returns
// false with errnoValue set when the file cannot be read (kErrorNotRegularFile for anything but
// a regular file, which is never opened).
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, int& errnoValue);

// Reads a whole regular file into content, with the same errors as ReadTextLines.
bool ReadWholeFile(const std::string& path, std::string& content, int& errnoValue);

// Splits text into lines the same way.
std::vector<std::string> SplitLines(std::string_view text);
// The same lines as views into text, for readers that need no copy of each line.
std::vector<std::string_view> SplitLineViews(std::string_view text);

// Buffered writer of text lines ended by CR LF. With atomic replacement the text goes to a
// temporary file beside the target that replaces the target only on a successful Commit(), so a
// failed write never destroys the previous file.
class TextFileWriter {
  public:
    enum class Mode { Direct, AtomicReplace };

    TextFileWriter() = default;
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Returns false with Error() set when the file cannot be created.
    bool Open(const std::string& path, Mode mode = Mode::Direct);
    bool IsOpen() const { return file_ != nullptr; }

    // Appends text; Line() appends text and CR LF.
    void Write(std::string_view text);
    void Line(std::string_view text = {});
    // Direct access to the buffer for number formatting without temporaries.
    std::string& Buffer() { return buffer_; }
    void FlushIfFull() {
        if (buffer_.size() >= kFlushSize) Flush();
    }

    // Writes what is buffered and closes (renaming over the target in atomic mode). Returns
    // false with Error() set when anything failed; the target is then left as it was.
    bool Commit();
    // Closes and throws away what was written (the temporary file in atomic mode).
    void Abandon();

    int Error() const { return error_; }
    const std::string& Path() const { return path_; }

  private:
    static constexpr std::size_t kFlushSize = 1 << 16;
    void Flush();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string tempPath_;
    std::string buffer_;
    int error_ = 0;
};

// Writes a whole text through a temporary file and rename; returns 0 or the errno value.
int WriteFileAtomically(const std::string& path, std::string_view content);

} // namespace arbolith
