#pragma once
// Number texts used by every file the program writes and every box it reads.
//   S form: leading blank for zero/positive, no zero before the point (" .5", "-.25", " 3").
//   P form: no leading blank, zero before the point ("0.5", "-0.25", "3").
// Singles carry at most 7 significant digits, doubles 15; exponent form outside the fixed range.

#include <optional>
#include <string>
#include <string_view>

namespace arbolith {

std::string SForm(float value);
std::string SForm(double value);
std::string PForm(float value);
std::string PForm(double value);

// Appends the S or P form to out without a temporary string (hot loops of the writers).
void AppendSForm(std::string& out, float value);
void AppendSForm(std::string& out, double value);
void AppendPForm(std::string& out, float value);
void AppendPForm(std::string& out, double value);

// The leading number of a text box's text ("12.5abc" -> 12.5, "abc" -> 0, "1,5" -> 1).
float LeadingSingle(std::string_view text);
double LeadingDouble(std::string_view text);
// typeName "SINGLE" or "DOUBLE"; any other name gives no value.
std::optional<double> TextToNumber(std::string_view text, std::string_view typeName);

// The whole trimmed text as a number, "." as decimal separator whatever the locale; no value when
// the text is empty or holds anything but one number.
std::optional<double> ParseNumber(std::string_view text);

// Formats with a numeric pattern made of '0', '#' and one '.' ("0.00", "##0.0#", "0000").
// Rounds half away from zero on the value's 15-digit decimal form.
std::string FormatNumber(double value, std::string_view pattern);

// Formats with the pattern (when given), reads the text back as a single and returns its P form.
std::string NumberToText(double value, std::string_view format = {});

} // namespace arbolith
