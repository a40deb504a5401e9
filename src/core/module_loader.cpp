/*
 * Finds a plug-in module on disk and opens it. LoadModule resolves the running executable through
 * /proc/self/exe and asks ModuleFolders for the search order. It takes the first folder holding
 * the file as a regular file, opens it with dlopen and calls its entry function with the interface
 * version. Each stage that fails fills Problem with a sentence for the user and leaves Functions
 * null.
 */
#include "core/module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace arbolith {

namespace fs = std::filesystem;

std::vector<std::string> ModuleFolders(const std::string& executablePath) {
    std::vector<std::string> folders;
    if (!executablePath.empty()) {
        // lexically_normal folds any ".." in the joined path without touching the disk.
        folders.push_back((fs::path(executablePath).parent_path() / ARBOLITH_INSTALLED_MODULE_DIR)
                              .lexically_normal()
                              .string());
    }
    folders.push_back(ARBOLITH_BUILD_MODULE_DIR);
    return folders;
}

LoadedModule LoadModule(const std::string& fileName, int interfaceVersion) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the executable path is empty and only the build folder is
    // searched.
    const std::vector<std::string> folders = ModuleFolders(ec ? std::string() : self.string());
    std::string path;
    for (const std::string& folder : folders) {
        const fs::path candidate = fs::path(folder) / fileName;
        // The same error_code is reused here; a failed check just counts as the file being absent.
        if (fs::is_regular_file(candidate, ec)) {
            path = candidate.string();
            break;
        }
    }
    LoadedModule loaded;
    if (path.empty()) {
        loaded.Problem = "The program's module " + fileName + " was not found (looked in ";
        for (std::size_t i = 0; i < folders.size(); ++i) {
            // The folders are joined with " and ", e.g. "(looked in A and B)".
            loaded.Problem += (i == 0 ? "" : " and ") + folders[i];
        }
        loaded.Problem += "). Reinstall the program.";
        return loaded;
    }
    // Never closed: what the module's libraries set up stays valid until the program ends.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loaded.Problem = "The program's module " + path +
                         " could not be loaded: " + (why ? why : "unknown error") + ".";
        return loaded;
    }
    const auto entry = reinterpret_cast<ModuleEntryFunction>(dlsym(handle, kModuleEntry));
    // A missing entry symbol and an entry that rejects the version both leave Functions null and
    // get the same message.
    loaded.Functions = entry ? entry(interfaceVersion) : nullptr;
    if (!loaded.Functions) {
        loaded.Problem = "The program's module " + path +
                         " does not belong to this version of the program. Reinstall the program.";
    }
    return loaded;
}

} // namespace arbolith
