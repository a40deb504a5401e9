#pragma once
// What a POV-Ray texture or material declaration looks like in a metallic-roughness material:
// its plain colour, or the picture its image map reads.

#include <array>
#include <string>

namespace arbolith::gltf {

struct SurfaceLook {
    bool known = false; // false: neutral grey
    std::array<float, 3> colour = {0.5f, 0.5f, 0.5f};
    std::string imagePath; // "" when no image map
};

// The look of the identifier text declares (comments already removed). A plain pigment gives
// its colour; a colour map, the mean of its colours; an image map, its picture. Conditional
// arms are unknown at export time: the #else arm counts, except that a test of the season
// (Autumn) is decided by autumn.
SurfaceLook LookOf(const std::string& text, const std::string& identifier, bool autumn);

} // namespace arbolith::gltf
