/*
 * Implements the Import Components command. After the user confirms, it reads the "#declare" names
 * of the chosen object include file through ReadDeclaredNames and appends one LibraryComponent per
 * name to the object, filled from the pane's current material choice. Each error shows a message
 * with its description and number; the function then returns the number added so far.
 */
#include "library/component_import.h"

#include "core/error_report.h"
#include "core/paths.h"
#include "core/ui.h"
#include "library/declared_items.h"
#include "library/library_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace arbolith {
namespace {

void ShowImportError(Ui& ui, const std::string& description, int number) {
    // The description and the number are joined by "\r" in a single message box.
    ui.Message(description + "\rNumber: " + std::to_string(number), MessageIcon::None, "Arbolith");
}

// Only ASCII A to Z are changed; for example, "Oak_Leaf" becomes "oak_leaf", and other bytes stay
// as they are.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

} // namespace

int ImportComponents(LibraryObject& object, const ComponentImportChoice& choice, Ui& ui) {
    const Answer answer = ui.Ask(
        "Arbolith will examine the selected Object .INC file and pick out all POV-Ray #declare "
        "statements.\rAn individual Component will then be created for each of these, using the "
        "current material settings.\rYou may then have to post-edit the components to "
        "fine-tune them.\rDo you want to continue?",
        Buttons::YesNo, MessageIcon::Question, "Import Components", Answer::Yes);
    // Any answer other than Yes adds nothing and shows nothing.
    if (answer != Answer::Yes) return 0;

    const std::string path = JoinPath(choice.ObjectsFolder, choice.POVObjFile);
    std::error_code ec;
    // "<Blank>" names no file; a missing file is an error here, unlike the name lists.
    if (choice.POVObjFile.empty() || choice.POVObjFile == "<Blank>" ||
        !std::filesystem::exists(path, ec)) {
        // ENOENT is reported whatever the exists call put in ec.
        ShowImportError(ui, std::strerror(ENOENT), ENOENT);
        return 0;
    }
    std::vector<std::string> names;
    int error = 0;
    // ReadDeclaredNames treats a missing file as success, so the check above is what makes a
    // missing file an error here.
    if (!ReadDeclaredNames(path, names, error)) {
        ShowImportError(ui, std::strerror(error), error);
        return 0;
    }
    int added = 0;
    for (const std::string& name : names) {
        // The library file reader refuses more components than this, so never make more.
        if (object.ComponentCount() >= kMaxComponentCount) {
            ShowImportError(
                ui, "Too many components (at most " + std::to_string(kMaxComponentCount) + ")",
                kErrorBadValue);
            break;
        }
        LibraryComponent component;
        // The component key is lower case, while POVName keeps the declared spelling.
        component.Component = Lower(name);
        component.POVName = name;
        component.POVObjFile = choice.POVObjFile;
        component.POVMatName = choice.POVMatName;
        component.POVMatFile = choice.POVMatFile;
        component.POVMinPixelSize = 0;
        component.POVMaxPixelSize = 10000;
        component.UseOwnMaterials = kFalse;
        object.Components.push_back(std::move(component));
        ++added;
    }
    return added;
}

} // namespace arbolith
