#include "platform/module_picture_loader.h"

#include "core/module_loader.h"
#include "platform/picture_reader_module.h"

namespace arbolith {

bool ModulePictureLoader::Load(const std::string& path, PictureRaster& picture,
                               std::string& error) {
    static const LoadedModule module = LoadModule(kPictureReaderModule, kPictureReaderInterface);
    picture = PictureRaster{};
    if (!module.Functions) {
        error = module.Problem;
        return false;
    }
    return static_cast<const PictureReaderFunctions*>(module.Functions)->Load(path, picture, error);
}

} // namespace arbolith
