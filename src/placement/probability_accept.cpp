/*
 * Turns v into an acceptance probability through a trapezoid with corners a, b, c and d, then
 * tests that probability against one draw from the chain.
 */
#include "placement/probability_accept.h"

#include "placement/pick_random.h"

namespace arbolith {

bool ProbabilityAccept(SceneState& scene, float v, float a, float b, float c, float d) {
    float p;
    if (v < a || v >= d) {
        p = 0;
    } else if (v < b) {
        // Rising edge: with a=0, b=10 and v=5, p is 0.5.
        p = (v - a) / (b - a);
    } else if (v < c) {
        p = 1;
    } else {
        p = 1 - (v - c) / (d - c);
    }
    const float r = PickRandom(scene, 0);
    if (p >= 1) return true;
    if (p <= 0) return false;
    return p >= r;
}

} // namespace arbolith
