#include "placement/pick_random.h"
#include "placement/probability_accept.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace arbolith {
namespace {

std::vector<float> Chain(SceneState& scene, float seed, int count) {
    std::vector<float> values{PickRandom(scene, seed)};
    for (int i = 1; i < count; ++i) values.push_back(PickRandom(scene, 0));
    return values;
}

TEST(PickRandom, ReseedingRepeatsTheChainAndZeroContinuesIt) {
    SceneState a;
    SceneState b;
    EXPECT_EQ(Chain(a, 37, 50), Chain(b, 37, 50));
    EXPECT_NE(Chain(a, 37, 50), Chain(b, 38, 50));
    // A negative seed does not reseed: the chain simply goes on.
    SceneState c;
    const auto first = Chain(c, 5, 10);
    const float next = PickRandom(c, -3);
    SceneState d;
    const auto again = Chain(d, 5, 11);
    EXPECT_EQ(next, again.back());
    EXPECT_EQ(c.RandomState, next);
}

TEST(PickRandom, ValuesStayBelowOnePlusAStateTenThousandth) {
    SceneState scene;
    float state = PickRandom(scene, 50000);
    EXPECT_GT(state, 5.0f); // the first value after a large seed exceeds 1
    for (int i = 0; i < 100000; ++i) {
        const float previous = state;
        state = PickRandom(scene, 0);
        ASSERT_GE(state, 0.0f);
        ASSERT_LT(state, 1.0f + previous / 10000.0f);
    }
}

TEST(PickRandom, ChainDoesNotFallIntoAShortCycle) {
    // A set of ten thousand copies draws around a hundred thousand values; repeats would stack
    // copies on the same spots.
    SceneState scene;
    std::vector<float> values = Chain(scene, 12.5f, 1000000);
    std::sort(values.begin(), values.end());
    EXPECT_EQ(std::adjacent_find(values.begin(), values.end()), values.end());
}

TEST(PickRandom, ValuesSpreadEvenly) {
    SceneState scene;
    const auto values = Chain(scene, 3, 200000);
    int bins[10] = {};
    for (float v : values) ++bins[std::min(9, static_cast<int>(v * 10))];
    for (int count : bins) EXPECT_NEAR(count, 20000, 800);
}

TEST(UniformRandom, ContinuesFromTheLastReseedingWithoutMovingTheChain) {
    SceneState a;
    SceneState b;
    PickRandom(a, 9);
    PickRandom(b, 9);
    const float firstA = UniformRandom(a);
    EXPECT_EQ(firstA, UniformRandom(b));
    EXPECT_NE(UniformRandom(a), firstA);
    UniformRandom(b);
    EXPECT_EQ(PickRandom(a, 0), PickRandom(b, 0));

    SceneState c;
    PickRandom(c, 10);
    EXPECT_NE(UniformRandom(c), firstA);
    for (int i = 0; i < 10000; ++i) {
        const float v = UniformRandom(c);
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
}

TEST(ProbabilityAccept, TrapezoidAcceptanceRates) {
    struct Case {
        float v, a, b, c, d;
        double rate;
    } cases[] = {
        {-5, 0, 10, 20, 30, 0},               // below a
        {30, 0, 10, 20, 30, 0},               // d itself is outside
        {0, 0, 10, 20, 30, 0},                // rising edge starts at 0
        {5, 0, 10, 20, 30, 0.5},              // halfway up
        {15, 0, 10, 20, 30, 1},               // plateau
        {27.5, 0, 10, 20, 30, 0.25},          // falling edge
        {-1000, -1000, -1000, 1000, 1000, 1}, // default altitude curve at its lower end
        {89.9f, 0, 0, 90, 90, 1},             // default slope curve
    };
    for (const Case& c : cases) {
        SceneState scene;
        // A large seed makes the first draws exceed 1; plateau values must still pass.
        PickRandom(scene, 90000);
        int accepted = 0;
        const int trials = 20000;
        for (int i = 0; i < trials; ++i)
            accepted += ProbabilityAccept(scene, c.v, c.a, c.b, c.c, c.d) ? 1 : 0;
        if (c.rate == 0 || c.rate == 1)
            EXPECT_EQ(accepted, c.rate * trials) << c.v;
        else
            EXPECT_NEAR(accepted / static_cast<double>(trials), c.rate, 0.02) << c.v;
    }
}

TEST(ProbabilityAccept, AlwaysDrawsExactlyOneValue) {
    SceneState accepted;
    SceneState rejected;
    PickRandom(accepted, 4);
    PickRandom(rejected, 4);
    ProbabilityAccept(accepted, 15, 0, 10, 20, 30);
    ProbabilityAccept(rejected, -15, 0, 10, 20, 30);
    EXPECT_EQ(accepted.RandomState, rejected.RandomState);
    EXPECT_EQ(PickRandom(accepted, 0), PickRandom(rejected, 0));
}

} // namespace
} // namespace arbolith
