// The entry of the module arbolith_model_reader.so (see core/module_loader.h).

#include "modelimport/model_reader_module.h"
#include "modelimport/assimp_model_reader.h"

extern "C" __attribute__((visibility("default"))) const void*
arbolith_module_functions(int interfaceVersion) {
    using namespace arbolith::modelimport;
    static const ModelReaderFunctions functions{&AssimpReadModel, &AssimpReadModelFromMemory,
                                                &AssimpFilePatterns};
    return interfaceVersion == kModelReaderInterface ? &functions : nullptr;
}
