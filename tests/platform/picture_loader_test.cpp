/*
 * Checks QtPictureLoader on bitmap fixture files. It must read sizes and corner colours correctly
 * across header versions, depths, palettes, padded rows and both row orders. It must refuse
 * compressed, damaged and missing files with an error record and an empty picture.
 * ModulePictureLoader, which opens QtPictureLoader from its module, must give the same status,
 * error fields and pixels for a good and a bad file.
 */
#include "platform/module_picture_loader.h"
#include "platform/qt_picture_loader.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace arbolith {
namespace {

// Gives an empty string when there is no error, so a passing assertion prints nothing extra and a
// failing one shows the loader's reason.
std::string Reason(const RunOutcome& outcome) {
    return outcome.Error ? outcome.Error->description : "";
}

// The fixtures folder comes from the ARBOLITH_FIXTURES_DIR macro, set at build time.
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
    // at(x, y) takes y = 0 as the top row, so bottom-up files and the top-down ones (FB, Top_Down,
    // topdown) must all give the same corners.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const LoadedPicture loaded = loader.Load(BitmapPath(c.file));
        ASSERT_TRUE(loaded.Done()) << Reason(loaded);
        const PictureRaster& picture = loaded.Picture;
        ASSERT_EQ(picture.Width, c.width);
        ASSERT_EQ(picture.Height, c.height);
        // An exact width * height count shows no row padding reached the raster: a 127-pixel row
        // at 24 bits is 381 bytes in the file, padded to 384.
        ASSERT_EQ(picture.Pixels.size(), static_cast<std::size_t>(c.width * c.height));
        EXPECT_EQ(picture.at(0, 0), c.topLeft);
        EXPECT_EQ(picture.at(c.width - 1, 0), c.topRight);
        EXPECT_EQ(picture.at(0, c.height - 1), c.bottomLeft);
        EXPECT_EQ(picture.at(c.width - 1, c.height - 1), c.bottomRight);
    }
}

// Every refusal must give status Failed, a non-empty reason and an empty picture, with width 0 and
// no pixels.
TEST(QtPictureLoader, RefusesCompressedBrokenAndMissingFiles) {
    const char* files[] = {
        "bmpsuite_q_rgb24rle24.bmp", "bmpsuite_q_rgb24jpeg.bmp", "bmpsuite_q_rgb24png.bmp",
        "bmpsuite_b_shortfile.bmp",  "bmpsuite_b_reallybig.bmp", "bmpsuite_b_badbitcount.bmp",
        "bmpsuite_b_badwidth.bmp",   "bmpsuite_b_badplanes.bmp", "bmpsuite_b_badheadersize.bmp",
    };
    QtPictureLoader loader;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const LoadedPicture loaded = loader.Load(BitmapPath(file));
        EXPECT_EQ(loaded.Status, RunStatus::Failed);
        EXPECT_FALSE(Reason(loaded).empty());
        EXPECT_EQ(loaded.Picture.Width, 0);
        EXPECT_TRUE(loaded.Picture.Pixels.empty());
    }
    // The report names the loader and the file, for the front end to show as it is.
    testing::TempFolder folder;
    const std::string missing = folder.File("missing.bmp");
    const LoadedPicture notThere = loader.Load(missing);
    EXPECT_EQ(notThere.Status, RunStatus::Failed);
    ASSERT_TRUE(notThere.Error.has_value());
    // The missing file reports errno ENOENT, module LoadPicture and the full path it was asked to
    // load.
    EXPECT_EQ(notThere.Error->description, "File not found");
    EXPECT_EQ(notThere.Error->number, ENOENT);
    EXPECT_EQ(notThere.Error->module, "LoadPicture");
    EXPECT_EQ(notThere.Error->file, missing);
    // A folder in place of a file must also fail.
    EXPECT_EQ(loader.Load(folder.path().string()).Status, RunStatus::Failed);
}

// The header's file-size field does not match this file; the test still expects a full load at 435
// by 353.
TEST(QtPictureLoader, LargeV5BitmapWithWrongFileSizeField) {
    const std::string path = BitmapPath("image-rs_V5_24_Bit.bmp");
    QtPictureLoader loader;
    const LoadedPicture loaded = loader.Load(path);
    ASSERT_TRUE(loaded.Done()) << Reason(loaded);
    EXPECT_EQ(loaded.Picture.Width, 435);
    EXPECT_EQ(loaded.Picture.Height, 353);
}

// The command line's loader opens QtPictureLoader from its module: the same pixels, the same
// refusals.
TEST(ModulePictureLoader, GivesWhatQtPictureLoaderGives) {
    QtPictureLoader direct;
    ModulePictureLoader module;
    // One file that loads and one that is refused, so both the success path and the error path are
    // compared.
    for (const char* file : {"povray37_quadrants_FB.bmp", "bmpsuite_b_badwidth.bmp"}) {
        SCOPED_TRACE(file);
        const LoadedPicture expected = direct.Load(BitmapPath(file));
        const LoadedPicture loaded = module.Load(BitmapPath(file));
        EXPECT_EQ(loaded.Status, expected.Status);
        EXPECT_EQ(Reason(loaded), Reason(expected));
        // Module and file are compared only when the direct loader reported an error; for success
        // only the reasons, both empty, are compared.
        if (expected.Error) {
            ASSERT_TRUE(loaded.Error.has_value());
            EXPECT_EQ(loaded.Error->module, expected.Error->module);
            EXPECT_EQ(loaded.Error->file, expected.Error->file);
        }
        EXPECT_EQ(loaded.Picture.Width, expected.Picture.Width);
        EXPECT_EQ(loaded.Picture.Height, expected.Picture.Height);
        EXPECT_EQ(loaded.Picture.Pixels, expected.Picture.Pixels);
    }
}

} // namespace
} // namespace arbolith
