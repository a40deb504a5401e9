#include "platform/module_picture_loader.h"
#include "platform/qt_picture_loader.h"

#include "test_files.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

std::string BitmapPath(const std::string& name) {
    return std::string(ARBOLITH_FIXTURES_DIR) + "/compositing-bmp/" + name;
}

constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kGreen = Rgb(0, 255, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);
constexpr Colour kWhite = Rgb(255, 255, 255);

TEST(QtPictureLoader, ReadsBitmapsTopRowFirst) {
    struct Case {
        const char* file;
        int width, height;
        Colour topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"povray37_quadrants_FB.bmp", 65, 49, kRed, kGreen, kBlue, kWhite},
        {"netpbm11_ppmtobmp_quadrants.bmp", 65, 49, kRed, kGreen, kBlue, kWhite},
        {"imagemagick6_BMPv5_quadrants.bmp", 65, 49, kRed, kGreen, kBlue, kWhite},
        {"image-rs_Info_R8_G8_B8.bmp", 6, 6, kRed, kRed, kBlue, kBlue},
        {"image-rs_Info_R8_G8_B8_Top_Down.bmp", 6, 6, kRed, kRed, kBlue, kBlue},
        // 127 pixels wide, so every row is padded; a palette and a colour profile are passed by.
        // Corner colours checked against the file bytes by hand.
        {"bmpsuite_g_rgb24.bmp", 127, 64, kRed, Rgb(0x9F, 0x9F, 0xBD), Rgb(0, 0, 0),
         Rgb(0x60, 0x60, 0x7E)},
        {"bmpsuite_g_rgb24pal.bmp", 127, 64, kRed, Rgb(0x9F, 0x9F, 0xBD), Rgb(0, 0, 0),
         Rgb(0x60, 0x60, 0x7E)},
        {"bmpsuite_q_rgb24prof.bmp", 127, 64, kRed, Rgb(0x9F, 0x9F, 0xBD), Rgb(0, 0, 0),
         Rgb(0x60, 0x60, 0x7E)},
        // Colour-mapped and other depths decode to the same colours.
        {"bmpsuite_g_pal8.bmp", 127, 64, kRed, Rgb(0x99, 0xAA, 0xCC), Rgb(0, 0, 0),
         Rgb(0x66, 0x55, 0x66)},
        {"bmpsuite_g_pal8topdown.bmp", 127, 64, kRed, Rgb(0x99, 0xAA, 0xCC), Rgb(0, 0, 0),
         Rgb(0x66, 0x55, 0x66)},
        {"bmpsuite_g_rgb32.bmp", 127, 64, kRed, Rgb(0x9F, 0x9F, 0xBD), Rgb(0, 0, 0),
         Rgb(0x60, 0x60, 0x7E)},
    };
    QtPictureLoader loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PictureRaster picture;
        std::string error;
        ASSERT_TRUE(loader.Load(BitmapPath(c.file), picture, error)) << error;
        ASSERT_EQ(picture.Width, c.width);
        ASSERT_EQ(picture.Height, c.height);
        ASSERT_EQ(picture.Pixels.size(), static_cast<std::size_t>(c.width * c.height));
        EXPECT_EQ(picture.at(0, 0), c.topLeft);
        EXPECT_EQ(picture.at(c.width - 1, 0), c.topRight);
        EXPECT_EQ(picture.at(0, c.height - 1), c.bottomLeft);
        EXPECT_EQ(picture.at(c.width - 1, c.height - 1), c.bottomRight);
    }
}

TEST(QtPictureLoader, RefusesCompressedBrokenAndMissingFiles) {
    const char* files[] = {
        "bmpsuite_q_rgb24rle24.bmp", "bmpsuite_q_rgb24jpeg.bmp", "bmpsuite_q_rgb24png.bmp",
        "bmpsuite_b_shortfile.bmp",  "bmpsuite_b_reallybig.bmp", "bmpsuite_b_badbitcount.bmp",
        "bmpsuite_b_badwidth.bmp",   "bmpsuite_b_badplanes.bmp", "bmpsuite_b_badheadersize.bmp",
    };
    QtPictureLoader loader;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        PictureRaster picture;
        picture.Width = 9; // must be cleared
        std::string error;
        EXPECT_FALSE(loader.Load(BitmapPath(file), picture, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(picture.Width, 0);
        EXPECT_TRUE(picture.Pixels.empty());
    }
    testing::TempFolder folder;
    PictureRaster picture;
    std::string error;
    EXPECT_FALSE(loader.Load(folder.File("missing.bmp"), picture, error));
    EXPECT_EQ(error, "File not found");
    EXPECT_FALSE(loader.Load(folder.path().string(), picture, error));
}

TEST(QtPictureLoader, LargeV5BitmapWithWrongFileSizeField) {
    const std::string path = BitmapPath("image-rs_V5_24_Bit.bmp");
    QtPictureLoader loader;
    PictureRaster picture;
    std::string error;
    ASSERT_TRUE(loader.Load(path, picture, error)) << error;
    EXPECT_EQ(picture.Width, 435);
    EXPECT_EQ(picture.Height, 353);
}

// The command line's loader opens QtPictureLoader from its module: the same pixels, the same
// refusals.
TEST(ModulePictureLoader, GivesWhatQtPictureLoaderGives) {
    QtPictureLoader direct;
    ModulePictureLoader module;
    for (const char* file : {"povray37_quadrants_FB.bmp", "bmpsuite_b_badwidth.bmp"}) {
        SCOPED_TRACE(file);
        PictureRaster expected;
        PictureRaster picture;
        picture.Width = 9; // must be cleared
        std::string expectedError;
        std::string error;
        const bool read = direct.Load(BitmapPath(file), expected, expectedError);
        EXPECT_EQ(module.Load(BitmapPath(file), picture, error), read);
        EXPECT_EQ(error, expectedError);
        EXPECT_EQ(picture.Width, expected.Width);
        EXPECT_EQ(picture.Height, expected.Height);
        EXPECT_EQ(picture.Pixels, expected.Pixels);
    }
}

} // namespace
} // namespace arbolith
