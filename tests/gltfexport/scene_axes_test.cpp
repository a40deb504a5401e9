// The export's turn from POV-Ray's left-handed axes to glTF's right-handed ones: a copy, the
// camera and the sun must end up where POV-Ray puts them, seen the same way round (no mirror).
#include "gltfexport/copy_transforms.h"
#include "gltfexport/scene_axes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arbolith::gltf {
namespace {

constexpr double kPi = 3.14159265358979323846;

// POV-Ray's "rotate" one axis at a time, as its documentation writes the formulas.
Vec3 PovRotateStep(Vec3 p, int axis, double degrees) {
    const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    const double pu = p[u], pw = p[w];
    p[u] = pu * c - pw * s;
    p[w] = pu * s + pw * c;
    return p;
}

Vec3 Rotate(const Quat& q, const Vec3& v) {
    const Quat p = {v[0], v[1], v[2], 0};
    const Quat conjugate = {-q[0], -q[1], -q[2], q[3]};
    const Quat r = QuatMultiply(QuatMultiply(q, p), conjugate);
    return {r[0], r[1], r[2]};
}

void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-6) << what << " component " << i;
}

// A copy's glTF translation, rotation and scale applied to a point of its mesh (already in glTF
// axes) land where the scene script's scale/rotate/translate put the POV-Ray point.
TEST(SceneAxes, CopyTransformsMatchThePovRayScript) {
    struct Case {
        LockedVectorD scale, rotation, position;
    };
    const Case cases[] = {
        {{1, 1, 1}, {0, 0, 0}, {10, 20, 3}},
        {{2, 3, 4}, {0, 0, 90}, {137, 36, 9}},
        {{1, 0.5, 2}, {30, -45, 170}, {0.5, 250, -2}},
        {{0.2, 0.2, 0.2}, {-90, 10, 0}, {0, 0, 0}},
    };
    const double k = 10;                     // metres per unit
    const Vec3 meshPoint = {0.3, 1.7, -0.4}; // POV-Ray axes, y up
    for (const Case& c : cases) {
        PlacedInstance instance;
        instance.Scale = c.scale;
        instance.Rotation = c.rotation;
        instance.Position = c.position;
        // The script: scale <X,Z,Y>, rotate <X,Z,Y> (x, then y, then z), translate <X,Z,Y>.
        Vec3 pov = {meshPoint[0] * c.scale.X, meshPoint[1] * c.scale.Z, meshPoint[2] * c.scale.Y};
        pov = PovRotateStep(pov, 0, c.rotation.X);
        pov = PovRotateStep(pov, 1, c.rotation.Z);
        pov = PovRotateStep(pov, 2, c.rotation.Y);
        pov = {pov[0] + c.position.X, pov[1] + c.position.Z, pov[2] + c.position.Y};
        const Vec3 expected = {pov[0] * k, pov[1] * k, -pov[2] * k};

        const CopyTransform copy = StillTransform(instance);
        const Vec3 t = ToGltfPoint(copy.placing.t, k);
        const Quat q = ToGltfRotation(copy.placing.R);
        Vec3 local = ToGltfPoint(meshPoint, k);
        for (int i = 0; i < 3; ++i) local[i] *= copy.scale[i];
        Vec3 got = Rotate(q, local);
        for (int i = 0; i < 3; ++i) got[i] += t[i];
        ExpectNear(got, expected, "copy");
        EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1, 1e-9);
    }
}

// Handedness: a right-handed triple in POV-Ray numbers stays a triple that looks the same, so
// east stays on the right of north seen from above: glTF's east x, north -z, up y.
TEST(SceneAxes, MapDirectionsComeOutAsGltfExpectsThem) {
    const Vec3 east = ToGltfDirection({1, 0, 0});  // program x
    const Vec3 north = ToGltfDirection({0, 0, 1}); // program y is POV-Ray's z
    const Vec3 up = ToGltfDirection({0, 1, 0});    // program z is POV-Ray's y
    ExpectNear(east, {1, 0, 0}, "east");
    ExpectNear(north, {0, 0, -1}, "north");
    ExpectNear(up, {0, 1, 0}, "up");
}

// The camera looks along POV-Ray's +z turned by bank, pitch and heading; glTF's camera looks
// along its -z. Both must point the same way in the world, with the same "up".
TEST(SceneAxes, CameraLooksWhereTheScriptCameraLooks) {
    struct Case {
        double heading, pitch, bank;
    };
    for (const Case c : {Case{0, 0, 0}, Case{90, 0, 0}, Case{30, -7.125, 0}, Case{200, 20, 15}}) {
        TrajectoryPoint view;
        view.DirX = c.heading;
        view.DirY = c.pitch;
        view.DirZ = c.bank;
        Vec3 forward = {0, 0, 1}, up = {0, 1, 0};
        for (Vec3* v : {&forward, &up}) {
            *v = PovRotateStep(*v, 2, -c.bank);
            *v = PovRotateStep(*v, 0, -c.pitch);
            *v = PovRotateStep(*v, 1, c.heading);
        }
        const Quat q = ToGltfRotation(CameraRotation(view));
        ExpectNear(Rotate(q, {0, 0, -1}), ToGltfDirection(forward), "forward");
        ExpectNear(Rotate(q, {0, 1, 0}), ToGltfDirection(up), "up");
    }
    // Heading 0 looks north, heading 90 east; a negative pitch looks down.
    TrajectoryPoint north;
    ExpectNear(Rotate(ToGltfRotation(CameraRotation(north)), {0, 0, -1}), {0, 0, -1}, "north");
    TrajectoryPoint east;
    east.DirX = 90;
    ExpectNear(Rotate(ToGltfRotation(CameraRotation(east)), {0, 0, -1}), {1, 0, 0}, "east");
    TrajectoryPoint down;
    down.DirY = -30;
    EXPECT_LT(Rotate(ToGltfRotation(CameraRotation(down)), {0, 0, -1})[1], -0.4);
}

} // namespace
} // namespace arbolith::gltf
