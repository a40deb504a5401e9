/*
 * Loads the scene named by the first positional word, saves it under the second, and prints the
 * new path on success.
 */
#include "cli/commands.h"
#include "scenefile/scene_file.h"

#include <ostream>

namespace arbolith::cli {

int RunResave(CliSession& session) {
    const auto& words = session.args.Positional();
    if (!session.LoadScene(words[0])) return kExitFailure;
    if (!SaveSceneFile(session.scene, words[1], session.ui, session.store)) return kExitFailure;
    session.out << words[1] << "\n";
    return kExitSuccess;
}

} // namespace arbolith::cli
