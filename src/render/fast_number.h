#pragma once
// The S and P forms of single-precision values without a general-purpose formatter for the
// common range: the scripts' vectors are almost all plain fixed-point numbers. Gives exactly the
// text of AppendSForm / AppendPForm.

#include <string>

namespace arbolith {

void AppendSingleForm(std::string& out, float value, bool sForm);

} // namespace arbolith
