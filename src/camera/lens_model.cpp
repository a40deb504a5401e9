/*
 * Holds the film formats and lens presets of the Camera window, and the conversions that link
 * zoom, focal length, image size and angles of view. The zoom is the central quantity. A focal
 * length on a given film width gives a zoom, and a zoom gives the three angles. Image width and
 * height give the aspect text and, with the film's shape, a locked height. Functions that would
 * divide by zero return no value instead.
 */
#include "camera/lens_model.h"

#include "core/number_text.h"

#include <cmath>

namespace arbolith {

const std::array<FilmFormat, 10>& FilmFormats() {
    static const std::array<FilmFormat, 10> formats{{
        {"135 - Standard 35mm", 36002400},
        {"135 - Panoramic", 36001400},
        {"120 - 645 Medium Format", 56004500},
        {"120 - 6x6 Medium Format", 57005700},
        {"120 - 6x7 Medium Format", 72005700},
        {"Super-8", 5690422},
        {"Super-16", 12400749},
        {"Academy", 20961529},
        {"Cinemascope", 46331816},
        {"IMAX", 69604851},
    }};
    return formats;
}

const std::array<LensType, 9>& LensTypes() {
    static const std::array<LensType, 9> lenses{{
        {"(Custom)", 1},
        {"Fish-Eye", 18},
        {"Super Wide", 24},
        {"Wide Angle", 35},
        {"Standard", 50},
        {"Portrait", 80},
        {"Medium Telephoto", 135},
        {"Super Telephoto", 250},
        {"Telescopic", 600},
    }};
    return lenses;
}

// The integer division comes first. For example, 36002400 / 10000 = 3600, which gives 36.00 mm.
// For the height, 36002400 % 10000 = 2400, which gives 24.00 mm.
double FilmX(std::int32_t itemValue) { return (itemValue / 10000) / 100.0; }
double FilmY(std::int32_t itemValue) { return (itemValue % 10000) / 100.0; }

// A negative width gives the same zoom as a positive one. A 50 mm lens on a 36 mm width gives 2 *
// 50 / 36 ≈ 2.778.
std::optional<double> ZoomFromFocalLength(double focalLength, double filmWidth) {
    filmWidth = std::fabs(filmWidth);
    if (filmWidth == 0) return std::nullopt;
    return 2 * focalLength / filmWidth;
}

double FocalLengthFromZoom(double zoom, double filmWidth) {
    return zoom * std::fabs(filmWidth) / 2;
}

std::optional<double> LensFocalLength(const LensType& lens, double filmWidth) {
    filmWidth = std::fabs(filmWidth);
    // The custom entry is recognised by its name rather than by its placeholder focal length of 1.
    if (std::string_view(lens.Name) == "(Custom)" || filmWidth == 0) return std::nullopt;
    // The 35 mm focal length is scaled by W / 36. For example, "Standard" (50) on a 56 mm width
    // gives 77.78.
    double f = lens.FocalLength35 * filmWidth / 36;
    if (filmWidth == 36) return f;
    // Other films get a focal length a lens maker would sell.
    if (f < 20) return std::trunc(f);
    // Continuing that example: 77.78 falls in the 5 mm step band. lround gives 78, integer
    // division gives 15, and the result is 75. Values are always rounded down to a multiple of the
    // step.
    const long step = f < 40 ? 2 : f < 150 ? 5 : f < 500 ? 10 : 50;
    return static_cast<double>(step * (std::lround(f) / step));
}

std::optional<AnglesOfView> AnglesFromZoom(double zoom, double imageWidth, double imageHeight) {
    if (zoom == 0 || imageWidth == 0) return std::nullopt;
    const double tanHalf = 1 / zoom;
    // The factor 360 / pi converts radians to degrees and doubles the half angle in one step. Zoom
    // 1 gives atan(1) = pi/4, so 90°. Zoom 2.778 gives about 39.6°.
    constexpr double kToDegrees = 360 / 3.141592654; // of the half angle
    AnglesOfView angles;
    angles.Horizontal = std::atan(tanHalf) * kToDegrees;
    // The vertical and diagonal tangents scale the horizontal one by height / width and by
    // diagonal / width.
    angles.Vertical = std::atan(tanHalf * imageHeight / imageWidth) * kToDegrees;
    angles.Diagonal =
        std::atan(tanHalf * std::sqrt(imageWidth * imageWidth + imageHeight * imageHeight) /
                  imageWidth) *
        kToDegrees;
    return angles;
}

// The trailing bytes are the degree sign in UTF-8.
std::string AngleText(double degrees) { return FormatNumber(degrees, "0.00") + "\xC2\xB0"; }

std::optional<double> LockedImageHeight(double imageWidth, double filmWidth, double filmHeight) {
    filmWidth = std::fabs(filmWidth);
    if (filmWidth == 0) return std::nullopt;
    // For example, width 640 on a 36 x 24 film gives 426.67, which rounds to 427.
    return std::round(imageWidth * std::fabs(filmHeight) / filmWidth);
}

std::optional<std::string> AspectText(double imageWidth, double imageHeight) {
    if (imageHeight == 0) return std::nullopt;
    // For example, 640 by 427 gives 1.4988, shown as "1.499:1".
    return FormatNumber(imageWidth / imageHeight, "0.000") + ":1";
}

std::string ZoomText(double zoom) { return FormatNumber(zoom, "0.000000"); }

// The calculation is done in float, like its arguments.
float ImageDiagonal(float imageWidth, float imageHeight) {
    return std::sqrt(imageWidth * imageWidth + imageHeight * imageHeight);
}

} // namespace arbolith
