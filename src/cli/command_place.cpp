/*
 * Loads a scene, places library objects on it, and prints how many copies were placed and how many
 * failed. With --csv it then writes every placed instance to a CSV file. WritePlacementCsv writes
 * through TextFileWriter in AtomicReplace mode and treats a failure in either Open or Commit as a
 * failed write.
 */
#include "cli/commands.h"
#include "core/text_file.h"
#include "placement/place_objects.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace arbolith::cli {

namespace {

// Each component gets a leading comma, which fills the three header columns of one vector, such as
// PositionX, PositionY and PositionZ.
void AppendVector(std::string& row, const LockedVectorD& v) {
    row += "," + ResultNumber(v.X) + "," + ResultNumber(v.Y) + "," + ResultNumber(v.Z);
}

// One row per placed copy, with a header row.
bool WritePlacementCsv(const SceneState& scene, const std::string& path, std::ostream& err) {
    TextFileWriter writer;
    // Errors from Open and from Commit are both printed with strerror of writer.Error(), so the
    // writer reports an errno-style code.
    if (!writer.Open(path, TextFileWriter::Mode::AtomicReplace)) {
        err << "Cannot write " << path << ": " << std::strerror(writer.Error()) << "\n";
        return false;
    }
    writer.Line("ObjectIndex,LibraryIndex,FlightPathIndex,PositionX,PositionY,PositionZ,"
                "RotationX,RotationY,RotationZ,ScaleX,ScaleY,ScaleZ");
    std::string row;
    // Columns follow the header: the three indices, then position, rotation and scale, 12 values
    // in all.
    for (const PlacedInstance& instance : scene.PlacedInstances) {
        row = std::to_string(instance.ObjectIndex) + "," + std::to_string(instance.LibraryIndex) +
              "," + std::to_string(instance.FlightPathIndex);
        AppendVector(row, instance.Position);
        AppendVector(row, instance.Rotation);
        AppendVector(row, instance.Scale);
        writer.Line(row);
    }
    if (!writer.Commit()) {
        err << "Cannot write " << path << ": " << std::strerror(writer.Error()) << "\n";
        return false;
    }
    return true;
}

} // namespace

int RunPlace(CliSession& session) {
    if (!session.LoadScene(session.args.Positional()[0])) return kExitFailure;
    // Placement takes the session's image map and the MostPlacedCopies value read from the store.
    const PlacementResult result = PlaceObjects(session.scene, session.ui, session.ImageMap(),
                                                MostPlacedCopies(session.store));
    // An error report is shown whenever one exists, but only a Failed status ends the command. Any
    // other status still prints the counts.
    if (result.Error) ShowErrorReport(session.ui, *result.Error);
    if (result.Status == RunStatus::Failed) return kExitFailure;
    session.out << "placed " << result.Placed << "\n";
    session.out << "failed " << result.Failures << "\n";
    // The CSV is written only after placement did not fail, and its path is printed once the write
    // succeeds.
    if (auto csv = session.args.Value("--csv")) {
        if (!WritePlacementCsv(session.scene, *csv, session.err)) return kExitFailure;
        session.out << *csv << "\n";
    }
    return kExitSuccess;
}

} // namespace arbolith::cli
