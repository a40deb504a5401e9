/*
 * Tests number-to-text and text-to-number conversions. SForm and PForm write singles with seven
 * significant digits and doubles with fifteen, switching to exponent form for large or small
 * values. The parsers differ in how much of the text they accept, and FormatNumber and
 * NumberToText apply a digit pattern.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

// s is the expected SForm text and p the expected PForm text.
struct FormCase {
    double value;
    bool isDouble;
    const char* s;
    const char* p;
};

// SForm puts a space where a minus sign would go and drops the zero before the point; PForm keeps
// the zero and adds no space. 1234567 fits in seven digits and stays plain, while 12345678 rounds
// to 1.234568E+07. 0.0001 stays plain but 0.00001 becomes 1E-05, and -0 is written as 0.
TEST(NumberText, StrAndPlainForms) {
    const FormCase cases[] = {
        {0, false, " 0", "0"},
        {3, false, " 3", "3"},
        {-3, false, "-3", "-3"},
        {0.5, false, " .5", "0.5"},
        {-0.25, false, "-.25", "-0.25"},
        {128, false, " 128", "128"},
        {12.5, false, " 12.5", "12.5"},
        {0.1, false, " .1", "0.1"},                   // single rounding hides 0.100000001
        {1.0 / 3.0, false, " .3333333", "0.3333333"}, // 7 significant digits
        {1.0 / 3.0, true, " .333333333333333", "0.333333333333333"},
        {1234567.0, false, " 1234567", "1234567"},
        {12345678.0, false, " 1.234568E+07", "1.234568E+07"},
        {1e7, false, " 1E+07", "1E+07"},
        {0.0001, false, " .0001", "0.0001"},
        {0.00001, false, " 1E-05", "1E-05"},
        {-1.5e-7, false, "-1.5E-07", "-1.5E-07"},
        {123456789012345.0, true, " 123456789012345", "123456789012345"},
        {1e15, true, " 1E+15", "1E+15"},
        {-0.0, false, " 0", "0"},
        {16777215.0, false, " 1.677722E+07", "1.677722E+07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        if (c.isDouble) {
            EXPECT_EQ(SForm(c.value), c.s);
            EXPECT_EQ(PForm(c.value), c.p);
        } else {
            // The cast selects the single-precision overloads.
            EXPECT_EQ(SForm(static_cast<float>(c.value)), c.s);
            EXPECT_EQ(PForm(static_cast<float>(c.value)), c.p);
        }
    }
}

// Seven digits do not carry every single exactly, but a written text always reads back to a value
// that writes the same text again, and typed-in values come back exactly.
TEST(NumberText, SFormIsStableThroughARead) {
    // The list includes values near the largest and smallest normal singles, whose exponent form
    // must still parse back.
    const float values[] = {0.1f, 1.0f / 3.0f, 128.75f, -0.0001234f, 3.4e38f, 1.17549435e-38f};
    for (float v : values) {
        const auto back = ParseNumber(SForm(v));
        ASSERT_TRUE(back.has_value()) << SForm(v);
        EXPECT_EQ(SForm(static_cast<float>(*back)), SForm(v));
    }
    for (const char* typed : {"0.1", "12.5", "-3.75", "257", "0.001"}) {
        const float v = static_cast<float>(*ParseNumber(typed));
        EXPECT_EQ(static_cast<float>(*ParseNumber(SForm(v))), v) << typed;
    }
}

// LeadingDouble reads the longest number at the start and ignores the rest. A comma ends the
// number, an exponent with no digits is left off, and no number or an overflow such as 1e999 gives
// 0.
TEST(NumberText, LeadingNumberOfABoxText) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"12.5abc", 12.5}, {"abc", 0},    {"1,5", 1},        {"  -3.25", -3.25},
        {"", 0},           {"1e3", 1000}, {"1e", 1},         {".5", 0.5},
        {"-", 0},          {"+7x", 7},    {"2.5E-1m", 0.25}, {"1e999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingDouble(c.text), c.expected) << c.text;
    }
    EXPECT_FLOAT_EQ(static_cast<float>(*TextToNumber("12.5 metres", "SINGLE")), 12.5f);
    // SINGLE rounds through float, DOUBLE keeps the double, and INTEGER gives no value.
    EXPECT_EQ(*TextToNumber("0.1", "SINGLE"), static_cast<double>(0.1f));
    EXPECT_EQ(*TextToNumber("0.1", "DOUBLE"), 0.1);
    EXPECT_FALSE(TextToNumber("5", "INTEGER").has_value());
}

// Spaces around the number are allowed, but any other text, a comma, or nan makes the parse fail.
TEST(NumberText, StrictParseAcceptsOnlyOneNumber) {
    EXPECT_EQ(ParseNumber(" 42 "), 42.0);
    EXPECT_EQ(ParseNumber("-.25"), -0.25);
    EXPECT_EQ(ParseNumber("1E+07"), 1e7);
    EXPECT_FALSE(ParseNumber("").has_value());
    EXPECT_FALSE(ParseNumber("12abc").has_value());
    EXPECT_FALSE(ParseNumber("1,5").has_value());
    EXPECT_FALSE(ParseNumber("nan").has_value());
}

// Halves round away from zero, so 2.675 gives 2.68 and -2.5 gives -3, and a negative value that
// rounds to zero loses its sign. # marks an optional digit, a run of zeros pads the result to at
// least that many digits, and 99.996 carries to 100.00.
TEST(NumberText, NumericPatterns) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {3.14159, "0.00", "3.14"}, {2.675, "0.00", "2.68"},     {-2.5, "0", "-3"},
        {0.5, "0", "1"},           {1.0005, "0.000", "1.001"},  {0.1234567, "0.000000", "0.123457"},
        {3, "##0.0#", "3.0"},      {3.14159, "##0.0#", "3.14"}, {12.25, "##0.0", "12.3"},
        {7, "0000", "0007"},       {42, "00000", "00042"},      {123456, "0000", "123456"},
        {0.004, "0.00", "0.00"},   {-0.004, "0.00", "0.00"},    {99.996, "0.00", "100.00"},
        {0.75, "##0.0#", "0.75"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
    }
}

// With no pattern, the text has up to seven significant digits. Trailing zeros are trimmed after
// rounding, so 2.0 with "0.000" gives "2".
TEST(NumberText, NumberToTextRoundsThroughThePattern) {
    EXPECT_EQ(NumberToText(3.14159, "0.00"), "3.14");
    EXPECT_EQ(NumberToText(0.5), "0.5");
    EXPECT_EQ(NumberToText(2.0, "0.000"), "2");
    EXPECT_EQ(NumberToText(-1.23456789), "-1.234568");
}

} // namespace
} // namespace arbolith
