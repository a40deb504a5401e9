#include "render/fast_number.h"

#include "core/number_text.h"

#include <cmath>
#include <cstdint>

namespace arbolith {

namespace {

constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

// Seven significant digits of a value in [1e-4, 1e6) in fixed notation, trailing zeros cut.
// A float times 10^k (k <= 10) is exact in a double (24 + 24 bits), so rounding it half to even
// gives the same digits as the exact decimal expansion. False when rounding carries into an
// eighth digit; the caller then takes the general path.
bool AppendFixed(std::string& out, double magnitude, bool sForm) {
    int exponent = 5;
    while (exponent >= 0 && magnitude < kPowers[exponent]) --exponent;
    if (exponent < 0) {
        // Below 1: the first significant digit is at 10^-1 .. 10^-4.
        exponent = -1;
        while (exponent > -4 && magnitude * kPowers[-exponent] < 1) --exponent;
    }
    const int decimals = 6 - exponent; // 1 .. 10
    const double scaled = magnitude * kPowers[decimals];
    const auto digits = static_cast<std::int64_t>(std::nearbyint(scaled));
    if (digits >= 10000000) return false;
    char text[24];
    int length = 0;
    std::int64_t rest = digits;
    // Digits from the right; the point goes after `decimals` of them.
    char reversed[24];
    int count = 0;
    while (rest > 0 || count <= decimals) {
        reversed[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    int firstFraction = 0; // drop trailing zeros of the fraction
    while (firstFraction < decimals && reversed[firstFraction] == '0') ++firstFraction;
    for (int i = count - 1; i >= decimals; --i) text[length++] = reversed[i];
    if (firstFraction < decimals) {
        text[length++] = '.';
        for (int i = decimals - 1; i >= firstFraction; --i) text[length++] = reversed[i];
    }
    const char* start = text;
    if (sForm && length > 1 && text[0] == '0' && text[1] == '.') {
        ++start;
        --length;
    }
    out.append(start, static_cast<std::size_t>(length));
    return true;
}

} // namespace

void AppendSingleForm(std::string& out, float value, bool sForm) {
    const double v = value;
    const double magnitude = std::fabs(v);
    if (magnitude >= 1e-4 && magnitude < 1e6) {
        const std::size_t mark = out.size();
        out.push_back(v < 0 ? '-' : ' ');
        if (!sForm && v >= 0) out.pop_back();
        if (AppendFixed(out, magnitude, sForm)) return;
        out.resize(mark);
    }
    if (sForm) {
        AppendSForm(out, value);
    } else {
        AppendPForm(out, value);
    }
}

} // namespace arbolith
