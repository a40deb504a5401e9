/*
 * Gives each process one scratch folder and writes whole files into it. ScratchFolder makes the
 * folder lazily through a function-local static, and the folder's destructor deletes it when
 * statics are destroyed at normal exit. WriteScratchFile always goes through ScratchFolder first,
 * so the folder exists before any path inside it is formed.
 */
#include "scratch_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace arbolith::fuzz {

namespace {

struct Folder {
    std::string path;
    Folder() {
        // Memory-backed when there is such a folder: the targets write files on every input.
        const char* tmp = std::getenv("TMPDIR");
        std::error_code ec;
        const std::string parent = tmp && *tmp                                     ? tmp
                                   : std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm"
                                                                                   : "/tmp";
        std::string pattern = parent + "/arbolith-fuzz-XXXXXX";
        // mkdtemp replaces the six X's in place, which is why pattern is a mutable string and path
        // is copied from it only afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

const std::string& ScratchFolder() {
    static const Folder folder;
    return folder.path;
}

std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = std::filesystem::path(ScratchFolder()) / name;
    std::filesystem::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    // For empty input fwrite is skipped, so a null data pointer with size zero just leaves an
    // empty file, because "wb" truncates it.
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        std::fclose(file);
        throw std::runtime_error("cannot write " + path.string());
    }
    std::fclose(file);
    return path.string();
}

} // namespace arbolith::fuzz
