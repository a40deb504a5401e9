/*
 * Does the matrix, rigid-transform and quaternion arithmetic that turns POV-Ray rotate and
 * translate steps into glTF node rotations. PovRotation composes the three per-axis matrices, and
 * Rigid builds up steps by multiplying each new one in from the left. ToGltfRotation flips the z
 * terms, then QuaternionOf gives the normalised quaternion.
 */
#include "gltfexport/scene_axes.h"

#include <cmath>

namespace arbolith::gltf {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// POV-Ray's rotation matrices are the usual right-hand ones as numbers; the left-handed axes
// only change how they look.
Mat3 AboutX(double degrees) {
    const double c = std::cos(degrees * kRadiansPerDegree),
                 s = std::sin(degrees * kRadiansPerDegree);
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}
Mat3 AboutY(double degrees) {
    const double c = std::cos(degrees * kRadiansPerDegree),
                 s = std::sin(degrees * kRadiansPerDegree);
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}
Mat3 AboutZ(double degrees) {
    const double c = std::cos(degrees * kRadiansPerDegree),
                 s = std::sin(degrees * kRadiansPerDegree);
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

} // namespace

Mat3 Identity() { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

Mat3 Multiply(const Mat3& a, const Mat3& b) {
    Mat3 m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return m;
}

Vec3 Apply(const Mat3& m, const Vec3& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Mat3 PovRotation(double x, double y, double z) {
    // With column vectors the rightmost matrix acts first, so x turns before y and z. As a check,
    // rotate <90, 0, 0> takes (0, 1, 0) to (0, 0, 1).
    return Multiply(AboutZ(z), Multiply(AboutY(y), AboutX(x)));
}

void Rigid::Rotate(double x, double y, double z) {
    const Mat3 r = PovRotation(x, y, z);
    // Multiplying from the left puts the new rotation after the existing ones. The translation is
    // rotated too, because POV-Ray rotates about the origin what has already been moved.
    R = Multiply(r, R);
    t = Apply(r, t);
}

void Rigid::Translate(const Vec3& by) {
    for (int i = 0; i < 3; ++i) t[i] += by[i];
}

Quat QuaternionOf(const Mat3& m) {
    Quat q{};
    const double trace = m[0][0] + m[1][1] + m[2][2];
    // Each branch builds s from the largest of the trace and the diagonal entries, which keeps s
    // well away from zero. For the identity, trace 3 gives s = 4 and q = (0, 0, 0, 1).
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2;
        q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25 * s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const double s = std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2;
        q = {0.25 * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    } else if (m[1][1] > m[2][2]) {
        const double s = std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2;
        q = {(m[0][1] + m[1][0]) / s, 0.25 * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    } else {
        const double s = std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25 * s, (m[1][0] - m[0][1]) / s};
    }
    const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (double& c : q) c /= length;
    // One sign for the same rotation keeps files comparable.
    if (q[3] < 0)
        for (double& c : q) c = -c;
    return q;
}

Quat ToGltfRotation(const Mat3& r) {
    // M R M with M = diag(1, 1, -1): the entries that mix z with x or y change sign.
    Mat3 g = r;
    g[0][2] = -g[0][2];
    g[1][2] = -g[1][2];
    g[2][0] = -g[2][0];
    g[2][1] = -g[2][1];
    return QuaternionOf(g);
}

// Hamilton product in x, y, z, w order; the result applies b first and then a.
Quat QuatMultiply(const Quat& a, const Quat& b) {
    return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
            a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
            a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
            a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}

} // namespace arbolith::gltf
