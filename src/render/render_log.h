#pragma once
// What the program keeps of POV-Ray's messages: a script can print without end (#debug in a
// loop), so only the first lines and the last 64 KB are kept, which hold the version banner and
// the error that ended the render.

#include <cstddef>
#include <string>
#include <string_view>

namespace arbolith {

constexpr std::size_t kLogHeadBytes = 8 * 1024;
constexpr std::size_t kLogTailBytes = 64 * 1024;

class BoundedLog {
  public:
    void Append(std::string_view text);
    // The head, a line saying how much was left out (when anything was), and the tail.
    std::string Text() const;
    std::size_t TotalBytes() const { return total_; }

  private:
    std::string head_;
    std::string tail_;
    std::size_t total_ = 0;
};

// The head and tail of a log file, as BoundedLog keeps them; "" when it cannot be read.
std::string ReadBoundedLog(const std::string& path);

// The lines of a POV-Ray log that explain a failure (errors and the lines around them), at most
// maxLines of them, from the end of the log, joined with "\r"; never its progress lines.
std::string PovRayErrorLines(const std::string& log, int maxLines = 12);

} // namespace arbolith
