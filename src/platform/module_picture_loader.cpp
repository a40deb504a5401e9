#include "platform/module_picture_loader.h"

#include "core/module_loader.h"
#include "platform/picture_reader_module.h"

namespace arbolith {

LoadedPicture ModulePictureLoader::Load(const std::string& path) {
    static const LoadedModule module = LoadModule(kPictureReaderModule, kPictureReaderInterface);
    LoadedPicture loaded;
    std::string error = module.Problem;
    // The table keeps plain signatures across the shared-object boundary: the report is made here.
    if (module.Functions && static_cast<const PictureReaderFunctions*>(module.Functions)
                                ->Load(path, loaded.Picture, error))
        return loaded;
    return RunOutcome::Failure<LoadedPicture>(
        ErrorReport{std::move(error), kErrorBadFormat, kLoadPictureModule, path});
}

} // namespace arbolith
