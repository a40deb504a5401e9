#include "terrain/heightfield_export.h"

#include "core/error_report.h"
#include "core/paths.h"
#include "core/ui.h"
#include "image/targa_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace arbolith {

namespace {

std::int16_t RawAt(const RawHeightGrid& raw, int x, int y) {
    // A grid that was never loaded holds nothing: it stands for elevation 0.
    if (x >= raw.Width || y >= raw.Height) return 0;
    return raw.at(x, y);
}

// Writes beside the target and renames over it, so that a render starting meanwhile never reads
// half an image. No fsync: the image is remade from the terrain whenever it is missing.
int WriteReplacing(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".tmp";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return errno;
    int error = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) error = errno;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) std::remove(temp.c_str());
    return error;
}

} // namespace

std::string HeightfieldImage(const SceneState& scene) {
    const int width = std::clamp<int>(scene.TerrainPointsX, 0, TerrainGrid::kSize - 1);
    const int height = std::clamp<int>(scene.TerrainPointsY, 0, TerrainGrid::kSize - 1);
    std::string image(kTargaHeaderSize + static_cast<std::size_t>(width) * height * 3, '\0');
    const auto header = TargaHeaderBytes(width, height, 0);
    std::copy(header.begin(), header.end(), image.begin());
    char* out = image.data() + kTargaHeaderSize;
    for (int y = 0; y < height; ++y) {
        for (int c = 0; c < width; ++c) {
            const auto v =
                static_cast<std::uint16_t>(RawAt(scene.RawHeights, width - 1 - c, y) + 32768);
            *out++ = 0;
            *out++ = static_cast<char>(v & 0xFF);
            *out++ = static_cast<char>(v >> 8);
        }
    }
    return image;
}

bool ExportTarga(SceneState& scene, Ui& ui) {
    scene.TargaFile = JoinPath(JoinPath(scene.ProgramFolder, "Terrains"), "Heightfield.tga");
    // The image is small (under 200 KB): it is built whole and written in one go.
    ui.ShowProgress(0, "Exporting Targa File...", false);
    const std::string image = HeightfieldImage(scene);
    const int error = WriteReplacing(scene.TargaFile, image);
    ui.HideProgress();
    if (error != 0) {
        ShowErrorReport(ui, ErrnoReport(error, "ExportTarga", scene.TargaFile));
        scene.HeightfieldExported = kFalse;
        return false;
    }
    scene.HeightfieldExported = kTrue;
    return true;
}

} // namespace arbolith
