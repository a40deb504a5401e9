/*
 * Turns the camera's three angles into right, up and forward axes once. It then answers, for each
 * instance, whether its bounding sphere can appear, how far away it is, and how many pixels it
 * covers. The last answer goes to PixelSizeOK to choose a component.
 */
#include "render/view_culling.h"

#include <cmath>

namespace arbolith {

float NearObjectsLimit(const RenderOptions& options) { return options.NearObjectsOnly ? 40 : 0; }

ViewFrame::ViewFrame(const TrajectoryPoint& camera, float imageWidth, float imageHeight,
                     float imageDiagonal, float nearObjectsLimit)
    : cx_(camera.PosX), cy_(camera.PosY), cz_(camera.PosZ), zoom_(camera.Zoom),
      aspect_(static_cast<double>(imageHeight) / imageWidth), width_(imageWidth),
      diagonal_(imageDiagonal), nearLimit_(nearObjectsLimit) {
    constexpr double kRadiansPerDegree = 0.01745329252;
    // Bank is negated and heading is taken as 360 - DirX before the axes are formed.
    const double beta = -camera.DirZ * kRadiansPerDegree;
    const double theta = camera.DirY * kRadiansPerDegree;
    const double phi = (360 - camera.DirX) * kRadiansPerDegree;
    const double sb = std::sin(beta), cb = std::cos(beta);
    const double st = std::sin(theta), ct = std::cos(theta);
    const double sp = std::sin(phi), cp = std::cos(phi);
    // Axes in POV-Ray order (x, z up, y), matching the difference vectors below.
    right_[0] = sp * st * sb + cp * cb;
    right_[1] = ct * sb;
    right_[2] = sp * cb - cp * st * sb;
    up_[0] = sp * st * cb - cp * sb;
    up_[1] = ct * cb;
    up_[2] = -cp * st * cb - sp * sb;
    forward_[0] = -sp * ct;
    forward_[1] = st;
    forward_[2] = cp * ct;
}

double ViewFrame::Radius(const LockedVector& bbox, const LockedVectorD& scale) {
    const double x = bbox.X * scale.X, y = bbox.Y * scale.Y, z = bbox.Z * scale.Z;
    return std::sqrt(x * x + y * y + z * z);
}

bool ViewFrame::InView(double x, double y, double z, double r) const {
    // The differences are taken in x, z, y order to match the axes. With zoom 1, r 2 and t 10, an
    // offset g of 15 fails both side tests (10 < 13 and 10 < 15) and is dropped, while g of 11 is
    // kept because 10 < 9 is false.
    const double d0 = x - cx_, d1 = z - cz_, d2 = y - cy_;
    const double t = forward_[0] * d0 + forward_[1] * d1 + forward_[2] * d2;
    if (t < -r) return false; // wholly behind the camera
    const double g = right_[0] * d0 + right_[1] * d1 + right_[2] * d2;
    if (t < zoom_ * (std::fabs(g) - r) && t < std::fabs(zoom_ * g)) return false;
    const double v = up_[0] * d0 + up_[1] * d1 + up_[2] * d2;
    const double ta = t * aspect_;
    if (zoom_ * (std::fabs(v) - r) > ta && std::fabs(zoom_ * v) > ta) return false;
    // With width 640, zoom 1 and r 1, any depth t beyond 160 is dropped.
    if (2 * t > r * width_ * zoom_ / 2) return false; // too small to show
    return true;
}

float ViewFrame::Distance(double x, double y, double z) const {
    const double dx = x - cx_, dy = y - cy_, dz = z - cz_;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// For example, diagonal 800, r 2, zoom 1 and s 40 give 20 pixels. A result of -1 fails
// PixelSizeOK's q >= 0 test.
float ViewFrame::ScreenSize(double r, float s) const {
    if (nearLimit_ > 0 && s > nearLimit_) return -1;
    return diagonal_ * static_cast<float>(r) * static_cast<float>(zoom_) / (2 * s);
}

} // namespace arbolith
