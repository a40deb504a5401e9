#pragma once
// A small parser for "command POSITIONAL... --flag --option VALUE" command lines.

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace arbolith::cli {

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Arguments {
  public:
    // flags take no value; options take one (repeatable options keep every value).
    Arguments(const std::vector<std::string>& words, const std::set<std::string>& flags,
              const std::set<std::string>& options);

    const std::vector<std::string>& Positional() const { return positional_; }
    bool Has(const std::string& flag) const { return flags_.count(flag) > 0; }
    std::optional<std::string> Value(const std::string& option) const;
    std::vector<std::string> Values(const std::string& option) const;

    // Exactly count positional words, else a usage error naming what is missing.
    void ExpectPositional(std::size_t count, const std::string& what) const;
    // A whole number option within [low, high]; a usage error otherwise.
    std::optional<long> IntValue(const std::string& option, long low, long high) const;
    std::optional<double> NumberValue(const std::string& option) const;

  private:
    std::vector<std::string> positional_;
    std::set<std::string> flags_;
    std::multimap<std::string, std::string> options_;
};

// Splits "1.5,2,3" into numbers; a usage error when a part is not a number or the count differs.
std::vector<double> NumberList(const std::string& text, std::size_t count, const std::string& what);

} // namespace arbolith::cli
