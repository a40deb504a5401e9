#include "placement/pick_random.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// How U is built. A generic hash of the state makes the chain state -> U(state) + state / 10000
// a random map on single-precision values, and such a map falls into a cycle after a few
// thousand draws (measured: every seed ended in the same cycle of 7850 values), so a set of ten
// thousand copies would repeat its positions. Instead U walks a fixed permutation of the 2^23
// values k / 2^23 in [0, 1): the state names its place in the walk (its nearest grid value), and
// U returns the value that makes the next state exactly the next grid value of the walk. The walk
// is one full cycle of 2^23 values (a bijective 23-bit hash of a counter), so the chain repeats
// only after 8388608 draws whatever the seed. A state off the grid (a fresh seed) enters the walk
// at a place given by a hash of its bits. When the next grid value lies below state / 10000, the
// state becomes that value plus 1, which the grid reading maps back to the same place.

namespace arbolith {

namespace {

constexpr int kBits = 23;
constexpr std::uint32_t kMask = (1u << kBits) - 1;
constexpr float kGridScale = 8388608.0f; // 2^23
constexpr float kGridStep = 1.0f / 8388608.0f;

constexpr std::uint32_t kMul1 = 0x4F1BBD;
constexpr std::uint32_t kMul2 = 0x2F7A5B;

// Multiplicative inverse modulo 2^23 of an odd number (Newton's iteration).
constexpr std::uint32_t InverseOf(std::uint32_t a) {
    std::uint32_t x = a;
    for (int i = 0; i < 5; ++i) x *= 2 - a * x;
    return x & kMask;
}
constexpr std::uint32_t kInv1 = InverseOf(kMul1);
constexpr std::uint32_t kInv2 = InverseOf(kMul2);
static_assert(((kMul1 * kInv1) & kMask) == 1 && ((kMul2 * kInv2) & kMask) == 1);

// A bijection on 23-bit numbers. A right xor-shift by 12 or more is its own inverse on 23 bits.
std::uint32_t Scramble(std::uint32_t k) {
    k ^= k >> 12;
    k = (k * kMul1) & kMask;
    k ^= k >> 13;
    k = (k * kMul2) & kMask;
    k ^= k >> 12;
    k = (k * kMul1) & kMask;
    k ^= k >> 13;
    return k;
}

std::uint32_t Unscramble(std::uint32_t k) {
    k ^= k >> 13;
    k = (k * kInv1) & kMask;
    k ^= k >> 12;
    k = (k * kInv2) & kMask;
    k ^= k >> 13;
    k = (k * kInv1) & kMask;
    k ^= k >> 12;
    return k;
}

std::uint64_t Mix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t BitsOf(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

float FloatOf(std::uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// The neighbouring float of a finite x towards +inf (up) or -inf; inline, unlike nextafter,
// because it sits on the chain of every draw.
float StepFloat(float x, bool up) {
    if (x == 0) return up ? FloatOf(1) : -FloatOf(1);
    const std::uint32_t bits = BitsOf(x);
    return FloatOf((x > 0) == up ? bits + 1 : bits - 1);
}

// The grid value the state stands for.
std::uint32_t GridIndexOf(float state) {
    // Scaling by 2^23 is exact, and below 2^23 adding a half is exact too.
    if (state >= 0 && state < 1)
        return static_cast<std::uint32_t>(state * kGridScale + 0.5f) & kMask;
    if (state >= 1 && state < 1.0002f)
        return static_cast<std::uint32_t>((state - 1) * kGridScale + 0.5f) & kMask;
    return static_cast<std::uint32_t>(Mix64(BitsOf(state))) & kMask;
}

// U(state), given state / 10000 as the chain computes it.
float UniformOf(float state, float tenThousandth) {
    const std::uint32_t place = Unscramble(GridIndexOf(state));
    const float next = static_cast<float>(Scramble((place + 1) & kMask)) * kGridStep;
    float target = next;
    float r = next - tenThousandth;
    if (r < 0) {
        target = next + 1;
        r = target - tenThousandth;
    }
    // After a large seed no r in [0, 1) reaches the walk; the next state enters it by hash.
    if (r < 0) return next;
    // Single-precision rounding may miss the target by an ulp; nudge r so the sum lands on it.
    for (int i = 0; i < 3; ++i) {
        const float sum = r + tenThousandth;
        if (sum == target) break;
        r = StepFloat(r, sum < target);
    }
    if (!(r >= 0)) r = 0;
    if (!(r < 1)) r = StepFloat(1.0f, false);
    return r;
}

} // namespace

float PickRandom(SceneState& scene, float seed) {
    if (seed > 0) scene.RandomState = seed;
    const float state = scene.RandomState;
    // Reseeding is a plain store; UniformRandom mixes the state on every draw.
    scene.UniformState = BitsOf(state) ^ 0x5DEECE66Dull;
    const float tenThousandth = state / 10000.0f;
    scene.RandomState = UniformOf(state, tenThousandth) + tenThousandth;
    return scene.RandomState;
}

float UniformRandom(SceneState& scene) {
    scene.UniformState += 0x9E3779B97F4A7C15ull;
    return static_cast<float>(Mix64(scene.UniformState) >> 40) * (1.0f / 16777216.0f);
}

} // namespace arbolith
