/*
 * Splits a command's words into positional words, flags and option values in one pass in the
 * constructor, and the accessors then read those three stores. Option values sit in a multimap, so
 * a repeated option keeps every value in the order given: Value returns the last one and Values
 * returns all of them. IntValue, NumberValue and NumberList parse text with ParseNumber and turn
 * any bad text into a UsageError.
 */
#include "cli/arguments.h"

#include "core/number_text.h"

#include <cmath>

namespace arbolith::cli {

Arguments::Arguments(const std::vector<std::string>& words, const std::set<std::string>& flags,
                     const std::set<std::string>& options) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A word counts as an option only when it starts with "--" and has something after it, so
        // a bare "--" or "-x" is positional.
        if (word.size() > 2 && word.rfind("--", 0) == 0) {
            std::string name = word;
            std::optional<std::string> inlineValue;
            // The split is at the first '=': "--size=1,2,3" gives the name "--size" and the value
            // "1,2,3", and any later '=' stays in the value.
            if (const auto equals = word.find('='); equals != std::string::npos) {
                name = word.substr(0, equals);
                inlineValue = word.substr(equals + 1);
            }
            // A flag written with "=value" is not taken as a flag; it falls through and is
            // reported as unknown unless it is also an option.
            if (flags.count(name) && !inlineValue) {
                flags_.insert(name);
            } else if (options.count(name)) {
                if (inlineValue) {
                    options_.emplace(name, *inlineValue);
                } else if (i + 1 < words.size()) {
                    // The pre-increment takes the next word as the value even when it starts with
                    // "--", and the loop then skips that word.
                    options_.emplace(name, words[++i]);
                } else {
                    throw UsageError(name + " needs a value");
                }
            } else {
                throw UsageError("unknown option " + name);
            }
        } else {
            positional_.push_back(word);
        }
    }
}

std::optional<std::string> Arguments::Value(const std::string& option) const {
    auto range = options_.equal_range(option);
    if (range.first == range.second) return std::nullopt;
    // A multimap keeps equal keys in insertion order, so the element before the range's end is the
    // last one given: "--fps 24 --fps 30" gives "30".
    return std::prev(range.second)->second;
}

std::vector<std::string> Arguments::Values(const std::string& option) const {
    std::vector<std::string> values;
    auto range = options_.equal_range(option);
    for (auto it = range.first; it != range.second; ++it) values.push_back(it->second);
    return values;
}

void Arguments::ExpectPositional(std::size_t count, const std::string& what) const {
    if (positional_.size() < count) throw UsageError("missing " + what);
    // positional_[count] is the first extra word, and it is in range because size is greater than
    // count here.
    if (positional_.size() > count) throw UsageError("unexpected argument " + positional_[count]);
}

std::optional<long> Arguments::IntValue(const std::string& option, long low, long high) const {
    auto text = Value(option);
    if (!text) return std::nullopt;
    auto number = ParseNumber(*text);
    // The floor test rejects fractions: "2.5" fails, while "3.0" passes as 3. Both bounds are
    // inclusive.
    if (!number || *number != std::floor(*number) || *number < low || *number > high) {
        throw UsageError(option + " takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high));
    }
    return static_cast<long>(*number);
}

std::optional<double> Arguments::NumberValue(const std::string& option) const {
    auto text = Value(option);
    if (!text) return std::nullopt;
    auto number = ParseNumber(*text);
    if (!number) throw UsageError(option + " takes a number");
    return number;
}

std::vector<double> NumberList(const std::string& text, std::size_t count,
                               const std::string& what) {
    std::vector<double> numbers;
    std::size_t start = 0;
    // Using <= makes the part after the last comma count even when it is empty, so "1,2," has
    // three parts and the last one is empty.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        auto number = ParseNumber(text.substr(start, end - start));
        if (!number)
            throw UsageError(what + " takes " + std::to_string(count) +
                             " numbers separated by commas");
        numbers.push_back(*number);
        // After the last part, end equals size, so start becomes size + 1 and the loop stops.
        start = end + 1;
    }
    // The count is checked only after every part has parsed, so "1,2" with a count of 3 fails
    // here.
    if (numbers.size() != count) {
        throw UsageError(what + " takes " + std::to_string(count) + " numbers separated by commas");
    }
    return numbers;
}

} // namespace arbolith::cli
