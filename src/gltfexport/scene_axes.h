#pragma once
// POV-Ray's axes (left-handed, y up, terrain units) against glTF's (right-handed, y up, metres),
// and the rigid transforms the scene scripts build from rotate/translate steps.

#include <array>

namespace arbolith::gltf {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<std::array<double, 3>, 3>; // row-major, column vectors
using Quat = std::array<double, 4>;                // x, y, z, w as glTF stores it

Mat3 Identity();
Mat3 Multiply(const Mat3& a, const Mat3& b);
Vec3 Apply(const Mat3& m, const Vec3& v);

// POV-Ray's "rotate <x, y, z>" (degrees): about x first, then y, then z.
Mat3 PovRotation(double x, double y, double z);

// A rotation and a translation, applied to points as R * p + t.
struct Rigid {
    Mat3 R = Identity();
    Vec3 t = {0, 0, 0};
    void Rotate(double x, double y, double z); // POV-Ray "rotate <x, y, z>" after what is there
    void Translate(const Vec3& by);            // "translate" after what is there
};

// glTF coordinates of a POV-Ray point: z turns round, units become metres.
inline Vec3 ToGltfPoint(const Vec3& pov, double metresPerUnit) {
    return {pov[0] * metresPerUnit, pov[1] * metresPerUnit, -pov[2] * metresPerUnit};
}
// The same direction without units.
inline Vec3 ToGltfDirection(const Vec3& pov) { return {pov[0], pov[1], -pov[2]}; }

// The glTF rotation that does in glTF axes what R does in POV-Ray axes (M R M, M = diag(1,1,-1)),
// as a unit quaternion.
Quat ToGltfRotation(const Mat3& povRotation);

// The unit quaternion of a rotation matrix.
Quat QuaternionOf(const Mat3& rotation);
Quat QuatMultiply(const Quat& a, const Quat& b);

} // namespace arbolith::gltf
