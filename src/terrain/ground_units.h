#pragma once
// Ground distances and height units of elevation data, in metres.

#include <string>

namespace arbolith {

struct GroundStep {
    double X = 0; // metres between neighbouring points along x (east)
    double Y = 0; // and along y (north)
};

// The ground distance of a pixel step given in angles (radians) on an ellipsoid, measured at
// the given latitude (radians): along the parallel for x, along the meridian for y.
GroundStep GeographicStepMetres(double stepXRadians, double stepYRadians, double latitudeRadians,
                                double semiMajorMetres, double inverseFlattening);

// Metres per unit of a height unit name as elevation files write it ("m", "ft", "US survey
// foot" ...). Empty and unknown names count as metres.
double VerticalUnitMetres(const std::string& unitName);

} // namespace arbolith
