#pragma once
// The limits every POV-Ray run gets: its address space, the size of any file it writes (the
// image, its log) and the files it may hold open. A scene is a program; these stop one that
// loops, allocates or writes without end before it takes the machine with it.

#include "core/settings_store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace arbolith {

struct RenderLimits {
    std::uint64_t memoryMB = 0;   // address space; 0 = no limit
    std::uint64_t fileSizeMB = 0; // largest file written; 0 = no limit
    std::uint64_t openFiles = 0;  // 0 = no limit
    bool operator==(const RenderLimits&) const = default;
};

// Half of the machine's memory, at least 1024 MB.
std::uint64_t DefaultMemoryLimitMB();
constexpr std::uint64_t kDefaultFileSizeLimitMB = 4096;
constexpr std::uint64_t kDefaultOpenFilesLimit = 256;

// The limits saved under [Options] (MemoryLimitMB, FileSizeLimitMB, OpenFilesLimit), each its
// default when never saved or not a whole number.
RenderLimits RenderLimitsOf(const SettingsStore& settings);
void SetRenderLimits(SettingsStore& settings, const RenderLimits& limits);

// The prlimit arguments that run program under the limits, or the program unchanged when
// there is no limit; prlimit is the util-linux program (prlimitPath).
std::vector<std::string> LimitedCommand(const RenderLimits& limits, const std::string& prlimitPath,
                                        const std::string& program,
                                        const std::vector<std::string>& arguments);

// "memory 3962 MB, file size 4096 MB, open files 256" ("no limit" for a 0).
std::string DescribeLimits(const RenderLimits& limits);

} // namespace arbolith
