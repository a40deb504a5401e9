#pragma once
// The separation test as the plain loop over every earlier copy of the group, in order: the
// reference the grid must match exactly (tests and the placement benchmark).

#include "placement/separation.h"

#include <vector>

namespace arbolith::testing {

class PlainSeparation final : public SeparationTest {
  public:
    void StartGroup(const SeparationRule& rule, const SceneState&, std::int64_t) override {
        rule_ = rule;
        copies_.clear();
    }
    void Add(double x, double y, double z) override { copies_.push_back({x, y, z}); }
    bool Rejects(double x, double y, double z, bool firstCopy) override {
        bool near = firstCopy;
        for (const Copy& c : copies_) {
            const float d = SeparationDistance(x, y, z, c.x, c.y, c.z);
            if (rule_.Min > 0 && d < rule_.Min) return true;
            if (near && rule_.Min == 0) break;
            if (d < rule_.Max) near = true;
        }
        return rule_.Max > 0 && !near;
    }

  private:
    struct Copy {
        double x, y, z;
    };
    SeparationRule rule_;
    std::vector<Copy> copies_;
};

} // namespace arbolith::testing
