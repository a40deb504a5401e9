/*
 * Loads the scene's Terragen file into its height grid, raw elevation words and altitude range.
 * ImportTerrain resolves the file name, falls back to a flat terrain when there is no file, checks
 * and opens the file and scans the header; a terrain that is not 257 x 257 is either refused or,
 * with the user's consent, converted by ImportConvertedTerrain, which points the scene at the new
 * file and calls ImportTerrain on it. Heights are read into a separate LoadedTerrain and moved
 * into the scene only after the whole read succeeds, so a failed import keeps the previous
 * terrain. Each failure hides the progress display, warns through ui and returns its report.
 */
#include "terrain/terrain_import.h"

#include "core/paths.h"
#include "core/regular_file.h"
#include "core/ui.h"
#include "terrain/terragen_format.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace arbolith {

namespace {

constexpr const char* kModule = "ImportTerrain";
constexpr int kAcceptedPoints = 257;
const char* const kSizeRefusal =
    "Sorry, Arbolith currently only works with terrain files of size 257x257";
const char* const kImportFailure = "Cannot Import Terragen Terrain";

// Closes the file on every return, including one made from the catch of a read error.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A staging copy of everything the import replaces in the scene.
struct LoadedTerrain {
    TerrainGrid grid;
    RawHeightGrid raw;
    std::int16_t heightScale = 0;
    std::int16_t baseHeight = 0;
    float minAltitude = 0;
    float maxAltitude = 0;
};

void ReadElevations(TerragenReader& in, LoadedTerrain& t, Ui& ui) {
    // For a positive heightScale these are the highest and lowest heights a word can give, so the
    // first sample replaces both.
    t.minAltitude = TerragenHeight(32767, t.heightScale, t.baseHeight);
    t.maxAltitude = TerragenHeight(-32768, t.heightScale, t.baseHeight);
    t.raw.Width = kAcceptedPoints;
    t.raw.Height = kAcceptedPoints;
    t.raw.Values.resize(static_cast<std::size_t>(kAcceptedPoints) * kAcceptedPoints);
    ProgressThrottle throttle;
    // One row of 257 two-byte words, 514 bytes, is read at a time; a short read throws
    // TerragenReadError, which ImportTerrain reports.
    unsigned char row[kAcceptedPoints * 2];
    for (int y = 0; y < kAcceptedPoints; ++y) {
        // Runs from 0 to 99 over the rows.
        const int percent = y * 100 / kAcceptedPoints;
        if (throttle.ShouldUpdate(percent)) ui.ShowProgress(percent, "", false);
        in.Bytes(row, sizeof row);
        std::int16_t* raw = &t.raw.Values[static_cast<std::size_t>(y) * kAcceptedPoints];
        for (int x = 0; x < kAcceptedPoints; ++x) {
            // Little-endian bytes through uint16 to int16: FE FF becomes 0xFFFE, that is -2.
            const auto e = static_cast<std::int16_t>(
                static_cast<std::uint16_t>(row[2 * x] | (row[2 * x + 1] << 8)));
            raw[x] = e;
            const float h = TerragenHeight(e, t.heightScale, t.baseHeight);
            t.grid.at(x, y) = h;
            if (h > t.maxAltitude) t.maxAltitude = h;
            if (h < t.minAltitude) t.minAltitude = h;
        }
    }
    // The closing "EOF " tag is not needed: several writers leave it out.
}

// A flat terrain of height 0 everywhere at the accepted size, with a matching zero range for the
// altitude colouring.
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

// Asks whether a terrain of another size should be resampled; sizes no file can hold are not
// offered. No, the safe answer, is the default.
bool OfferResampling(int pointsX, int pointsY, Ui& ui) {
    // Fewer than two points on a side cannot be converted, so the question is not asked.
    if (pointsX < 2 || pointsY < 2) return false;
    const std::string question = "This terrain has " + std::to_string(pointsX) + " x " +
                                 std::to_string(pointsY) + " points. Resample it to 257 x 257?";
    return ui.Ask(question, Buttons::YesNo, MessageIcon::Question, "Arbolith", Answer::No) ==
           Answer::Yes;
}

} // namespace

std::string MissingTerrainMessage(const SceneState& scene) {
    return "The terrain file was not found: " +
           ResolveInProgramFolder(scene.ProgramFolder, scene.TerrainFile) +
           "\rThe scene has a flat terrain until the file is there again.";
}

TerrainImportResult ImportTerrain(SceneState& scene, Ui& ui) {
    const std::string path = ResolveInProgramFolder(scene.ProgramFolder, scene.TerrainFile);
    std::error_code ec;
    // An empty name, a missing file or a failed existence check all give a flat terrain and a Done
    // result; Missing is set only when a name was given.
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        MakeFlat(scene);
        TerrainImportResult flat;
        flat.Flat = true;
        flat.Missing = !scene.TerrainFile.empty();
        return flat;
    }
    // Shared failure path: hides progress, shows the reason under the import heading and returns a
    // report naming this module and the file.
    const auto failure = [&](const std::string& description, int number) {
        ui.HideProgress();
        Warn(ui, std::string(kImportFailure) + "\r(" + description + ")");
        return RunOutcome::Failure<TerrainImportResult>(
            ErrorReport{description, number, kModule, path});
    };
    if (const FileProblem problem = CheckRegularFile(path))
        return failure(problem.description, problem.number);
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        // errno is saved at once, before later calls can change it.
        const int e = errno;
        return failure(std::strerror(e), e);
    }

    // Read into a new terrain and replace the scene's only once the whole file has been read.
    std::unique_ptr<LoadedTerrain> loaded;
    try {
        TerragenReader in(file.get());
        TerragenHeader header;
        if (!ScanTerragenHeader(in, header))
            return failure("No ALTW elevation data found", kErrorBadFormat);
        int pointsX = 0;
        int pointsY = 0;
        TerragenPointCounts(header, pointsX, pointsY);
        // At this point the reader stands just after the ALTW tag, which is where the scaling
        // words begin.
        if (pointsX != kAcceptedPoints || pointsY != kAcceptedPoints) {
            // The file is closed before the conversion path, which opens the source again by its
            // path.
            file.reset();
            scene.TerrainPointsX = kAcceptedPoints;
            scene.TerrainPointsY = kAcceptedPoints;
            if (OfferResampling(pointsX, pointsY, ui)) {
                TerragenElevationReader reader;
                // The converted file has 257 x 257 points, so the ImportTerrain call made at the
                // end of the conversion loads it without asking again.
                return ImportConvertedTerrain(scene, ui, path, {}, reader, kImportFailure);
            }
            Warn(ui, kSizeRefusal);
            // A refusal still sets the point counts to 257 but leaves the grid untouched, and
            // Refused tells it apart from other failures.
            auto refused = RunOutcome::Failure<TerrainImportResult>(
                ErrorReport{kSizeRefusal, kErrorBadValue, kModule, path});
            refused.Refused = true;
            return refused;
        }
        loaded = std::make_unique<LoadedTerrain>(); // only for a file that holds a terrain
        // HeightScale comes before BaseHeight, the order the writer puts them after the ALTW tag.
        loaded->heightScale = in.Int16();
        loaded->baseHeight = in.Int16();
        ui.ShowProgress(50, "Loading Terrain...", false);
        ReadElevations(in, *loaded, ui);
    } catch (const TerragenReadError& e) {
        return failure(e.description, e.number);
    }
    file.reset();

    // From here on nothing can fail, so the scene is replaced field by field.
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
    // A default result is Done with Flat false, which Loaded() reports as a loaded terrain.
    return {};
}

TerrainImportResult ImportConvertedTerrain(SceneState& scene, Ui& ui, const std::string& source,
                                           const TerrainConversion& options,
                                           ElevationReader& reader, const std::string& failureText,
                                           ConvertedTerrain* converted) {
    ui.ShowProgress(50, "Converting Terrain...", false);
    ConvertedTerrain result = ConvertTerrainFile(source, options, reader, scene.ProgramFolder);
    if (!result.Done()) {
        ui.HideProgress();
        // The reason is empty when the failure carries no report.
        Warn(ui, failureText + "\r(" + (result.Error ? result.Error->description : "") + ")");
        TerrainImportResult failed;
        static_cast<RunOutcome&>(failed) = result;
        return failed;
    }
    if (converted) *converted = result;
    // The scene name is relative to the program folder, which ImportTerrain resolves again when it
    // loads the new file.
    scene.TerrainFile = result.SceneName;
    return ImportTerrain(scene, ui);
}

} // namespace arbolith
