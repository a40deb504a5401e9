#include "terrain/terrain_import.h"

#include "core/paths.h"
#include "core/ui.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace arbolith {

namespace {

constexpr int kAcceptedPoints = 257;
const char* const kSizeRefusal =
    "Sorry, Arbolith currently only works with terrain files of size 257x257";
const char* const kImportFailure = "Cannot Import Terragen Terrain";
const char* const kEndOfFile = "Input past end of file";

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A failure while reading: its description goes into the warning.
struct ReadError {
    std::string description;
};

class TerrainReader {
  public:
    explicit TerrainReader(std::FILE* file) : file_(file) {}

    void Bytes(void* out, std::size_t count) {
        if (std::fread(out, 1, count, file_) != count) {
            if (std::ferror(file_)) throw ReadError{std::strerror(errno)};
            throw ReadError{kEndOfFile};
        }
    }
    // False at a clean end of file before the first byte.
    bool Tag(char (&tag)[4]) {
        const std::size_t got = std::fread(tag, 1, 4, file_);
        if (got == 4) return true;
        if (std::ferror(file_)) throw ReadError{std::strerror(errno)};
        return false;
    }
    std::int16_t Int16() {
        unsigned char b[2];
        Bytes(b, 2);
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
    }
    float Float() {
        unsigned char b[4];
        Bytes(b, 4);
        const std::uint32_t bits = static_cast<std::uint32_t>(b[0]) | (b[1] << 8) |
                                   (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    void Skip(std::size_t count) {
        unsigned char b[4];
        Bytes(b, count);
    }

  private:
    std::FILE* file_;
};

bool TagIs(const char (&tag)[4], const char* name, bool ignoreCase) {
    for (int i = 0; i < 4; ++i) {
        char a = tag[i];
        char b = name[i];
        if (ignoreCase) {
            if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
        }
        if (a != b) return false;
    }
    return true;
}

struct TerrainHeader {
    int pointsX = -1; // -1: no XPTS chunk
    int pointsY = -1;
    int size = -1; // -1: no SIZE chunk
};

// Scans the chunks up to ALTW. False when the file ends first.
bool ScanHeader(TerrainReader& in, TerrainHeader& header) {
    char id[16];
    in.Bytes(id, sizeof id); // "TERRAGENTERRAIN " - not checked, as other writers vary
    char tag[4];
    while (in.Tag(tag)) {
        if (TagIs(tag, "ALTW", false)) return true;
        if (TagIs(tag, "SIZE", true)) {
            header.size = in.Int16();
            in.Skip(2);
        } else if (TagIs(tag, "XPTS", true)) {
            header.pointsX = in.Int16();
            in.Skip(2);
        } else if (TagIs(tag, "YPTS", true)) {
            header.pointsY = in.Int16();
            in.Skip(2);
        } else if (TagIs(tag, "SCAL", true)) {
            in.Float();
            in.Float();
            in.Float();
        } else if (TagIs(tag, "CRAD", true)) {
            in.Float();
        } else if (TagIs(tag, "CRVM", true)) {
            in.Int16();
            in.Skip(2);
        }
    }
    return false;
}

// The point counts a header describes. A square terrain may leave out XPTS and YPTS, and then
// SIZE holds the points per side less one.
void PointCounts(const TerrainHeader& header, int& pointsX, int& pointsY) {
    const int fromSize = header.size >= 0 ? header.size + 1 : kAcceptedPoints;
    pointsX = header.pointsX >= 0 ? header.pointsX : fromSize;
    pointsY = header.pointsY >= 0 ? header.pointsY : fromSize;
}

struct LoadedTerrain {
    TerrainGrid grid;
    RawHeightGrid raw;
    std::int16_t heightScale = 0;
    std::int16_t baseHeight = 0;
    float minAltitude = 0;
    float maxAltitude = 0;
};

float HeightOf(std::int16_t elevation, std::int16_t heightScale, std::int16_t baseHeight) {
    return static_cast<float>(baseHeight) +
           static_cast<float>(elevation) * static_cast<float>(heightScale) / 65536.0f;
}

void ReadElevations(TerrainReader& in, LoadedTerrain& t, Ui& ui) {
    t.minAltitude = HeightOf(32767, t.heightScale, t.baseHeight);
    t.maxAltitude = HeightOf(-32768, t.heightScale, t.baseHeight);
    t.raw.Width = kAcceptedPoints;
    t.raw.Height = kAcceptedPoints;
    t.raw.Values.resize(static_cast<std::size_t>(kAcceptedPoints) * kAcceptedPoints);
    ProgressThrottle throttle;
    unsigned char row[kAcceptedPoints * 2];
    for (int y = 0; y < kAcceptedPoints; ++y) {
        const int percent = y * 100 / kAcceptedPoints;
        if (throttle.ShouldUpdate(percent)) ui.ShowProgress(percent, "", false);
        in.Bytes(row, sizeof row);
        std::int16_t* raw = &t.raw.Values[static_cast<std::size_t>(y) * kAcceptedPoints];
        for (int x = 0; x < kAcceptedPoints; ++x) {
            const auto e = static_cast<std::int16_t>(
                static_cast<std::uint16_t>(row[2 * x] | (row[2 * x + 1] << 8)));
            raw[x] = e;
            const float h = HeightOf(e, t.heightScale, t.baseHeight);
            t.grid.at(x, y) = h;
            if (h > t.maxAltitude) t.maxAltitude = h;
            if (h < t.minAltitude) t.minAltitude = h;
        }
    }
    // The closing "EOF " tag is not needed: several writers leave it out.
}

void MakeFlat(SceneState& scene) {
    scene.TerrainPointsX = kAcceptedPoints;
    scene.TerrainPointsY = kAcceptedPoints;
    scene.Terrain.Clear();
    scene.RawHeights.Width = kAcceptedPoints;
    scene.RawHeights.Height = kAcceptedPoints;
    scene.RawHeights.Values.assign(static_cast<std::size_t>(kAcceptedPoints) * kAcceptedPoints, 0);
    // The heights actually present, so the map's colour scale stays sound.
    scene.MinAltitude = 0;
    scene.MaxAltitude = 0;
    // The heightfield image on disk no longer matches the grid.
    scene.HeightfieldExported = kFalse;
    scene.PlacementCurrent = false; // copies stood on the old ground
}

void Warn(Ui& ui, const std::string& text) { ui.Message(text, MessageIcon::Exclamation); }

} // namespace

TerrainImportResult ImportTerrain(SceneState& scene, Ui& ui) {
    const std::string path = ResolveInProgramFolder(scene.ProgramFolder, scene.TerrainFile);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        MakeFlat(scene);
        return TerrainImportResult::Flat;
    }
    const auto failure = [&](const std::string& description) {
        ui.HideProgress();
        Warn(ui, std::string(kImportFailure) + "\r(" + description + ")");
        return TerrainImportResult::Failed;
    };
    // A directory, device or pipe could never end a read loop sensibly.
    if (std::filesystem::is_directory(path, ec)) return failure(std::strerror(EISDIR));
    if (!std::filesystem::is_regular_file(path, ec)) return failure("Not a regular file");
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) return failure(std::strerror(errno));

    // Read into a new terrain and replace the scene's only once the whole file has been read.
    auto loaded = std::make_unique<LoadedTerrain>();
    try {
        TerrainReader in(file.get());
        TerrainHeader header;
        if (!ScanHeader(in, header)) return failure("No ALTW elevation data found");
        int pointsX = 0;
        int pointsY = 0;
        PointCounts(header, pointsX, pointsY);
        if (pointsX != kAcceptedPoints || pointsY != kAcceptedPoints) {
            file.reset();
            scene.TerrainPointsX = kAcceptedPoints;
            scene.TerrainPointsY = kAcceptedPoints;
            Warn(ui, kSizeRefusal);
            return TerrainImportResult::Refused;
        }
        loaded->heightScale = in.Int16();
        loaded->baseHeight = in.Int16();
        ui.ShowProgress(50, "Loading Terrain...", false);
        ReadElevations(in, *loaded, ui);
    } catch (const ReadError& e) {
        return failure(e.description);
    }
    file.reset();

    scene.TerrainPointsX = kAcceptedPoints;
    scene.TerrainPointsY = kAcceptedPoints;
    scene.Terrain = std::move(loaded->grid);
    scene.RawHeights = std::move(loaded->raw);
    scene.TerrainHeightScale = loaded->heightScale;
    scene.TerrainBaseHeight = loaded->baseHeight;
    scene.MinAltitude = loaded->minAltitude;
    scene.MaxAltitude = loaded->maxAltitude;
    scene.HeightfieldExported = kFalse;
    scene.PlacementCurrent = false; // copies stood on the old ground
    ui.HideProgress();
    return TerrainImportResult::Loaded;
}

} // namespace arbolith
