#pragma once
// "Import Components": one library component per declaration of an object include file.

#include "core/records.h"

#include <string>

namespace arbolith {

class Ui;

// What the library editor's component pane shows when the import is started.
struct ComponentImportChoice {
    std::string ObjectsFolder;
    std::string POVObjFile; // the object file list's text ("<Blank>" names no file)
    std::string POVMatName; // the material-name list's text
    std::string POVMatFile; // the material file list's text
};

// Asks the "Import Components" question, then appends to object one component per declared
// name of the chosen object file (named in lower case, pixel sizes 0 to 10000, the shown
// material). Returns the number of components added; 0 when the user said No. Errors show
// the description and "Number: "; components added before stay.
int ImportComponents(LibraryObject& object, const ComponentImportChoice& choice, Ui& ui);

} // namespace arbolith
