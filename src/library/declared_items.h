#pragma once
// Scanning POV-Ray include files for the names they "#declare".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arbolith {

class Ui;

// The name declared on one line: the text between the first "#declare " (lower case, one
// blank) and the next "=", trimmed. Nothing when the line holds no such declaration. The scan
// is textual: a declaration inside a comment counts.
std::optional<std::string> DeclaredName(std::string_view line);

// Every declared name of the file at path, in file order, through DeclaredName.
// Returns false with errnoValue set when the file exists but cannot be read; a missing file
// gives no names and no error.
// Every declared name of an include file's text, in order, appended to names.
void DeclaredNames(std::string_view text, std::vector<std::string>& names);

bool ReadDeclaredNames(const std::string& path, std::vector<std::string>& names, int& errnoValue);

// Adds every declared name of the file at path to list1, and also to list2 when mode > 0 and
// to list3 when mode > 1 (either may be null). Nothing is cleared. A missing file adds nothing;
// a read error is reported through ui ("Module: FillInDeclaredItems") and returns false.
bool FillInDeclaredItems(std::vector<std::string>& list1, const std::string& path, int mode,
                         std::vector<std::string>* list2, std::vector<std::string>* list3, Ui& ui);

} // namespace arbolith
