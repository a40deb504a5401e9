// A POV-Ray include file scanned for the names it declares.

#include "fuzz_targets.h"
#include "library/declared_items.h"
#include "scratch_files.h"
#include "scripted_ui.h"

namespace arbolith::fuzz {

int FuzzIncludeFile(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteScratchFile("objects.inc", data, size);
    std::vector<std::string> list1, list2, list3;
    testing::ScriptedUi ui;
    FillInDeclaredItems(list1, path, 2, &list2, &list3, ui);
    return 0;
}

} // namespace arbolith::fuzz
