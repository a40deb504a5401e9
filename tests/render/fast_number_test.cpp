/*
 * Checks that the fast float formatter AppendSingleForm writes exactly the text of the general
 * SForm and PForm formatters. It runs first through a list of signs, zeros, tiny and huge values
 * and values near rounding edges, then through two million seeded random values, and finally
 * through every float in two narrow bands around 10 and 0.0001.
 */
#include "core/number_text.h"
#include "render/fast_number.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace arbolith {
namespace {

void ExpectSameAsGeneral(float value) {
    std::string fastS, fastP;
    // The flag picks the form: true must match SForm and false must match PForm.
    AppendSingleForm(fastS, value, true);
    AppendSingleForm(fastP, value, false);
    ASSERT_EQ(fastS, SForm(value)) << value;
    ASSERT_EQ(fastP, PForm(value)) << value;
}

TEST(FastNumber, MatchesTheGeneralFormatter) {
    for (float v :
         {0.0f,   -0.0f,      1.0f,       -1.0f,      0.5f,          -0.25f,     3.0f,
          10.0f,  0.1f,       0.0001f,    0.00011f,   9.9999995e-5f, 999999.94f, 999999.5f,
          1e6f,   99999.996f, 9999999.0f, 0.3333333f, 1.414f,        123456.7f,  1e-9f,
          -1e-9f, 3.4e38f,    256.0f,     0.85f,      70.53694f}) {
        ExpectSameAsGeneral(v);
    }
    // A fixed seed repeats the same values on every run, each a mantissa within ±10 times a power
    // of ten from 10^-6 to 10^7.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-6, 7);
    for (int i = 0; i < 2000000; ++i) {
        ExpectSameAsGeneral(mantissa(random) * std::pow(10.0f, float(exponent(random))));
    }
    // Every float between two neighbouring powers of ten near the rounding edges.
    for (float v = 9.99990f; v < 10.0001f; v = std::nextafter(v, 20.0f)) ExpectSameAsGeneral(v);
    for (float v = 0.000099999f; v < 0.000100001f; v = std::nextafter(v, 1.0f)) {
        ExpectSameAsGeneral(v);
    }
}

} // namespace
} // namespace arbolith
