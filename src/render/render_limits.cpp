/*
 * Builds the POV-Ray command line under resource limits: RenderLimitsOf takes each saved limit or
 * its own default, LimitedCommand puts prlimit with one option per nonzero limit in front of the
 * program, and DescribeLimits words the same limits for the user. A limit of 0 leaves that
 * resource unlimited in both.
 */
#include "render/render_limits.h"

#include "core/options.h"

#include <unistd.h>

namespace arbolith {

namespace {

std::string Limit(std::uint64_t value, const char* unit) {
    return value == 0 ? std::string("no limit") : std::to_string(value) + unit;
}

} // namespace

std::uint64_t DefaultMemoryLimitMB() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    std::uint64_t half = 0;
    if (pages > 0 && pageSize > 0) {
        // An 8 GiB machine has 2097152 pages of 4096 bytes, which halved and turned into MB gives
        // 4096; a failed sysconf leaves 0, which is raised to the 1024 MB floor.
        half = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 2 /
               (1024 * 1024);
    }
    return half < 1024 ? 1024 : half;
}

RenderLimits RenderLimitsOf(const SettingsStore& settings) {
    RenderLimits limits;
    // Each limit falls back on its own, so a saved memory limit does not stop the other two from
    // taking their defaults.
    limits.memoryMB = SavedMemoryLimitMB(settings).value_or(DefaultMemoryLimitMB());
    limits.fileSizeMB = SavedFileSizeLimitMB(settings).value_or(kDefaultFileSizeLimitMB);
    limits.openFiles = SavedOpenFilesLimit(settings).value_or(kDefaultOpenFilesLimit);
    return limits;
}

void SetRenderLimits(SettingsStore& settings, const RenderLimits& limits) {
    SetRenderLimitOptions(settings, limits.memoryMB, limits.fileSizeMB, limits.openFiles);
}

std::vector<std::string> LimitedCommand(const RenderLimits& limits, const std::string& prlimitPath,
                                        const std::string& program,
                                        const std::vector<std::string>& arguments) {
    std::vector<std::string> command;
    if (limits.memoryMB != 0 || limits.fileSizeMB != 0 || limits.openFiles != 0) {
        command.push_back(prlimitPath);
        // Limits are kept in MB but prlimit takes bytes: a memoryMB of 4096 becomes
        // --as=4294967296.
        constexpr std::uint64_t kMB = 1024 * 1024;
        if (limits.memoryMB != 0)
            command.push_back("--as=" + std::to_string(limits.memoryMB * kMB));
        if (limits.fileSizeMB != 0) {
            command.push_back("--fsize=" + std::to_string(limits.fileSizeMB * kMB));
        }
        if (limits.openFiles != 0)
            command.push_back("--nofile=" + std::to_string(limits.openFiles));
        // The -- ends prlimit's options, so the program and its arguments pass through unread.
        command.push_back("--");
    }
    // With every limit 0 the command is just the program and its arguments.
    command.push_back(program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

std::string DescribeLimits(const RenderLimits& limits) {
    return "memory " + Limit(limits.memoryMB, " MB") + ", file size " +
           Limit(limits.fileSizeMB, " MB") + ", open files " + Limit(limits.openFiles, "");
}

} // namespace arbolith
