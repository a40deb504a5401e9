/*
 * Checks the lens and film arithmetic without a window. The checks look up film formats and lens
 * types by their display names, decode film sizes to millimetres, and convert between focal
 * length, zoom and view angles. They also check how a lens type's focal length is rounded for each
 * film, and that a zero width, height or film size gives no result rather than a division by zero.
 */
#include "camera/lens_model.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

namespace arbolith {
namespace {

// Searches the shared film table by exact name and throws on a miss, so a misspelled name fails
// the test loudly instead of comparing against some other format.
const FilmFormat& Film(const std::string& name) {
    for (const auto& film : FilmFormats()) {
        if (name == film.Name) return film;
    }
    throw std::runtime_error("no film " + name);
}

// Same lookup for lens types: an unknown name throws rather than returning a wrong entry.
const LensType& Lens(const std::string& name) {
    for (const auto& lens : LensTypes()) {
        if (name == lens.Name) return lens;
    }
    throw std::runtime_error("no lens " + name);
}

TEST(LensModel, FilmFormatsDecodeToMillimetres) {
    EXPECT_DOUBLE_EQ(FilmX(Film("135 - Standard 35mm").ItemValue), 36.0);
    EXPECT_DOUBLE_EQ(FilmY(Film("135 - Standard 35mm").ItemValue), 24.0);
    EXPECT_DOUBLE_EQ(FilmX(Film("Super-8").ItemValue), 5.69);
    EXPECT_DOUBLE_EQ(FilmY(Film("Super-8").ItemValue), 4.22);
    EXPECT_DOUBLE_EQ(FilmY(Film("IMAX").ItemValue), 48.51);
}

TEST(LensModel, StandardFilmZoomAndAngles) {
    // Zoom is twice the focal length over the film width: 2 × 25.462 / 36 = 1.414556.
    const auto zoom = ZoomFromFocalLength(25.462, 36);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(ZoomText(*zoom), "1.414556");
    const auto angles = AnglesFromZoom(*zoom, 600, 350);
    ASSERT_TRUE(angles);
    // The horizontal angle is 2·atan(1/zoom): atan(0.70693) is 35.26°, doubled 70.52°, and the
    // text ends in a UTF-8 degree sign.
    EXPECT_EQ(AngleText(angles->Horizontal), "70.52\xC2\xB0");
    // The vertical angle scales the half-width by the image aspect, 350/600, before the
    // arctangent, so it depends on the pixel size and not on the film height.
    EXPECT_NEAR(angles->Vertical, 2 * std::atan(350.0 / 600 / *zoom) * 180 / 3.141592654, 1e-9);
    EXPECT_GT(angles->Diagonal, angles->Horizontal);
}

TEST(LensModel, LensFocalLengthsAreTidiedOffStandardFilm) {
    struct Case {
        const char* lens;
        const char* film;
        double focal;
    };
    const Case cases[] = {
        {"Standard", "135 - Standard 35mm", 50},
        {"Standard", "120 - 6x6 Medium Format", 75},   // 79.17 -> multiple of 5
        {"Fish-Eye", "Super-8", 2},                    // 2.845 is cut
        {"Super Wide", "Academy", 13},                 // 13.97 is cut
        {"Wide Angle", "120 - 645 Medium Format", 50}, // 54.44 -> multiple of 5
        {"Telescopic", "IMAX", 1150},                  // 1160 -> multiple of 50
        {"Portrait", "Cinemascope", 100},              // 102.96 -> 100
        {"Fish-Eye", "120 - 6x7 Medium Format", 36},   // 36 -> multiple of 2
    };
    for (const auto& c : cases) {
        // Each lens type's focal length is computed from the film width alone, then tidied as the
        // per-row notes show.
        const auto focal = LensFocalLength(Lens(c.lens), FilmX(Film(c.film).ItemValue));
        ASSERT_TRUE(focal) << c.lens << " on " << c.film;
        EXPECT_DOUBLE_EQ(*focal, c.focal) << c.lens << " on " << c.film;
    }
    // The custom lens has no fixed focal length, and a zero film width gives none either; both
    // come back empty rather than zero.
    EXPECT_FALSE(LensFocalLength(Lens("(Custom)"), 36));
    EXPECT_FALSE(LensFocalLength(Lens("Standard"), 0));
    // 2 × 50 / 36 = 2.777778, which ties the tidied standard focal length back to its zoom.
    EXPECT_EQ(ZoomText(*ZoomFromFocalLength(50, 36)), "2.777778");
}

TEST(LensModel, TypedZoomGivesFocalLength) {
    EXPECT_DOUBLE_EQ(FocalLengthFromZoom(2, 36), 36);
    // A negative film width still yields a positive focal length, 2 × 36 / 2.
    EXPECT_DOUBLE_EQ(FocalLengthFromZoom(2, -36), 36);
}

TEST(LensModel, LockedHeightAspectAndZeroGuards) {
    // Height follows the film aspect: 600 × 24 / 36 = 400.
    EXPECT_EQ(LockedImageHeight(600, 36, 24), 400);
    EXPECT_EQ(AspectText(600, 400), "1.500:1");
    // 600 / 350 = 1.7142…, printed to three places.
    EXPECT_EQ(AspectText(600, 350), "1.714:1");
    EXPECT_FALSE(LockedImageHeight(600, 0, 24));
    EXPECT_FALSE(AspectText(600, 0));
    EXPECT_FALSE(ZoomFromFocalLength(50, 0));
    EXPECT_FALSE(AnglesFromZoom(0, 600, 400));
    EXPECT_FALSE(AnglesFromZoom(1.4, 0, 400));
    // A 600 by 800 image has the 3-4-5 diagonal of 1000.
    EXPECT_FLOAT_EQ(ImageDiagonal(600, 800), 1000);
}

} // namespace
} // namespace arbolith
