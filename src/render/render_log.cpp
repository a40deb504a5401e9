#include "render/render_log.h"

#include "core/text_file.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <vector>

namespace arbolith {

namespace {

bool ExplainsFailure(const std::string& line) {
    std::string lower;
    for (char c : line)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // POV-Ray 3.7 warns about every old INI option it still accepts; those explain nothing.
    if (lower.find("no longer used") != std::string::npos) return false;
    for (const char* word : {"error", "fatal", "failed", "cannot", "not found", "line "}) {
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

// Progress lines ("Rendered 1200 of 4800 pixels (25%)", "Parsing 12K tokens") say nothing
// about why a render failed.
bool IsProgress(const std::string& line) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return true;
    const std::string_view text = std::string_view(line).substr(start);
    for (std::string_view word : {"Rendered ", "Parsing ", "Rendering ", "Photon ", "Radiosity "}) {
        if (text.substr(0, word.size()) == word) return true;
    }
    return false;
}

} // namespace

void BoundedLog::Append(std::string_view text) {
    total_ += text.size();
    if (head_.size() < kLogHeadBytes) {
        const std::size_t take = std::min(kLogHeadBytes - head_.size(), text.size());
        head_.append(text.substr(0, take));
        text.remove_prefix(take);
    }
    if (text.size() >= kLogTailBytes) {
        tail_.assign(text.substr(text.size() - kLogTailBytes));
        return;
    }
    tail_.append(text);
    // Trimmed in steps of the tail's own size, so appending stays linear.
    if (tail_.size() > 2 * kLogTailBytes) tail_.erase(0, tail_.size() - kLogTailBytes);
}

std::string BoundedLog::Text() const {
    std::string_view tail = tail_;
    if (tail.size() > kLogTailBytes) tail.remove_prefix(tail.size() - kLogTailBytes);
    const std::size_t left = total_ - head_.size() - tail.size();
    if (left == 0) return head_ + std::string(tail);
    return head_ + "\n[... " + std::to_string(left) +
           " bytes of POV-Ray's messages left out ...]\n" + std::string(tail);
}

std::string ReadBoundedLog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    BoundedLog log;
    std::vector<char> chunk(kLogHeadBytes);
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    log.Append(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
    in.clear();
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint64_t>(in.tellg());
    if (size <= kLogHeadBytes) return log.Text();
    // Only the tail is read of a long log: it may be as large as the file-size limit.
    const std::uint64_t tailStart = std::max<std::uint64_t>(kLogHeadBytes, size - kLogTailBytes);
    if (tailStart > kLogHeadBytes) log.Append(std::string(tailStart - kLogHeadBytes, '\0'));
    std::string tail(size - tailStart, '\0');
    in.seekg(static_cast<std::streamoff>(tailStart));
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<std::size_t>(in.gcount()));
    log.Append(tail);
    return log.Text();
}

std::string PovRayErrorLines(const std::string& log, int maxLines) {
    std::string text = log;
    // POV-Ray rewrites its progress line with carriage returns when it writes to a terminal.
    std::replace(text.begin(), text.end(), '\r', '\n');
    const std::vector<std::string> lines = SplitLines(text);
    std::deque<std::string> kept;
    for (const std::string& line : lines) {
        if (line.empty() || IsProgress(line) || !ExplainsFailure(line)) continue;
        kept.push_back(line);
        if (static_cast<int>(kept.size()) > maxLines) kept.pop_front();
    }
    if (kept.empty()) {
        // Nothing recognisable: the end of the log says most.
        for (auto it = lines.rbegin();
             it != lines.rend() && static_cast<int>(kept.size()) < maxLines; ++it) {
            if (!it->empty() && !IsProgress(*it)) kept.push_front(*it);
        }
    }
    std::string joined;
    for (const std::string& line : kept) joined += (joined.empty() ? "" : "\r") + line;
    return joined;
}

} // namespace arbolith
