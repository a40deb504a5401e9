#include "cli/commands.h"
#include "terrain/elevation.h"
#include "terrain/terrain_import.h"

#include <cstdio>
#include <ostream>

namespace arbolith::cli {

std::string ResultNumber(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

int RunTerrain(CliSession& session) {
    std::vector<std::vector<double>> points;
    for (const auto& at : session.args.Values("--at")) points.push_back(NumberList(at, 2, "--at"));

    SceneState& scene = session.scene;
    scene.TerrainFile = session.args.Positional()[0];
    const TerrainImportResult result = ImportTerrain(scene, session.ui);
    if (result != TerrainImportResult::Loaded) {
        if (result == TerrainImportResult::Flat) {
            session.err << "No terrain file at " << scene.TerrainFile << "\n";
        }
        return kExitFailure;
    }
    session.out << "points " << scene.TerrainPointsX << " " << scene.TerrainPointsY << "\n";
    session.out << "altitude " << ResultNumber(scene.MinAltitude) << " "
                << ResultNumber(scene.MaxAltitude) << "\n";
    for (const auto& p : points) {
        const auto x = static_cast<float>(p[0]);
        const auto y = static_cast<float>(p[1]);
        session.out << "at " << ResultNumber(x) << " " << ResultNumber(y) << " elevation "
                    << ResultNumber(CalcElevation(scene, x, y, true)) << " slope "
                    << ResultNumber(CalcSlope(scene, x, y, true)) << "\n";
    }
    return kExitSuccess;
}

} // namespace arbolith::cli
