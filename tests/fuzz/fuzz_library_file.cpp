// An object library file (.olf) as the library import reads it.

#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "library/library_file.h"
#include "scripted_ui.h"

namespace arbolith::fuzz {

int FuzzLibraryFile(const std::uint8_t* data, std::size_t size) {
    std::vector<LibraryObject> library(1);
    testing::ScriptedUi ui;
    ImportPOVLibraryText(library, AsText(data, size), "library.olf", ui);
    return 0;
}

} // namespace arbolith::fuzz
