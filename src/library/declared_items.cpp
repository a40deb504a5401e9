/*
 * Finds the names declared with "#declare" in POV-Ray include text, line by line, and feeds them
 * to the library editor. ReadDeclaredNames loads a file and passes its text to DeclaredNames,
 * which applies DeclaredName to each line. FillInDeclaredItems copies the result into up to three
 * lists.
 */
#include "library/declared_items.h"

#include "core/error_report.h"
#include "core/text_file.h"

#include <filesystem>

namespace arbolith {

std::optional<std::string> DeclaredName(std::string_view line) {
    constexpr std::string_view kDeclare = "#declare ";
    const std::size_t at = line.find(kDeclare);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t start = at + kDeclare.size();
    // The '=' search starts after the keyword. For example, "  #declare  Oak = union {" yields
    // "Oak" once the spaces are trimmed.
    const std::size_t equals = line.find('=', start);
    if (equals == std::string_view::npos) return std::nullopt;
    std::string_view name = line.substr(start, equals - start);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    return std::string(name);
}

void DeclaredNames(std::string_view text, std::vector<std::string>& names) {
    for (const std::string& line : SplitLines(text)) {
        if (auto name = DeclaredName(line)) names.push_back(std::move(*name));
    }
}

bool ReadDeclaredNames(const std::string& path, std::vector<std::string>& names, int& errnoValue) {
    errnoValue = 0;
    std::error_code ec;
    // An error from the existence check also counts as a missing file: true with no names.
    if (!std::filesystem::exists(path, ec)) return true;
    std::string text;
    if (!ReadWholeFile(path, text, errnoValue)) return false;
    // Names are appended; entries already in names stay.
    DeclaredNames(text, names);
    return true;
}

bool FillInDeclaredItems(std::vector<std::string>& list1, const std::string& path, int mode,
                         std::vector<std::string>* list2, std::vector<std::string>* list3, Ui& ui) {
    std::vector<std::string> names;
    int error = 0;
    if (!ReadDeclaredNames(path, names, error)) {
        // The report carries the errno description.
        ShowErrorReport(ui, ErrnoReport(error, "FillInDeclaredItems"));
        return false;
    }
    for (const std::string& name : names) {
        list1.push_back(name);
        // mode chooses how many lists receive each name: 0 only list1, 1 also list2, 2 or more
        // also list3.
        if (mode > 0 && list2) list2->push_back(name);
        if (mode > 1 && list3) list3->push_back(name);
    }
    return true;
}

} // namespace arbolith
