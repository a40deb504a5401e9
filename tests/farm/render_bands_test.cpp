/*
 * Tests how the farm cuts a render pass into row bands, rewrites the pass INI for one band, and
 * joins the band images back into one pass image. SplitRows deals whole 32-row blocks to bands,
 * and gives any extra blocks to the later bands. BandIniLines edits the INI lines in place.
 * JoinBands reads the band files written by WriteImage and writes a single top-first Targa. A
 * failed join leaves neither the pass file nor its ".joining" file behind.
 */
#include "farm/render_bands.h"
#include "image/targa_file.h"
#include "test_files.h"

#include <fstream>
#include <gtest/gtest.h>

namespace arbolith::testing {
namespace {

TEST(RenderBands, BandsAreWholeBlockRowsCoveringTheImage) {
    struct Case {
        std::int32_t height, bands;
        std::vector<std::pair<int, int>> rows;
    };
    // Rows are 1-based and inclusive. For example, 240 rows make 8 blocks (7 of 32 rows and one of
    // 16), dealt 2, 3, 3, so the bands are 1-64, 65-160 and 161-240. A height of 0 gives no bands
    // at all.
    const std::vector<Case> cases = {
        {480, 3, {{1, 160}, {161, 320}, {321, 480}}},
        {120, 3, {{1, 32}, {33, 64}, {65, 120}}},   // 4 block rows: the last band takes two
        {240, 3, {{1, 64}, {65, 160}, {161, 240}}}, // a last block row of 16 rows
        {40, 5, {{1, 32}, {33, 40}}},               // fewer block rows than bands asked
        {20, 3, {{1, 20}}},
        {480, 1, {{1, 480}}},
        {0, 3, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, int>> rows;
        // Only the row ranges are compared here, so this test checks the cut and nothing else
        // about a band.
        for (const auto& band : SplitRows(c.height, c.bands))
            rows.emplace_back(band.FirstRow, band.LastRow);
        EXPECT_EQ(rows, c.rows) << c.height << " rows in " << c.bands;
    }
}

TEST(RenderBands, BandIniRendersItsRowsIntoItsOwnImage) {
    // The lines are kept in sorted order. The expected result shows that only the values of
    // Start_Row, End_Row and Output_File_Name change, each in its own place.
    const std::vector<std::string> pass = {"Antialias = Off", "End_Row = 1",
                                           "Height = 240",    "Output_File_Name=/s/Arbolith-R1.tga",
                                           "Start_Row = 0",   "Width = 320"};
    // POV-Ray reads 0 and 1 as fractions (top, bottom) and larger values as rows.
    const std::vector<std::tuple<RowBand, std::string, std::string>> cases = {
        {{1, 64}, "Start_Row = 0", "End_Row = 64"},
        {{65, 160}, "Start_Row = 65", "End_Row = 160"},
        {{161, 240}, "Start_Row = 161", "End_Row = 1"},
    };
    // In the first band, row 1 would read as the fraction 1, which is the bottom, so it is written
    // as 0. In the last band, row 240 is the last row, so it is written as 1.
    for (const auto& [band, start, end] : cases) {
        auto lines = pass;
        ASSERT_TRUE(BandIniLines(lines, band, 240, "/s/Arbolith-R1-band2.tga"));
        EXPECT_EQ(lines, (std::vector<std::string>{"Antialias = Off", end, "Height = 240",
                                                   "Output_File_Name=/s/Arbolith-R1-band2.tga",
                                                   start, "Width = 320"}));
        // The key is given in lower case yet finds Output_File_Name, so the lookup ignores case.
        EXPECT_EQ(IniValue(lines, "output_file_name"), "/s/Arbolith-R1-band2.tga");
    }
    // These lines have no Start_Row or End_Row, and BandIniLines refuses them with false.
    std::vector<std::string> noRows = {"Height = 240", "Output_File_Name=x.tga"};
    EXPECT_FALSE(BandIniLines(noRows, {1, 64}, 240, "b.tga"));
}

// A width x height image whose pixel (x, y) is (x, y, tag), stored top row first or last.
void WriteImage(const std::string& path, int width, int height, std::uint8_t tag, bool topFirst) {
    std::ofstream file(path, std::ios::binary);
    // A bottom-first file has descriptor 0, so its first stored row is y = height - 1. The image
    // must then come out the same whichever order is chosen.
    PutFileImageSize(file, width, height, topFirst ? kTargaTopLeft : 0);
    std::vector<PixelBGR> row(static_cast<std::size_t>(width));
    for (int r = 0; r < height; ++r) {
        const int y = topFirst ? r : height - 1 - r;
        for (int x = 0; x < width; ++x) {
            // Each pixel records its band tag, its row and its column, so every joined row shows
            // where it came from. The values fit in a byte only because the test images are this
            // small.
            row[static_cast<std::size_t>(x)] = {tag, static_cast<std::uint8_t>(y),
                                                static_cast<std::uint8_t>(x)};
        }
        WritePixelRow(file, row.data(), width);
    }
}

TEST(RenderBands, JoinTakesEachRowFromItsBandWhicheverWayTheBandIsStored) {
    TempFolder temp;
    // All three band files are full 5 x 9 images. The join copies only the rows of each band's
    // range from its file, and b2 is stored bottom-first.
    WriteImage(temp.File("b1.tga"), 5, 9, 1, true);
    WriteImage(temp.File("b2.tga"), 5, 9, 2, false);
    WriteImage(temp.File("b3.tga"), 5, 9, 3, true);
    const std::vector<BandImage> bands = {{temp.File("b1.tga"), {1, 3}},
                                          {temp.File("b2.tga"), {4, 7}},
                                          {temp.File("b3.tga"), {8, 9}}};
    const RunOutcome joined = JoinBands(bands, temp.File("pass.tga"));
    ASSERT_TRUE(joined.Done()) << joined.Error->description;

    std::ifstream file(temp.File("pass.tga"), std::ios::binary);
    TargaHeader header;
    ASSERT_EQ(GetFileImageSize(file, header), TargaStatus::Ok);
    EXPECT_EQ(header.Width, 5);
    EXPECT_EQ(header.Height, 9);
    // The joined image is always written top row first, even when a band was stored the other way.
    EXPECT_EQ(header.Descriptor, kTargaTopLeft);
    std::vector<PixelBGR> row(5);
    for (int y = 0; y < 9; ++y) {
        ASSERT_TRUE(ReadPixelRow(file, row.data(), 5));
        // A 0-based y below 3 is 1-based rows 1-3, which come from b1. A y from 3 to 6 is rows
        // 4-7, from b2.
        const std::uint8_t tag = y < 3 ? 1 : y < 7 ? 2 : 3;
        EXPECT_EQ(row[4], (PixelBGR{tag, static_cast<std::uint8_t>(y), 4})) << "row " << y;
    }

    // A band of another size, a missing band, a row no band holds or a pass that cannot be
    // written leaves no pass image and says why.
    WriteImage(temp.File("small.tga"), 5, 8, 2, true);
    struct Case {
        std::vector<BandImage> bands;
        std::string pass;
        std::string description;
    };
    const std::string other = temp.File("other.tga");
    const std::string unwritable = temp.File("no-folder/other.tga");
    // The cases cover a band of 5 x 8 among 5 x 9 bands, a file that does not exist, a gap at row
    // 4, an empty list, and an output path whose folder does not exist.
    const std::vector<Case> broken = {
        {{bands[0], {temp.File("small.tga"), {4, 7}}, bands[2]},
         other,
         "The band image " + temp.File("small.tga") + " does not fit the others"},
        {{bands[0], {temp.File("missing.tga"), {4, 7}}, bands[2]},
         other,
         "Cannot read the band image " + temp.File("missing.tga")},
        {{bands[0], bands[2]}, other, "No band holds row 4 of " + other},
        {{}, other, "No bands to join into " + other},
        {bands, unwritable, "Cannot write " + unwritable},
    };
    for (const auto& c : broken) {
        const RunOutcome refused = JoinBands(c.bands, c.pass);
        EXPECT_EQ(refused.Status, RunStatus::Failed) << c.description;
        ASSERT_TRUE(refused.Error) << c.description;
        EXPECT_EQ(refused.Error->description, c.description);
        EXPECT_EQ(refused.Error->module, "JoinBands");
        // A refused join must leave no partial output behind, either under the pass name or under
        // its ".joining" name.
        EXPECT_FALSE(std::filesystem::exists(c.pass));
        EXPECT_FALSE(std::filesystem::exists(c.pass + ".joining"));
    }
}

} // namespace
} // namespace arbolith::testing
