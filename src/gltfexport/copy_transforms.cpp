/*
 * Turns a placed copy's stored scale, rotation and position, and its flight path entries for a
 * frame, into transforms in POV-Ray axes that follow the steps the scene scripts apply. Every
 * vector has its y and z swapped, through Pov or by naming the fields, and the steps are appended
 * to the Rigid in the scripts' order.
 */
#include "gltfexport/copy_transforms.h"

namespace arbolith::gltf {

namespace {

// The scripts write scene vectors with y and z swapped (the program's z is up).
Vec3 Pov(const LockedVectorD& v) { return {v.X, v.Z, v.Y}; }

} // namespace

CopyTransform StillTransform(const PlacedInstance& instance) {
    CopyTransform copy{Pov(instance.Scale), {}};
    const Vec3 r = Pov(instance.Rotation);
    copy.placing.Rotate(r[0], r[1], r[2]);
    copy.placing.Translate(Pov(instance.Position));
    return copy;
}

CopyTransform FlightTransform(const PlacedInstance& instance, const TrajectoryPoint& point,
                              const TrajectoryPoint& offset) {
    CopyTransform copy{Pov(instance.Scale), {}};
    const Vec3 r = Pov(instance.Rotation);
    copy.placing.Rotate(r[0], r[1], r[2]);
    // The path offset's rotation follows the copy's own rotation and comes before the move to its
    // position.
    copy.placing.Rotate(offset.DirX, offset.DirZ, offset.DirY);
    copy.placing.Translate(Pov(instance.Position));
    // The remaining steps go bank, pitch, offset, heading, path position; rotations do not
    // commute, so this order must stay.
    copy.placing.Rotate(0, 0, -point.DirZ);
    copy.placing.Rotate(-point.DirY, 0, 0);
    copy.placing.Translate({offset.PosX, offset.PosZ, offset.PosY});
    copy.placing.Rotate(0, point.DirX, 0);
    copy.placing.Translate({point.PosX, point.PosZ, point.PosY});
    return copy;
}

Mat3 CameraRotation(const TrajectoryPoint& view) {
    // "rotate z*-bank" then "rotate <-pitch, heading, 0>".
    return Multiply(PovRotation(-view.DirY, view.DirX, 0), PovRotation(0, 0, -view.DirZ));
}

} // namespace arbolith::gltf
