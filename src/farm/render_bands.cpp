/*
 * Edits a pass's INI lines so that a farm task renders only one band of whole 32-row blocks, and
 * later stitches the band images back into one Targa image. SplitRows picks the bands, and
 * BandIniLines rewrites Start_Row, End_Row and Output_File_Name through ReplaceIniLine. JoinBands
 * reads each band file's header, seeks to each output row in the band that owns it, and writes the
 * rows to a temporary file that is renamed onto the pass image. ReplaceIniLine and IniValue both
 * match keys through KeyOf and Trim, so they find the same line, the last one with that key.
 */
#include "farm/render_bands.h"

#include "core/text_case.h"
#include "image/targa_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <utility>

namespace arbolith {

namespace {

// Strips only spaces and tabs at both ends; a line of nothing but blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The key of an INI line, blanks trimmed; empty for a line without "=".
std::string_view KeyOf(std::string_view line) {
    const auto equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : Trim(line.substr(0, equals));
}

// One band during a join: its stream is moved by a seek before every row it supplies, its header
// gives the size, ID length and row order, and rows is the range it is asked for.
struct OpenBand {
    std::ifstream file;
    TargaHeader header;
    RowBand rows;
};

} // namespace

bool ReplaceIniLine(std::vector<std::string>& lines, const std::string& key,
                    const std::string& line) {
    // Searching from the end changes the same line IniValue would read when a key appears more
    // than once.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        // Case is ignored, so "start_row" matches "Start_Row"; a line without "=" has an empty key
        // and matches nothing but an empty key.
        if (EqualAsciiNoCase(KeyOf(*it), key)) {
            *it = line;
            return true;
        }
    }
    return false;
}

std::vector<RowBand> SplitRows(std::int32_t height, std::int32_t bandCount) {
    std::vector<RowBand> bands;
    // A non-positive height or band count gives no bands instead of a division by zero.
    if (height <= 0 || bandCount <= 0) return bands;
    // Block rows are rounded up: a height of 100 gives (100 + 31) / 32 = 4 blocks, the last one
    // only 4 rows tall.
    const std::int32_t blocks = (height + kPovRayBlockRows - 1) / kPovRayBlockRows;
    // No more bands than blocks, so every band holds at least one block.
    const std::int32_t count = std::min(bandCount, blocks);
    for (std::int32_t k = 0; k < count; ++k) {
        // Integer division spreads the blocks: 4 blocks in 3 bands gives blocks 0-1, 1-2 and 2-4,
        // that is rows 1-32, 33-64 and 65-100 for a height of 100.
        const std::int32_t firstBlock = k * blocks / count;
        const std::int32_t endBlock = (k + 1) * blocks / count;
        bands.push_back(
            {firstBlock * kPovRayBlockRows + 1, std::min(height, endBlock * kPovRayBlockRows)});
    }
    return bands;
}

bool BandIniLines(std::vector<std::string>& lines, const RowBand& band, std::int32_t height,
                  const std::string& bandImage) {
    // POV-Ray reads a value from 0 to 1 as a fraction of the image and a larger one as a row
    // number, so the first row is written 0 and the last 1; the rows between are above 32.
    const std::string first = band.FirstRow == 1 ? "0" : std::to_string(band.FirstRow);
    // For a height of 100, the band 1-32 writes Start_Row = 0 and End_Row = 32, and the band
    // 65-100 writes 65 and 1.
    const std::string last = band.LastRow == height ? "1" : std::to_string(band.LastRow);
    // The && stops at the first missing key, so on false the lines may already be partly changed.
    return ReplaceIniLine(lines, "Start_Row", "Start_Row = " + first) &&
           ReplaceIniLine(lines, "End_Row", "End_Row = " + last) &&
           ReplaceIniLine(lines, "Output_File_Name", "Output_File_Name=" + bandImage);
}

std::string IniValue(const std::vector<std::string>& lines, const std::string& key) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (EqualAsciiNoCase(KeyOf(*it), key)) {
            // The value is everything after the first "=", trimmed, so a value that contains "="
            // keeps its later ones.
            return std::string(Trim(std::string_view(*it).substr(it->find('=') + 1)));
        }
    }
    return "";
}

RunOutcome JoinBands(const std::vector<BandImage>& bands, const std::string& passImage) {
    // Each failure names this module and the file it concerns.
    const auto fail = [](std::string description, int number, const std::string& file) {
        return RunOutcome::Failure(ErrorReport{std::move(description), number, "JoinBands", file});
    };
    // Every band is opened and checked before anything is written, so a bad band fails without
    // touching the pass image.
    std::vector<OpenBand> open(bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
        open[i].file.open(bands[i].Path, std::ios::binary);
        open[i].rows = bands[i].Rows;
        const TargaStatus status = GetFileImageSize(open[i].file, open[i].header);
        if (status != TargaStatus::Ok) {
            return fail("Cannot read the band image " + bands[i].Path, kErrorBadFormat,
                        bands[i].Path);
        }
        const TargaHeader& h = open[i].header;
        // Every band image must have the first band's full size, and its row range must lie inside
        // it and not be reversed; gaps between ranges are found row by row below.
        if (h.Width != open[0].header.Width || h.Height != open[0].header.Height ||
            bands[i].Rows.FirstRow < 1 || bands[i].Rows.LastRow > h.Height ||
            bands[i].Rows.LastRow < bands[i].Rows.FirstRow) {
            return fail("The band image " + bands[i].Path + " does not fit the others",
                        kErrorBadValue, bands[i].Path);
        }
    }
    // This is checked after the loop, which does not run when bands is empty; otherwise open[0]
    // would be read out of range.
    if (open.empty()) return fail("No bands to join into " + passImage, kErrorBadValue, passImage);
    const int width = open[0].header.Width;
    const int height = open[0].header.Height;
    std::vector<PixelBGR> row(static_cast<std::size_t>(width));
    // Writing to passImage + ".joining" and renaming at the end means a failed join never leaves a
    // partial pass image.
    const std::string temp = passImage + ".joining";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    std::optional<ErrorReport> failure;
    // The header declares a top-left origin, so rows are written in order from y = 1.
    bool ok = PutFileImageSize(out, width, height, kTargaTopLeft);
    // Three bytes per PixelBGR; the streamoff type keeps fileRow * rowBytes from overflowing int
    // for large images.
    const auto rowBytes = static_cast<std::streamoff>(width) * 3;
    for (int y = 1; ok && y <= height; ++y) {
        // The first band whose range holds y supplies the row, so overlapping ranges favour the
        // earlier band.
        auto band = std::find_if(open.begin(), open.end(), [y](const OpenBand& b) {
            return y >= b.rows.FirstRow && y <= b.rows.LastRow;
        });
        if (band == open.end()) {
            failure = ErrorReport{"No band holds row " + std::to_string(y) + " of " + passImage,
                                  kErrorBadValue, "JoinBands", passImage};
            break;
        }
        // Rows are stored from the top or from the bottom as the header says.
        const bool topFirst = (band->header.Descriptor & kTargaTopLeft) != 0;
        // In a bottom-first file of height 100, row y = 1 is file row 99.
        const int fileRow = topFirst ? y - 1 : height - y;
        // A band can be read for many rows; clearing the flags left by an earlier read lets the
        // seek work.
        band->file.clear();
        band->file.seekg(kTargaHeaderSize + band->header.IdLength + fileRow * rowBytes);
        if (!ReadPixelRow(band->file, row.data(), width)) {
            failure = ErrorReport{"The band image of row " + std::to_string(y) + " ends early",
                                  kErrorUnexpectedEnd, "JoinBands",
                                  bands[static_cast<std::size_t>(band - open.begin())].Path};
            break;
        }
        ok = WritePixelRow(out, row.data(), width);
    }
    // Closing flushes the stream, so a write error shows in out's state, which is checked next.
    out.close();
    // A pass that cannot be written (no temporary file, a full disk) says so too.
    if (!failure && (!ok || !out || std::rename(temp.c_str(), passImage.c_str()) != 0)) {
        failure = ErrorReport{"Cannot write " + passImage, EIO, "JoinBands", passImage};
    }
    if (!failure) return {};
    // On any failure the temporary file is removed and an existing pass image stays as it was.
    std::remove(temp.c_str());
    return RunOutcome::Failure(*failure);
}

} // namespace arbolith
