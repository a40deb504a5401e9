// The entry of the module arbolith_picture_reader.so (see core/module_loader.h).

#include "platform/picture_reader_module.h"
#include "core/module_loader.h"
#include "platform/qt_picture_loader.h"

namespace {

// Runs the Qt loader inside the module and hands its result back over the table's plain signature;
// the picture is moved out before the outcome is turned into the bool and error text.
bool LoadWithQt(const std::string& path, arbolith::PictureRaster& picture, std::string& error) {
    arbolith::QtPictureLoader loader;
    arbolith::LoadedPicture loaded = loader.Load(path);
    picture = std::move(loaded.Picture);
    return arbolith::PassOutcome(loaded, error);
}

} // namespace

// C linkage and default visibility let the loader find this symbol by name; a caller asking for
// any other interface version gets null.
extern "C" __attribute__((visibility("default"))) const void*
arbolith_module_functions(int interfaceVersion) {
    static const arbolith::PictureReaderFunctions functions{&LoadWithQt};
    return interfaceVersion == arbolith::kPictureReaderInterface ? &functions : nullptr;
}
