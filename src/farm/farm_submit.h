#pragma once
// Hands queued render passes to a Slurm cluster: the INI files that Send All To Queue or Render
// Selected Frame(s) wrote move into a job folder under Queue/farm (so the local queue does not
// render them as well), become one task array, and the bands are joined and the passes merged by
// a job that runs only after every task succeeded.

#include "core/run_outcome.h"
#include "core/scene_state.h"
#include "core/settings_store.h"
#include "farm/farm_job.h"
#include "farm/slurm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace arbolith {

struct FarmRequest {
    std::vector<std::string> QueuedInis; // INI files in the Queue folder, in task order
    std::vector<std::int32_t> Frames;    // the animation frames they render; empty for a still
    std::string SceneFile;               // the scene file, for the merge
    bool Merge = false;
    bool FalseShadows = false; // merge options
    bool BitmapBackground = false;
    std::int32_t Bands = 1; // row bands per still pass
    std::string CliProgram; // arbolith-cli, visible to every node
    SlurmOptions Slurm;
    // The job folder made beforehand by NewFarmJobFolder, or "" to make one. Queued files named
    // after BaseName (the scene's POVFile when "") take the job's own name (FarmPassName).
    std::string JobFolder;
    std::string BaseName;
};

// Done: submitted. Failed: Error's description says why in words for the user.
struct FarmSubmission : RunOutcome {
    FarmJob Job;
};

struct NewJobFolder : RunOutcome {
    std::string Folder;
};

// A new, empty job folder under programFolder/Queue/farm named after the time; fails when none
// can be made.
NewJobFolder NewFarmJobFolder(const std::string& programFolder);

// The base name of a job's scripts, passes and merged image: the scene's base name and the job
// folder's name, so that two jobs never write one file.
std::string FarmPassName(const std::string& baseName, const std::string& jobFolder);

// On failure the queued files are back where they were, under their own names, and the job
// folder is gone.
FarmSubmission SubmitFarmJob(const SceneState& scene, const FarmRequest& request,
                             const SettingsStore& settings, CommandRunner& runner);

// The folder every node must see, refused under /tmp when the cluster has several nodes.
bool ProgramFolderIsNodeLocal(const std::string& programFolder);

} // namespace arbolith
