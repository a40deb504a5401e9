#include "render/fast_number.h"

#include "core/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstring>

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
    const auto digits = static_cast<std::uint64_t>(std::nearbyint(magnitude * kPowers[decimals]));
    if (digits >= 10000000) return false;

    // The digits from the right, two at a time, padded so that the integer part has one digit.
    static constexpr char kPairs[] = "000102030405060708091011121314151617181920212223242526272829"
                                     "303132333435363738394041424344454647484950515253545556575859"
                                     "606162636465666768697071727374757677787980818283848586878889"
                                     "90919293949596979899";
    char text[24];
    char* const end = text + sizeof text;
    char* first = end;
    std::uint64_t rest = digits;
    while (rest >= 100) {
        first -= 2;
        std::memcpy(first, kPairs + (rest % 100) * 2, 2);
        rest /= 100;
    }
    if (rest >= 10) {
        first -= 2;
        std::memcpy(first, kPairs + rest * 2, 2);
    } else {
        *--first = static_cast<char>('0' + rest);
    }
    char* const point = end - decimals;
    while (first > point - 1) *--first = '0';

    char* fractionEnd = end; // trailing zeros of the fraction go
    while (fractionEnd > point && fractionEnd[-1] == '0') --fractionEnd;
    // No zero before the point in the S form (" .5"), but "0" alone stays.
    if (sForm && point - first == 1 && *first == '0' && fractionEnd > point) ++first;
    out.append(first, static_cast<std::size_t>(point - first));
    if (fractionEnd > point) {
        out.push_back('.');
        out.append(point, static_cast<std::size_t>(fractionEnd - point));
    }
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
