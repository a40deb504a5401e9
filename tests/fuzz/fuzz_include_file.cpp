// A POV-Ray include file scanned for the names it declares.

#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "library/declared_items.h"

namespace arbolith::fuzz {

int FuzzIncludeFile(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> names;
    DeclaredNames(AsText(data, size), names);
    return 0;
}

} // namespace arbolith::fuzz
