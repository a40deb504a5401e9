#pragma once
// View culling and level of detail of placed instances, set up once per script from the camera
// of its camera block. Each test costs a handful of multiplications.

#include "core/records.h"
#include "render/render_options.h"

namespace arbolith {

// 40 units with "Near Objects Only", else 0 (no limit).
float NearObjectsLimit(const RenderOptions& options);

class ViewFrame {
  public:
    // camera: position PosX/Y/Z, heading DirX, pitch DirY, bank DirZ (degrees) and Zoom.
    ViewFrame(const TrajectoryPoint& camera, float imageWidth, float imageHeight,
              float imageDiagonal, float nearObjectsLimit);

    // The radius of an instance's bounding box at its scale.
    static double Radius(const LockedVector& bbox, const LockedVectorD& scale);

    // False when the sphere of radius r at (x, y, z) is behind the camera, beyond an image edge
    // or too small to show.
    bool InView(double x, double y, double z, double r) const;

    // Straight-line distance from the camera, in single precision.
    float Distance(double x, double y, double z) const;

    // The on-screen size in pixels of an instance of radius r at distance s (s above 0); -1 when
    // it lies beyond the near-objects limit, so that no component suits it.
    float ScreenSize(double r, float s) const;

  private:
    double cx_, cy_, cz_;
    double zoom_, aspect_, width_;
    float diagonal_, nearLimit_;
    double right_[3], up_[3], forward_[3];
};

// True when an on-screen size q suits the component's pixel-size range.
inline bool PixelSizeOK(const LibraryComponent& component, float q) {
    return q >= 0 && q >= component.POVMinPixelSize &&
           (q < component.POVMaxPixelSize || component.POVMaxPixelSize == 0);
}

} // namespace arbolith
