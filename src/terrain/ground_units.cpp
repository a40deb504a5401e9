/*
 * Converts angular pixel steps on an ellipsoid into ground metres, using the meridian and
 * prime-vertical radii of curvature at a given latitude. It also maps a vertical unit name to
 * metres per unit, after normalising case and separators.
 */
#include "terrain/ground_units.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace arbolith {

GroundStep GeographicStepMetres(double stepXRadians, double stepYRadians, double latitudeRadians,
                                double semiMajorMetres, double inverseFlattening) {
    // A zero or negative inverse flattening is taken as a sphere: f and e2 become 0, so both radii
    // equal the semi-major axis.
    const double f = inverseFlattening > 0 ? 1 / inverseFlattening : 0;
    const double e2 = f * (2 - f);
    const double s = std::sin(latitudeRadians);
    const double w = std::sqrt(1 - e2 * s * s);
    const double meridian = semiMajorMetres * (1 - e2) / (w * w * w); // radius along the meridian
    const double primeVertical = semiMajorMetres / w;                 // and across it
    // The x step scales with cos(latitude) because parallels shrink towards the poles. fabs keeps
    // both steps positive for rasters whose steps are negative.
    return {std::fabs(stepXRadians) * primeVertical * std::cos(latitudeRadians),
            std::fabs(stepYRadians) * meridian};
}

double VerticalUnitMetres(const std::string& unitName) {
    std::string name;
    // Spaces, underscores, hyphens and dots are dropped and letters are lowered, so "US survey
    // foot" becomes "ussurveyfoot" before the comparisons.
    for (const char c : unitName) {
        if (c != ' ' && c != '_' && c != '-' && c != '.')
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (name == "ft" || name == "foot" || name == "feet" || name == "internationalfoot")
        return 0.3048;
    if (name == "usft" || name == "ftus" || name == "ussurveyfoot" || name == "usfoot")
        return 1200.0 / 3937.0;
    if (name == "km" || name == "kilometre" || name == "kilometer") return 1000;
    if (name == "cm" || name == "centimetre" || name == "centimeter") return 0.01;
    if (name == "dm" || name == "decimetre" || name == "decimeter") return 0.1;
    return 1;
}

} // namespace arbolith
