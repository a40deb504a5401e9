/*
 * Works out where each attempt at a copy of an object set goes for its shape. ShapeLayout works
 * out the Box 1 grid once per group in its constructor, and Candidate then sends each attempt to
 * one builder per shape. The number of chain draws per attempt is fixed by the shape: Ellipse one,
 * Ellipsoid two when locked and three when not, Box 2 three. Line, Box 1, Point and Flight Path
 * draw none, so attempts at their copies reuse the same position.
 */
#include "placement/shapes.h"

#include "placement/pick_random.h"
#include "placement/rounding.h"
#include "terrain/elevation.h"

#include <algorithm>
#include <cmath>

namespace arbolith {

namespace {

// 2π rounded to five decimals, while kHalfTurn carries more digits; changing either moves every
// ellipse and ellipsoid copy.
constexpr double kTurn = 6.28318; // the angle step of ellipses and ellipsoids
constexpr double kHalfTurn = 3.14159265358979;

// Rounds half to even but never gives less than 1, so 0.4 still makes a side of 1 and the modulo
// and division in OnBox1Grid never meet zero.
std::int64_t AtLeastOne(double v) { return std::max<std::int64_t>(1, RoundedCount(v)); }

} // namespace

int RetryLimit(ObjectShape shape) {
    switch (shape) {
    case ObjectShape::Point:
    case ObjectShape::FlightPath:
        return 1;
    case ObjectShape::ImageMap:
        return 5;
    default:
        return 100;
    }
}

// Only Box 1 needs the grid; other shapes and counts below one keep g_ at 1 and both sides at 1.
ShapeLayout::ShapeLayout(const SceneObject& set, std::int64_t copies,
                         const ImageMapPointList* points)
    : set_(set), copies_(copies), points_(points), locked_(IsSet(set.Coord1.Zlock)) {
    if (set.Shape != ObjectShape::Box1 || copies < 1) return;
    if (locked_) {
        // Locked sets lay a square grid: 10 copies give g about 3.162 and side1_ 3.
        g_ = std::sqrt(static_cast<float>(copies));
        side1_ = AtLeastOne(g_);
    } else {
        // Unlocked sets lay a cube: 27 copies give g about 2.99999, side1_ round(2.99999) = 3 and
        // side2_ round(8.99996) = 9 copies per layer.
        g_ = static_cast<float>(std::pow(static_cast<double>(copies), 0.333333));
        side1_ = AtLeastOne(g_);
        side2_ = AtLeastOne(static_cast<double>(g_) * g_);
    }
}

Position3 ShapeLayout::Candidate(SceneState& scene, std::int64_t l, float& w) const {
    const double j = static_cast<double>(l - 1);
    switch (set_.Shape) {
    case ObjectShape::Line:
        return OnLine(j);
    case ObjectShape::Ellipse:
        return OnEllipse(scene, j);
    case ObjectShape::Ellipsoid:
        return InEllipsoid(scene, w);
    case ObjectShape::Box1:
        return OnBox1Grid(l, w);
    case ObjectShape::Box2:
        return InBox2(scene);
    case ObjectShape::ImageMap:
        return OnImageMap(scene, l);
    case ObjectShape::FlightPath:
        return {set_.Coord2.X, set_.Coord2.Y, set_.Coord2.Z};
    default: // Point
        return {set_.Coord1.X, set_.Coord1.Y, set_.Coord1.Z};
    }
}

Position3 ShapeLayout::OnLine(double j) const {
    const LockedVector& c1 = set_.Coord1;
    const LockedVector& c2 = set_.Coord2;
    Position3 p{c1.X, c1.Y, c1.Z};
    if (copies_ > 1) {
        // f runs from 0 to 1, so the first copy sits on Coord1 and the last on Coord2; with 5
        // copies, j=2 gives f=0.5. A single copy stays on Coord1, which avoids dividing by zero.
        const double f = j / static_cast<double>(copies_ - 1);
        p.X = c1.X + (static_cast<double>(c2.X) - c1.X) * f;
        p.Y = c1.Y + (static_cast<double>(c2.Y) - c1.Y) * f;
        p.Z = c1.Z + (static_cast<double>(c2.Z) - c1.Z) * f;
    }
    return p;
}

Position3 ShapeLayout::OnEllipse(SceneState& scene, double j) const {
    const LockedVector& c1 = set_.Coord1;
    const LockedVector& c2 = set_.Coord2;
    // The draw comes first so each attempt uses one chain value. Coord2 holds full diameters,
    // halved below. The angle divides by copies_, not copies_-1, so the last copy does not land on
    // the first.
    const double r1 = PickRandom(scene, 0);
    const double t = kTurn * j / static_cast<double>(copies_);
    return {c1.X + c2.X * std::sin(t) / 2, c1.Y + c2.Y * std::cos(t) / 2, c1.Z + c2.Z * (r1 - 0.5)};
}

Position3 ShapeLayout::InEllipsoid(SceneState& scene, float& w) const {
    const LockedVector& c1 = set_.Coord1;
    const LockedVector& c2 = set_.Coord2;
    Position3 p{c1.X, c1.Y, c1.Z};
    if (locked_) {
        const float r1 = PickRandom(scene, 0);
        const double r2 = PickRandom(scene, 0);
        // The square root of a uniform value spreads copies evenly over the disc's area rather
        // than bunching them at the centre.
        w = std::sqrt(r1);
        const double t = kTurn * r2;
        p.X = c1.X + c2.X * std::sin(t) * w / 2;
        p.Y = c1.Y + c2.Y * std::cos(t) * w / 2;
    } else {
        const double r1 = PickRandom(scene, 0);
        const double r2 = PickRandom(scene, 0);
        const double r3 = PickRandom(scene, 0);
        w = static_cast<float>(std::pow(r1, 0.25));
        const double t = kTurn * r2;
        // phi lies in [0, π], so sin(phi) is never negative and Z never falls below Coord1.Z.
        const double phi = kHalfTurn * r3;
        p.X = c1.X + c2.X * std::sin(t) * std::cos(phi) * w / 2;
        p.Y = c1.Y + c2.Y * std::cos(t) * std::cos(phi) * w / 2;
        p.Z = c1.Z + c2.Z * std::sin(phi) * w / 2;
    }
    return p;
}

Position3 ShapeLayout::OnBox1Grid(std::int64_t l, float& w) const {
    const LockedVector& c1 = set_.Coord1;
    const LockedVector& c2 = set_.Coord2;
    Position3 p{c1.X, c1.Y, c1.Z};
    w = g_;
    // The grid fractions are single precision so every run lands on the same points.
    const auto fraction = [this](std::int64_t step) {
        // Step counts come from the 1-based l: locked with 9 copies (g=3, side1_ 3), l=1 gives X
        // step 0 and Y step 1 (fraction 1/3), while l=3 gives X step 1 and Y step 0.
        return static_cast<double>(static_cast<float>(step) / g_);
    };
    if (locked_) {
        p.X = c1.X + (static_cast<double>(c2.X) - c1.X) * fraction(l / side1_);
        p.Y = c1.Y + (static_cast<double>(c2.Y) - c1.Y) * fraction(l % side1_);
    } else {
        // m is the copy's place within one layer of side2_ copies, and l / side2_ picks the layer
        // along Z.
        const std::int64_t m = l % side2_;
        p.X = c1.X + (static_cast<double>(c2.X) - c1.X) * fraction(m / side1_);
        p.Y = c1.Y + (static_cast<double>(c2.Y) - c1.Y) * fraction(m % side1_);
        p.Z = c1.Z + (static_cast<double>(c2.Z) - c1.Z) * fraction(l / side2_);
    }
    return p;
}

Position3 ShapeLayout::InBox2(SceneState& scene) const {
    const LockedVector& c1 = set_.Coord1;
    const LockedVector& c2 = set_.Coord2;
    // Three independent draws in X, Y, Z order place the copy uniformly between the two corners.
    const double r1 = PickRandom(scene, 0);
    const double r2 = PickRandom(scene, 0);
    const double r3 = PickRandom(scene, 0);
    return {c1.X + (static_cast<double>(c2.X) - c1.X) * r1,
            c1.Y + (static_cast<double>(c2.Y) - c1.Y) * r2,
            c1.Z + (static_cast<double>(c2.Z) - c1.Z) * r3};
}

Position3 ShapeLayout::OnImageMap(SceneState& scene, std::int64_t l) const {
    // Needs points_ to be non-null and to hold at least l points; nothing is checked here.
    const auto& point = points_->Points[static_cast<std::size_t>(l - 1)];
    Position3 p{point.first, point.second, 0};
    p.Z = CalcElevationDbl(scene, p.X, p.Y, true);
    return p;
}

} // namespace arbolith
