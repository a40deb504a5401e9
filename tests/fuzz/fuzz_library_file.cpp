// An object library file (.olf) as the library import reads it.

#include "fuzz_targets.h"
#include "library/library_file.h"
#include "scratch_files.h"
#include "scripted_ui.h"

namespace arbolith::fuzz {

int FuzzLibraryFile(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteScratchFile("library.olf", data, size);
    std::vector<LibraryObject> library(1);
    testing::ScriptedUi ui;
    ImportPOVLibrary(library, path, ui);
    return 0;
}

} // namespace arbolith::fuzz
