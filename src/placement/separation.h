#pragma once
// The separation test between a candidate and the earlier copies of its group (same set, same
// library object, this run). A candidate is rejected when a copy lies closer than
// SeparationMin, or when SeparationMax is set and no copy lies closer than SeparationMax (the
// group's first copy is exempt from the latter).

#include "core/scene_state.h"

#include <cstdint>
#include <vector>

namespace arbolith {

struct SeparationRule {
    float Min = 0;
    float Max = 0;
    bool Active() const { return Min > 0 || Max > 0; }
};

// The distance the test compares: worked out in double, kept in single precision.
float SeparationDistance(double x1, double y1, double z1, double x2, double y2, double z2);

class SeparationTest {
  public:
    virtual ~SeparationTest() = default;
    // Starts an empty group. expectedCopies sizes the storage.
    virtual void StartGroup(const SeparationRule& rule, const SceneState& scene,
                            std::int64_t expectedCopies) = 0;
    virtual void Add(double x, double y, double z) = 0;
    virtual bool Rejects(double x, double y, double z, bool firstCopy) = 0;
};

// The test over a uniform grid of the group's copies in the terrain plane, so that a candidate
// looks only at the copies near it. It gives exactly the answers of comparing the candidate with
// every earlier copy, because the answer depends only on whether some copy lies within each
// distance, and the cells searched hold every copy that can.
class SeparationGrid final : public SeparationTest {
  public:
    void StartGroup(const SeparationRule& rule, const SceneState& scene,
                    std::int64_t expectedCopies) override;
    void Add(double x, double y, double z) override;
    bool Rejects(double x, double y, double z, bool firstCopy) override;

  private:
    struct Point {
        double X, Y, Z;
    };
    struct CellRange {
        int x0, x1, y0, y1;
        std::int64_t Cells() const {
            return static_cast<std::int64_t>(x1 - x0 + 1) * (y1 - y0 + 1);
        }
    };

    int CellOf(double v, int cells) const;
    CellRange RangeAround(double x, double y, float radius) const;
    // Whether a copy lies closer than radius; also raises near when one lies closer than Max.
    bool AnyWithin(double x, double y, double z, float radius, bool& near) const;

    SeparationRule rule_;
    double inverseCell_ = 1;
    int cellsX_ = 1;
    int cellsY_ = 1;
    std::vector<std::int32_t> head_; // first point of each cell, -1 when empty
    std::vector<std::int32_t> next_; // next point in the same cell
    std::vector<Point> points_;
};

} // namespace arbolith
