#pragma once
// Hands queued render passes to a Slurm cluster: the INI files that Send All To Queue or Render
// Selected Frame(s) wrote move into a job folder under Queue/farm (so the local queue does not
// render them as well), become one task array, and the bands are joined and the passes merged by
// a job that runs only after every task succeeded.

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
    bool FalseShadows = false;           // merge options
    bool BitmapBackground = false;
    std::int32_t Bands = 1;              // row bands per still pass
    std::string CliProgram;              // arbolith-cli, visible to every node
    SlurmOptions Slurm;
};

struct FarmSubmission {
    bool Submitted = false;
    std::string Error; // why not, in words for the user
    FarmJob Job;
};

FarmSubmission SubmitFarmJob(const SceneState& scene, const FarmRequest& request,
                             const SettingsStore& settings, CommandRunner& runner);

// The folder every node must see, refused under /tmp when the cluster has several nodes.
bool ProgramFolderIsNodeLocal(const std::string& programFolder);

} // namespace arbolith
