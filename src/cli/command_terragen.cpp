/*
 * Exports a loaded scene to a Terragen script file, or imports a Terragen script into a scene and
 * lists the trajectories the import added. With --save, the imported scene is saved back to the
 * file it was loaded from.
 */
#include "animation/terragen_script.h"
#include "cli/commands.h"
#include "scenefile/scene_file.h"

#include <ostream>

namespace arbolith::cli {

int RunExportTgs(CliSession& session) {
    const auto& words = session.args.Positional();
    if (!session.LoadScene(words[0])) return kExitFailure;
    if (!ExportTerragenScript(session.scene, words[1], session.ui)) return kExitFailure;
    session.out << words[1] << "\n";
    return kExitSuccess;
}

int RunImportTgs(CliSession& session) {
    const auto& words = session.args.Positional();
    if (!session.LoadScene(words[0])) return kExitFailure;
    // The only question of an import is whether to keep the sun's directions.
    if (session.args.Has("--sun")) session.ui.SetAnswerYes(true);
    // Trajectories are counted before the import so that only the appended ones are printed: 3
    // before and 5 after prints the trajectories at indices 3 and 4.
    const auto before = session.scene.Trajectories.size();
    if (!ImportScript(session.scene, words[1], session.ui)) return kExitFailure;
    for (auto i = before; i < session.scene.Trajectories.size(); ++i) {
        const Trajectory& trajectory = session.scene.Trajectories[i];
        session.out << "trajectory " << trajectory.Name << " points " << trajectory.PointCount()
                    << "\n";
    }
    // --save writes over the scene file given as the first word.
    if (session.args.Has("--save")) {
        if (!SaveSceneFile(session.scene, words[0], session.ui, session.store)) {
            return kExitFailure;
        }
        session.out << words[0] << "\n";
    }
    return kExitSuccess;
}

} // namespace arbolith::cli
