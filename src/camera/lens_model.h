#pragma once
// The lens as the Camera window shows it: a zoom factor, a focal length on a chosen film format
// and three angles of view, kept consistent by these relations.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace arbolith {

struct FilmFormat {
    const char* Name;
    // Width and height of the negative in hundredths of a millimetre: width * 10000 + height.
    std::int32_t ItemValue;
};

struct LensType {
    const char* Name;
    double FocalLength35; // focal length on 35 mm film; "(Custom)" is typed by the user
};

const std::array<FilmFormat, 10>& FilmFormats();
const std::array<LensType, 9>& LensTypes();

// Negative width and height in millimetres decoded from a film format's item value.
double FilmX(std::int32_t itemValue);
double FilmY(std::int32_t itemValue);

// z = 2f / W; no value when the film width is 0.
std::optional<double> ZoomFromFocalLength(double focalLength, double filmWidth);
// f = z * W / 2.
double FocalLengthFromZoom(double zoom, double filmWidth);

// The focal length of a named lens on a film of width W, tidied to a round figure when the film
// is not 35 mm; no value for "(Custom)" or a film width of 0.
std::optional<double> LensFocalLength(const LensType& lens, double filmWidth);

struct AnglesOfView {
    double Horizontal = 0, Vertical = 0, Diagonal = 0; // degrees
};
// No value when the zoom or the image width is 0.
std::optional<AnglesOfView> AnglesFromZoom(double zoom, double imageWidth, double imageHeight);

// "70.53°"
std::string AngleText(double degrees);
// The image height that keeps the film's aspect, rounded; no value when the film width is 0.
std::optional<double> LockedImageHeight(double imageWidth, double filmWidth, double filmHeight);
// "1.500:1"; no value when the image height is 0.
std::optional<std::string> AspectText(double imageWidth, double imageHeight);
// The zoom shown in the window: "1.414556".
std::string ZoomText(double zoom);

float ImageDiagonal(float imageWidth, float imageHeight);

} // namespace arbolith
