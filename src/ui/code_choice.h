#pragma once
// Lists and option groups whose entries follow a record kind's enumerators in order: the one
// place where an entry's position and the kind's number meet.

#include "core/record_codes.h"

#include <QAbstractButton>

#include <cstddef>
#include <span>

namespace arbolith {

// The position of kind in a list that starts with first and ends with last; -1 (no entry)
// for a kind outside the list, such as an unknown number read from a file.
template <RecordCode Kind> int EntryOfKind(Kind kind, Kind first, Kind last) {
    return KindWithin(kind, first, last) ? CodeOf(kind) - CodeOf(first) : -1;
}

// The kind of the entry at position entry of a list that starts with first.
template <RecordCode Kind> Kind KindOfEntry(int entry, Kind first) {
    return KindOfCode<Kind>(static_cast<std::int16_t>(CodeOf(first) + entry));
}

// Checks the option of kind among options that follow the kinds from first on; an unknown kind
// changes nothing.
template <RecordCode Kind>
void CheckOptionOfKind(std::span<QAbstractButton* const> options, Kind kind, Kind first) {
    const Kind last = KindOfEntry(static_cast<int>(options.size()) - 1, first);
    const int entry = EntryOfKind(kind, first, last);
    if (entry >= 0) options[static_cast<std::size_t>(entry)]->setChecked(true);
}

// The kind of the checked option, or fallback when none is checked.
template <RecordCode Kind>
Kind KindOfCheckedOption(std::span<QAbstractButton* const> options, Kind first, Kind fallback) {
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i]->isChecked()) return KindOfEntry(static_cast<int>(i), first);
    }
    return fallback;
}

} // namespace arbolith
