/*
 * Writes a finished tinygltf model to disk as binary .glb or as text .gltf with a .bin beside it,
 * chosen by the file extension. An empty first buffer is dropped before writing, and no empty .bin
 * is written. Both forms are written under hidden temporary names in the target's folder, checked,
 * and renamed into place. Any failure removes the temporary files and becomes an ErrorReport whose
 * description starts with "Cannot write".
 */
#include "gltfexport/gltf_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace arbolith::gltf {

namespace {

namespace fs = std::filesystem;

constexpr const char* kModule = "glTF Export";

ErrorReport WriteFailure(int error, const std::string& path) {
    // An errno of 0 becomes EIO, so a failure always has a cause to show.
    ErrorReport report = ErrnoReport(error != 0 ? error : EIO, kModule, path);
    report.description = "Cannot write " + path + ": " + report.description;
    return report;
}

std::string TempName(const fs::path& target) {
    // The temporary file sits in the target's own folder, so renaming it never crosses file
    // systems. The process id keeps two writers apart. For example, /out/park.glb becomes
    // /out/.park.glb.tmp-4242.
    return (target.parent_path() /
            ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid())))
        .string();
}

std::optional<ErrorReport> WriteBinary(const tinygltf::Model& model, const std::string& path) {
    const std::string temp = TempName(fs::path(path));
    {
        // errno is cleared so that a stale value from earlier is not reported as the cause.
        errno = 0;
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return WriteFailure(errno, path);
        tinygltf::TinyGLTF writer;
        // The tinygltf flags are prettyPrint false and writeBinary true.
        const bool written = writer.WriteGltfSceneToStream(&model, out, false, true);
        out.close();
        // The check after close catches a failed final flush, not only a failed write.
        if (!written || out.fail()) {
            const int error = errno;
            std::error_code ignored;
            fs::remove(temp, ignored);
            return WriteFailure(error, path);
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::error_code ignored;
        fs::remove(temp, ignored);
        return WriteFailure(error, path);
    }
    return std::nullopt;
}

// The text form: tinygltf writes both files into a private folder beside the target; they are
// checked (the library does not report short writes) and renamed into place, the .bin first so
// that a .gltf never names a missing buffer.
std::optional<ErrorReport> WriteText(tinygltf::Model& model, const std::string& path) {
    const fs::path target(path);
    const std::string binName = target.stem().string() + ".bin";
    const fs::path folder = TempName(target);
    std::error_code error;
    fs::create_directory(folder, error);
    if (error) return WriteFailure(error.value(), path);
    const auto cleanUp = [&] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    };
    const bool withBin = !model.buffers.empty();
    // The buffer is given the .bin name only for this write, so tinygltf writes it as a separate
    // file named after the target's stem. The uri is cleared again just after.
    if (withBin) model.buffers[0].uri = binName;
    const fs::path tempGltf = folder / target.filename();
    const fs::path tempBin = folder / binName;
    tinygltf::TinyGLTF writer;
    errno = 0;
    const bool written =
        writer.WriteGltfSceneToFile(&model, tempGltf.string(), false, false, true, false);
    const int writeError = errno;
    bool complete = written;
    if (withBin) {
        model.buffers[0].uri.clear();
        // tinygltf does not report short writes, so the .bin must have exactly the buffer's size.
        complete = complete && fs::exists(tempBin, error) &&
                   fs::file_size(tempBin, error) == model.buffers[0].data.size();
    }
    if (complete) {
        std::ifstream check(tempGltf, std::ios::binary | std::ios::ate);
        const auto size = static_cast<long long>(check.tellg());
        char tail[2] = {0, 0};
        if (size >= 2) {
            check.seekg(size - 2);
            check.read(tail, 2);
        }
        // The .gltf counts as complete only if it ends in a closing brace and a newline. A file
        // shorter than 2 bytes keeps the zero tail and fails.
        complete = check && tail[0] == '}' && tail[1] == '\n';
    }
    if (!complete) {
        cleanUp();
        return WriteFailure(writeError, path);
    }
    const fs::path finalBin = target.parent_path() / binName;
    // The .bin is renamed first. The || short-circuit means the .gltf is not moved into place when
    // the .bin rename fails.
    if ((withBin && std::rename(tempBin.c_str(), finalBin.c_str()) != 0) ||
        std::rename(tempGltf.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        cleanUp();
        return WriteFailure(renameError, path);
    }
    // Removes the temporary folder, which is empty by now.
    cleanUp();
    return std::nullopt;
}

} // namespace

bool IsTextGltfPath(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    // The comparison ignores case, so "Park.GLTF" also selects the text form.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".gltf";
}

std::optional<ErrorReport> WriteGltfFile(tinygltf::Model& model, const std::string& path) {
    if (!model.buffers.empty() && model.buffers[0].data.empty()) model.buffers.clear();
    return IsTextGltfPath(path) ? WriteText(model, path) : WriteBinary(model, path);
}

} // namespace arbolith::gltf
