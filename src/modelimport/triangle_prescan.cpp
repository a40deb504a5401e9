/*
 * Finds a model file's triangle count before a full read. OBJ is streamed in 1 MiB chunks through
 * a small state machine over its face lines, PLY is read from the "element face" line of its
 * header, and binary STL from its 84-byte header bounded by the file size. Each DeclaredTriangles
 * overload chooses the pass from the lower-cased extension and returns nothing when the format is
 * not counted or reading fails.
 */
#include "modelimport/triangle_prescan.h"

#include "core/text_case.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

namespace arbolith::modelimport {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Counts the triangles of the face lines ("f v1 v2 v3 ...": one triangle per corner past the
// second) in one pass over fixed-size chunks.
class ObjFaceCounter {
  public:
    void Feed(std::string_view chunk) {
        for (const char c : chunk) Next(c);
    }
    // EndLine also closes a final line that has no newline.
    std::uint64_t Finish() {
        EndLine();
        return triangles_;
    }

  private:
    enum class State { LineStart, SawF, Face, Other };

    // State persists across Feed calls, so a token split between chunks counts once. Only "f"
    // followed by a blank starts a face line, so "fo" or "f1" is ignored. A corner is counted at
    // each blank-to-nonblank step, so "1/2/3" is one corner; '\r' is a blank, so CRLF files work.
    void Next(char c) {
        const bool blank = c == ' ' || c == '\t' || c == '\r';
        if (c == '\n') {
            EndLine();
            return;
        }
        switch (state_) {
        case State::LineStart:
            if (!blank) state_ = c == 'f' ? State::SawF : State::Other;
            break;
        case State::SawF:
            state_ = blank ? State::Face : State::Other;
            break;
        case State::Face:
            if (!blank && !inToken_) ++corners_;
            inToken_ = !blank;
            break;
        case State::Other:
            break;
        }
    }
    void EndLine() {
        // A face of n corners fans into n - 2 triangles: "f 1 2 3 4" gives 2, and lines with fewer
        // than three corners add nothing.
        if (state_ == State::Face && corners_ >= 3) triangles_ += corners_ - 2;
        state_ = State::LineStart;
        corners_ = 0;
        inToken_ = false;
    }

    State state_ = State::LineStart;
    std::uint64_t corners_ = 0;
    bool inToken_ = false;
    std::uint64_t triangles_ = 0;
};

std::optional<std::uint64_t> ObjTriangles(std::FILE* file) {
    ObjFaceCounter counter;
    std::unique_ptr<char[]> chunk(new char[1 << 20]);
    std::size_t got = 0;
    while ((got = std::fread(chunk.get(), 1, 1 << 20, file)) > 0) {
        counter.Feed(std::string_view(chunk.get(), got));
    }
    if (std::ferror(file)) return std::nullopt;
    return counter.Finish();
}

// "element face N" of the header.
std::optional<std::uint64_t> PlyTriangles(std::FILE* file) {
    char line[512];
    // The scan stops at end_header or after 10000 reads, and a line longer than the buffer is
    // split across reads. "element face 1200" gives 1200, and text strtoull cannot parse gives 0.
    for (int lines = 0; lines < 10000 && std::fgets(line, sizeof line, file); ++lines) {
        const std::string_view text(line);
        if (text.rfind("end_header", 0) == 0) break;
        constexpr std::string_view kFace = "element face ";
        if (text.rfind(kFace, 0) == 0) return std::strtoull(line + kFace.size(), nullptr, 10);
    }
    return std::nullopt;
}

// A binary STL: an 80-byte header and the facet count, 50 bytes per facet.
std::optional<std::uint64_t> StlTriangles(std::FILE* file, const std::string& path) {
    unsigned char head[84];
    if (std::fread(head, 1, sizeof head, file) != sizeof head) return std::nullopt;
    // A file that starts with "solid" is taken as ASCII STL and not counted.
    if (std::string_view(reinterpret_cast<const char*>(head), 5) == "solid") return std::nullopt;
    const std::uint64_t count =
        static_cast<std::uint64_t>(head[80]) | static_cast<std::uint64_t>(head[81]) << 8 |
        static_cast<std::uint64_t>(head[82]) << 16 | static_cast<std::uint64_t>(head[83]) << 24;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    // The smaller of what the header claims and what the file holds.
    if (!ec && size >= 84) return std::min<std::uint64_t>(count, (size - 84) / 50);
    return count;
}

} // namespace

std::optional<std::uint64_t> DeclaredTriangles(const std::string& path) {
    const std::string extension = LowerAscii(fs::path(path).extension().string());
    if (extension != ".obj" && extension != ".ply" && extension != ".stl") return std::nullopt;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    if (extension == ".obj") return ObjTriangles(file.get());
    if (extension == ".ply") return PlyTriangles(file.get());
    return StlTriangles(file.get(), path);
}

std::optional<std::uint64_t> DeclaredTriangles(std::span<const std::byte> bytes,
                                               const std::string& extension) {
    const std::string lower = LowerAscii(extension);
    // From memory only OBJ and PLY are counted; STL is not.
    if ((lower != ".obj" && lower != ".ply") || bytes.empty()) return std::nullopt;
    // The same counting passes over a stream of the bytes.
    FilePtr file(::fmemopen(const_cast<std::byte*>(bytes.data()), bytes.size(), "rb"));
    if (!file) return std::nullopt;
    return lower == ".obj" ? ObjTriangles(file.get()) : PlyTriangles(file.get());
}

} // namespace arbolith::modelimport
