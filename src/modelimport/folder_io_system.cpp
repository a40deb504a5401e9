#include "modelimport/folder_io_system.h"

#include "core/regular_file.h"

#include <cstring>

namespace arbolith::modelimport {

bool FolderIOSystem::Allowed(const char* file) const {
    if (file == nullptr) return false;
    if (folders_.Allows(file)) return true;
    if (refused_.empty()) refused_ = file;
    return false;
}

bool FolderIOSystem::Exists(const char* file) const {
    return Allowed(file) && DefaultIOSystem::Exists(file);
}

Assimp::IOStream* FolderIOSystem::Open(const char* file, const char* mode) {
    // Reading only; and never a device or pipe, which would not end or not open.
    if (mode == nullptr || std::strchr(mode, 'w') || std::strchr(mode, 'a') || !Allowed(file) ||
        CheckRegularFile(file)) {
        return nullptr;
    }
    return DefaultIOSystem::Open(file, mode);
}

} // namespace arbolith::modelimport
