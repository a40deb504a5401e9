/*
 * Gives tests per-object temporary folders, whole-file byte reads and writes, a Targa header
 * reader, lookups in the shared samples folder, and golden-file comparison. CompareWithGolden
 * reads and regenerates its golden files through ReadFileBytes and WriteFileBytes, and it reports
 * the first line that differs.
 */
#include "test_files.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace arbolith::testing {

TempFolder::TempFolder() {
    // The process id keeps concurrent test processes apart, and this counter keeps folders within
    // one process apart; clearing first removes whatever an earlier run left under the same name.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("arbolith-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::pair<int, int> TargaSize(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    // A Targa header is 18 bytes; width and height are little-endian 16-bit words at offsets 12
    // and 14, so the bytes 1 and 1 give 257.
    if (bytes.size() < 18) return {0, 0};
    auto word = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                           << 8;
    };
    return {word(12), word(14)};
}

std::string SharedSample(const std::string& relative) {
    const std::filesystem::path path = std::filesystem::path(ARBOLITH_SAMPLES_DIR) / relative;
    std::error_code ec;
    // With an error code, is_regular_file returns false instead of throwing, so an absent or
    // unreadable entry gives the empty string.
    return std::filesystem::is_regular_file(path, ec) ? path.string() : std::string();
}

std::string MissingSample(const std::string& relative) {
    const std::filesystem::path path = std::filesystem::path(ARBOLITH_SAMPLES_DIR) / relative;
    return "sample " + path.filename().string() + " not found in " +
           path.parent_path().lexically_normal().string();
}

namespace {
std::string Visible(const std::string& line) {
    std::string text;
    for (char c : line) {
        // std::getline splits only on \n, so carriage returns stay inside lines; printing them as
        // \r makes them visible in the report.
        if (c == '\r')
            text += "\\r";
        else
            text.push_back(c);
    }
    return text;
}
} // namespace

std::string CompareWithGolden(const std::string& actual, const std::string& goldenName) {
    const std::string path = std::string(ARBOLITH_FIXTURES_DIR) + "/" + goldenName;
    const char* regenerate = std::getenv("ARBOLITH_REGENERATE");
    // Only the exact value 1 rewrites the file, and the comparison then counts as equal.
    if (regenerate && std::string(regenerate) == "1") {
        WriteFileBytes(path, actual);
        return {};
    }
    const std::string expected = ReadFileBytes(path);
    if (expected == actual) return {};
    std::istringstream a(actual), e(expected);
    std::string lineA, lineE;
    int number = 1;
    for (;; ++number) {
        const bool gotA = static_cast<bool>(std::getline(a, lineA));
        const bool gotE = static_cast<bool>(std::getline(e, lineE));
        if (!gotA && !gotE) break;
        if (!gotA || !gotE || lineA != lineE) {
            return "golden " + goldenName + " differs at line " + std::to_string(number) +
                   "\n  expected: " + (gotE ? Visible(lineE) : "<end of file>") +
                   "\n  actual:   " + (gotA ? Visible(lineA) : "<end of file>");
        }
    }
    // Reached when every line matches but the bytes do not, as with "a\n" against "a": getline
    // yields the single line "a" for both.
    return "golden " + goldenName + " differs (sizes " + std::to_string(expected.size()) + " vs " +
           std::to_string(actual.size()) + ")";
}

} // namespace arbolith::testing
