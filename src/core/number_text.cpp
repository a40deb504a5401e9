/*
 * Writes numbers in the program's S and P text forms and reads numbers back from text. Every
 * output form goes through AppendForm, which takes to_chars general output with 7 or 15
 * significant digits and, for the S form, adds the sign column and drops the zero before the
 * point. Reading splits into NumberPrefixLength, which measures the number at the start of a text,
 * and ConvertNumber, which parses it with from_chars so the locale never matters. FormatNumber
 * rounds by hand on a 15-digit decimal string, and NumberToText reads that result back through
 * ParseNumber.
 */
#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace arbolith {

namespace {

// Writes the %G text of value with the given significant digits into buf; returns its length.
std::size_t GeneralText(char* buf, std::size_t size, double value, int precision) {
    auto result = std::to_chars(buf, buf + size, value, std::chars_format::general, precision);
    auto length = static_cast<std::size_t>(result.ptr - buf);
    for (std::size_t i = 0; i < length; ++i) {
        // to_chars writes a lowercase exponent marker; upper case makes the text match %G, e.g.
        // 1E+20.
        if (buf[i] == 'e') buf[i] = 'E';
    }
    return length;
}

void AppendForm(std::string& out, double value, int precision, bool sForm) {
    if (value == 0.0) value = 0.0; // folds -0 into 0
    char buf[48];
    std::size_t length = GeneralText(buf, sizeof buf, value, precision);
    const char* text = buf;
    if (!sForm) {
        out.append(text, length);
        return;
    }
    // The sign takes the leading column: a negative keeps its '-', anything else gets a blank, so
    // " 3" and "-3" line up.
    if (*text == '-') {
        out.push_back('-');
        ++text;
        --length;
    } else {
        out.push_back(' ');
    }
    // No zero before the point: "0.5" becomes ".5" (but "0" stays "0").
    if (length > 1 && text[0] == '0' && text[1] == '.') {
        ++text;
        --length;
    }
    out.append(text, length);
}

} // namespace

// Floats are widened to double, so the 7-digit precision keeps the widening's extra digits out of
// the text: 0.1f prints as 0.1, not 0.100000001490116.
void AppendSForm(std::string& out, float value) { AppendForm(out, value, 7, true); }
void AppendSForm(std::string& out, double value) { AppendForm(out, value, 15, true); }
void AppendPForm(std::string& out, float value) { AppendForm(out, value, 7, false); }
void AppendPForm(std::string& out, double value) { AppendForm(out, value, 15, false); }

std::string SForm(float value) {
    std::string s;
    AppendSForm(s, value);
    return s;
}
std::string SForm(double value) {
    std::string s;
    AppendSForm(s, value);
    return s;
}
std::string PForm(float value) {
    std::string s;
    AppendPForm(s, value);
    return s;
}
std::string PForm(double value) {
    std::string s;
    AppendPForm(s, value);
    return s;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Length of the number at the start of text (sign, digits, point, exponent); 0 when none.
std::size_t NumberPrefixLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // A sign or point without a digit is no number: "-" and "." give length 0, while ".5" and "5."
    // count.
    if (digits == 0) return 0;
    // An exponent is taken only when a digit follows its optional sign; in "2e" or "2e+" the
    // number ends before the 'e'.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

std::optional<double> ConvertNumber(std::string_view number) {
    bool negative = false;
    // from_chars does not accept a leading '+', so either sign is stripped here and applied to the
    // result.
    if (!number.empty() && (number[0] == '+' || number[0] == '-')) {
        negative = number[0] == '-';
        number.remove_prefix(1);
    }
    double value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // A failed parse, a result outside double's range, or text left over all give no value.
    if (result.ec != std::errc() || result.ptr != number.data() + number.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

double LeadingValue(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    const std::size_t length = NumberPrefixLength(text);
    if (length == 0) return 0;
    auto value = ConvertNumber(text.substr(0, length));
    // A number that fails to convert or is not finite reads as 0.
    return value && std::isfinite(*value) ? *value : 0;
}

} // namespace

float LeadingSingle(std::string_view text) {
    const double value = LeadingValue(text);
    // Magnitudes above this limit read as 0 instead of being converted to float.
    if (std::fabs(value) > 3.4028234663852886e38) return 0;
    return static_cast<float>(value);
}

double LeadingDouble(std::string_view text) { return LeadingValue(text); }

std::optional<double> TextToNumber(std::string_view text, std::string_view typeName) {
    // Only these two exact upper-case names match; "Single" gives no value.
    if (typeName == "SINGLE") return LeadingSingle(text);
    if (typeName == "DOUBLE") return LeadingDouble(text);
    return std::nullopt;
}

std::optional<double> ParseNumber(std::string_view text) {
    text = TrimBlanks(text);
    // The number must cover the whole trimmed text: "1.5x" and "1 2" give no value.
    if (text.empty() || NumberPrefixLength(text) != text.size()) return std::nullopt;
    auto value = ConvertNumber(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::string FormatNumber(double value, std::string_view pattern) {
    const std::size_t point = pattern.find('.');
    const std::string_view intPattern = pattern.substr(0, point);
    const std::string_view fracPattern =
        point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);
    // For "##0.0#", minIntDigits is 1, requiredDecimals 1, optionalDecimals 1 and decimals 2; a
    // '#' in the integer part counts for nothing here.
    int minIntDigits = 0;
    for (char c : intPattern) minIntDigits += c == '0';
    int requiredDecimals = 0;
    int optionalDecimals = 0;
    for (char c : fracPattern) {
        requiredDecimals += c == '0';
        optionalDecimals += c == '#';
    }
    const int decimals = requiredDecimals + optionalDecimals;

    // Decimal digits of |value| to 15 significant places: value = 0.d1d2...d15 x 10^exponent.
    char buf[40];
    // %.14e gives one digit, the point and 14 more: 123.45 prints as 1.23450000000000e+02, so
    // digits holds 123450000000000 and exponent is 2 + 1 = 3.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    digits.push_back(buf[0]);
    digits.append(buf + 2, 14);
    int exponent = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    if (value == 0) exponent = 1;

    // Round half away from zero at the last kept decimal.
    const int keep = exponent + decimals;
    // keep is the number of leading digits that survive; below 0, even the first digit lies two or
    // more places past the last decimal, so the value rounds to 0.
    if (keep < 0) {
        digits.assign(1, '0');
        exponent = 1;
    } else if (keep < static_cast<int>(digits.size())) {
        // For 123.45 with 1 decimal, keep is 4 and digits[4] is '5', so 1234 rounds up to 1235 and
        // prints as 123.5.
        const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (roundUp) {
            int i = keep - 1;
            // A carry runs through nines: 9.96 with 1 decimal turns 99 into 00, then prepends 1
            // and raises exponent to 2, giving 10.0.
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    // Split into integer and fraction digits.
    std::string intDigits;
    std::string fracDigits;
    // Integer positions past the kept digits are zeros; when exponent is 0 or less, intDigits
    // stays empty.
    for (int position = 0; position < exponent; ++position) {
        intDigits.push_back(position < static_cast<int>(digits.size())
                                ? digits[static_cast<std::size_t>(position)]
                                : '0');
    }
    // Negative positions stand for the zeros right after the point, e.g. exponent -1 for 0.05
    // gives a first fraction digit of 0.
    for (int position = exponent; position < exponent + decimals; ++position) {
        fracDigits.push_back(position >= 0 && position < static_cast<int>(digits.size())
                                 ? digits[static_cast<std::size_t>(position)]
                                 : '0');
    }
    // Strip optional decimals that are zero, and leading integer zeros beyond the minimum.
    while (static_cast<int>(fracDigits.size()) > requiredDecimals && fracDigits.back() == '0') {
        fracDigits.pop_back();
    }
    // Integer zeros are stripped, then padded back to the number of '0' in the integer pattern:
    // 0.5 with "#.0" gives ".5", with "0.0" gives "0.5".
    std::size_t firstNonZero = intDigits.find_first_not_of('0');
    intDigits = firstNonZero == std::string::npos ? std::string{} : intDigits.substr(firstNonZero);
    while (static_cast<int>(intDigits.size()) < minIntDigits)
        intDigits.insert(intDigits.begin(), '0');

    // A value that rounds to all zeros loses its minus: -0.004 with "0.00" gives "0.00", not
    // "-0.00".
    const bool isZero = intDigits.find_first_not_of('0') == std::string::npos &&
                        fracDigits.find_first_not_of('0') == std::string::npos;
    std::string text;
    if (value < 0 && !isZero) text.push_back('-');
    text += intDigits;
    // A pattern without '.' never prints a fraction, and when only optional decimals are left the
    // point goes too: 2 with "0.##" gives "2".
    if (point != std::string_view::npos && !fracDigits.empty()) {
        text.push_back('.');
        text += fracDigits;
    }
    // With no required integer digit, zero would print as nothing, e.g. 0 with "#"; it prints as
    // "0".
    if (text.empty() || text == "-") text += "0";
    return text;
}

std::string NumberToText(double value, std::string_view format) {
    if (!format.empty()) {
        // The formatted text is read back, so the value carries the pattern's rounding; a text
        // that ParseNumber rejects becomes 0.
        value = ParseNumber(FormatNumber(value, format)).value_or(0);
    }
    // The value is narrowed to float, so at most 7 significant digits show whatever the pattern:
    // 123456789 prints as 1.234568E+08.
    return PForm(static_cast<float>(value));
}

} // namespace arbolith
