#pragma once
// What the "Rock & Boulder Generator" window hands to GenerateBoulder.

#include <string>

namespace arbolith {

struct BoulderParams {
    std::string Name; // bName: part of the file name and of every POV-Ray name
    float ScaleX = 3; // bScaleX/Y/Z: size in metres
    float ScaleY = 3;
    float ScaleZ = 3;
    double Dents = 25;       // bDents: number of random spheres, rounded when used
    int DimpleLumpRatio = 4; // 0 (all dimples) .. 20 (all lumps)
    int DimpleSize = 10;     // sliders 0..20; 10 spreads the values uniformly
    int DimpleStrength = 20;
    int LumpSize = 10;
    int LumpStrength = 10;
    bool AutoPreview = true;
};

} // namespace arbolith
