/*
 * Checks the Targa header writer and readers, and the row reader, against hand-built bytes and
 * real files. PutFileImageSize writes the 18-byte header. GetFileImageSize reads it back from a
 * stream and leaves the stream at the first pixel, while DecodeTargaHeader reads it from memory
 * and reports where the pixels start. Every non-Ok case in these tests leaves the size at zero.
 * Only Ok files go on to ReadPixelRow, which reads three-byte BGR pixels.
 */
#include "image/targa_file.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <sstream>
#include <vector>

namespace arbolith {
namespace {

// 640 is 2 * 256 + 128 and 480 is 1 * 256 + 224, so each size is stored low byte first at offsets
// 12 and 14. Byte 16 holds 24 bits per pixel and the last byte holds the descriptor passed in.
TEST(TargaHeader, WrittenAndReadBack) {
    std::ostringstream out;
    ASSERT_TRUE(PutFileImageSize(out, 640, 480, 32));
    const std::vector<unsigned char> expected = {0, 0, 2, 0,   0, 0,   0, 0,  0,
                                                 0, 0, 0, 128, 2, 224, 1, 24, 32};
    const std::string bytes = out.str();
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.end()), expected);

    // The trailing text stands for pixel data, so the read has to stop after the header rather
    // than at the end of the stream.
    std::istringstream in(bytes + "pixels");
    std::int16_t width = 0, height = 0;
    std::uint8_t descriptor = 0;
    EXPECT_EQ(GetFileImageSize(in, width, height, descriptor), TargaStatus::Ok);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(descriptor, 32);
    // Exactly the 18 header bytes are consumed, which leaves the stream on the first pixel.
    EXPECT_EQ(in.tellg(), 18);

    // From memory, with an identification field before the pixels.
    std::string withId = bytes;
    // The first byte is the identification field's length, so the pixels start at 18 + 3 = 21.
    withId[0] = 3;
    withId += "abc";
    TargaHeader header;
    std::size_t pixelStart = 0;
    EXPECT_EQ(DecodeTargaHeader(std::as_bytes(std::span(withId)), header, pixelStart),
              TargaStatus::Ok);
    EXPECT_EQ(header.Width, 640);
    EXPECT_EQ(header.Height, 480);
    EXPECT_EQ(pixelStart, 21u);
}

// Every case, including a zero width that still reads as Ok, must leave both width and height at
// zero, and both readers must give the same status.
TEST(TargaHeader, EmptyTruncatedAndUnusableHeadersReadAsZeroSize) {
    const std::string good = [] {
        std::ostringstream out;
        PutFileImageSize(out, 5, 4, 0);
        return out.str();
    }();
    std::string colourMapped = good;
    // A non-zero colour-map byte makes the file unsupported.
    colourMapped[1] = 1;
    std::string zeroWidth = good;
    // The width is 5, stored low byte first, so clearing byte 12 makes it 0 while the header stays
    // well formed.
    zeroWidth[12] = 0;
    std::string withLongId = good;
    withLongId[0] = 40; // the identification field runs past the end
    struct Case {
        const char* what;
        std::string bytes;
        TargaStatus status;
    } cases[] = {
        {"empty", "", TargaStatus::Empty},
        {"cut inside the header", good.substr(0, 10), TargaStatus::Truncated},
        {"cut inside the identification", withLongId + "abc", TargaStatus::Truncated},
        {"colour map", colourMapped, TargaStatus::Unsupported},
        {"zero width", zeroWidth, TargaStatus::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.bytes);
        // Starting at 7 shows that the readers write zero rather than leaving the values
        // untouched.
        std::int16_t width = 7, height = 7;
        std::uint8_t descriptor = 0;
        EXPECT_EQ(GetFileImageSize(in, width, height, descriptor), c.status);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        TargaHeader header;
        std::size_t pixelStart = 0;
        EXPECT_EQ(DecodeTargaHeader(std::as_bytes(std::span(c.bytes)), header, pixelStart),
                  c.status);
    }
}

struct Quadrants {
    PixelBGR left, right; // colours of the first row's two halves
};

// The fields run blue, green, red, so red is the last byte.
constexpr PixelBGR kRed{0, 0, 255}, kGreen{0, 255, 0}, kBlue{255, 0, 0}, kWhite{255, 255, 255};

// Real-world files: uncompressed 24-bit ones are read in their stored row order, whatever their
// origin flag; compressed, colour-mapped and 32-bit ones are refused.
struct RealWorldCase {
    const char* file;
    TargaStatus status;
    int width, height, descriptor;
    PixelBGR firstLeft, firstRight, lastLeft, lastRight; // first and last stored rows
};

// Reads the header and then every stored row, so a file whose pixel data runs short fails here.
// After the loop, row holds the last stored row and first holds the first.
void CheckRealWorldFile(const RealWorldCase& c, const std::string& path) {
    SCOPED_TRACE(c.file);
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::int16_t width, height;
    std::uint8_t descriptor;
    ASSERT_EQ(GetFileImageSize(in, width, height, descriptor), c.status);
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    // Refused files have no pixel checks, and their expected size is zero.
    if (c.status != TargaStatus::Ok) return;
    EXPECT_EQ(descriptor, c.descriptor);
    std::vector<PixelBGR> row(static_cast<std::size_t>(width));
    std::vector<PixelBGR> first;
    for (int k = 0; k < height; ++k) {
        ASSERT_TRUE(ReadPixelRow(in, row.data(), width)) << "row " << k;
        if (k == 0) first = row;
    }
    if (c.width != 65) return; // only the quadrants files have known colours
    // Column 64 is the last of 65 and lies in the right half; column 0 lies in the left half.
    EXPECT_EQ(first[0], c.firstLeft);
    EXPECT_EQ(first[64], c.firstRight);
    EXPECT_EQ(row[0], c.lastLeft);
    EXPECT_EQ(row[64], c.lastRight);
}

TEST(TargaFiles, RealWorldFiles) {
    const RealWorldCase cases[] = {
        {"povray37_quadrants_FT.tga", TargaStatus::Ok, 65, 49, 0x20, kRed, kGreen, kBlue, kWhite},
        // Bottom-left with an 11-byte identification field that must be skipped.
        {"netpbm11_pamtotga_norle_quadrants.tga", TargaStatus::Ok, 65, 49, 0, kBlue, kWhite, kRed,
         kGreen},
        // Marked bottom-left yet stored top row first: read as stored.
        {"imagemagick6_default_quadrants.tga", TargaStatus::Ok, 65, 49, 0, kRed, kGreen, kBlue,
         kWhite},
        {"imagemagick6_orient-topleft_quadrants.tga", TargaStatus::Ok, 65, 49, 0x20, kRed, kGreen,
         kBlue, kWhite},
        {"truevision_utc24.tga", TargaStatus::Ok, 128, 128, 0, {}, {}, {}, {}},
        {"povray37_quadrants_FC_rle.tga", TargaStatus::Unsupported, 0, 0, 0, {}, {}, {}, {}},
        {"povray37_quadrants_FT_UA_32bit.tga", TargaStatus::Unsupported, 0, 0, 0, {}, {}, {}, {}},
        {"netpbm11_pamtotga_default_rle_quadrants.tga",
         TargaStatus::Unsupported,
         0,
         0,
         0,
         {},
         {},
         {},
         {}},
        {"truevision_ctc24.tga", TargaStatus::Unsupported, 0, 0, 0, {}, {}, {}, {}},
        {"image-rs_top_left_rle32.tga", TargaStatus::Unsupported, 0, 0, 0, {}, {}, {}, {}},
    };
    for (const RealWorldCase& c : cases) {
        CheckRealWorldFile(c, std::string(ARBOLITH_FIXTURES_DIR) + "/compositing-tga/" + c.file);
    }
}

// Files whose licence is not stated, so they are not copied into the project.
TEST(TargaFiles, UncopiedRealWorldFiles) {
    const RealWorldCase cases[] = {
        {"tga-go_rgb24_top_left.tga", TargaStatus::Ok, 64, 64, 0x20, {}, {}, {}, {}},
        {"tga-go_rgb24_bottom_left_rle.tga", TargaStatus::Unsupported, 0, 0, 0, {}, {}, {}, {}},
        {"tga-go_rgb24_top_left_colormap.tga", TargaStatus::Unsupported, 0, 0, 0, {}, {}, {}, {}},
        {"tga-go_rgb32_bottom_left.tga", TargaStatus::Unsupported, 0, 0, 0, {}, {}, {}, {}},
    };
    for (const RealWorldCase& c : cases) {
        const std::string relative = std::string("tga/") + c.file;
        const std::string path = testing::SharedSample(relative);
        // GTEST_SKIP returns from the test body, so one missing sample also skips every case after
        // it.
        if (path.empty()) GTEST_SKIP() << testing::MissingSample(relative);
        CheckRealWorldFile(c, path);
    }
}

// Each 24-bit pixel takes 3 bytes, so a row of 4 needs 12. The 12 + 5 bytes hold one whole row and
// only 5 bytes of the second.
TEST(TargaFiles, RowReadFailsAtTheEndOfAShortFile) {
    std::ostringstream out;
    PutFileImageSize(out, 4, 2, 0);
    out << std::string(3 * 4 + 5, 'x');
    std::istringstream in(out.str());
    std::int16_t width, height;
    std::uint8_t descriptor;
    ASSERT_EQ(GetFileImageSize(in, width, height, descriptor), TargaStatus::Ok);
    PixelBGR row[4];
    EXPECT_TRUE(ReadPixelRow(in, row, 4));
    EXPECT_FALSE(ReadPixelRow(in, row, 4));
}

// The colour's three low bytes, from high to low, fill the pixel's fields in order. PixelToColour
// reverses this, so a colour made by Rgb survives the round trip.
TEST(ColourToPixel, SplitsAndJoinsTheBytes) {
    EXPECT_EQ(ColourToPixel(0x00112233), (PixelBGR{0x11, 0x22, 0x33}));
    EXPECT_EQ(PixelToColour(PixelBGR{0x11, 0x22, 0x33}), 0x00112233);
    EXPECT_EQ(PixelToColour(ColourToPixel(Rgb(1, 2, 3))), Rgb(1, 2, 3));
}

} // namespace
} // namespace arbolith
