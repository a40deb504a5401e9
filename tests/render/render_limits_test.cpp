/*
 * Checks the render limits. RenderLimitsOf reads saved limits or falls back to defaults, and
 * SetRenderLimits saves them. LimitedCommand puts prlimit in front of a command, and
 * DescribeLimits phrases the limits for display.
 */
#include "render/render_limits.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

using Args = std::vector<std::string>;

TEST(RenderLimits, SavedValuesOrTheDefaultsAndTheirPrlimitArguments) {
    MemorySettingsStore settings;
    const RenderLimits defaults = RenderLimitsOf(settings);
    EXPECT_GE(defaults.memoryMB, 1024u);
    EXPECT_EQ(defaults.fileSizeMB, kDefaultFileSizeLimitMB);
    EXPECT_EQ(defaults.openFiles, kDefaultOpenFilesLimit);

    // A value that is not a number, or is negative, is ignored field by field.
    settings.Set("Options", "FileSizeLimitMB", "12x"); // not a number: the default holds
    settings.Set("Options", "OpenFilesLimit", "-3");
    EXPECT_EQ(RenderLimitsOf(settings), defaults);

    SetRenderLimits(settings, RenderLimits{512, 2, 0});
    const RenderLimits saved = RenderLimitsOf(settings);
    EXPECT_EQ(saved, (RenderLimits{512, 2, 0}));
    // Megabytes become bytes: 512 x 1048576 = 536870912 and 2 x 1048576 = 2097152. A zero
    // open-files limit adds no option.
    EXPECT_EQ(LimitedCommand(saved, "/usr/bin/prlimit", "/usr/bin/bwrap", {"--", "povray"}),
              (Args{"/usr/bin/prlimit", "--as=536870912", "--fsize=2097152", "--", "/usr/bin/bwrap",
                    "--", "povray"}));
    EXPECT_EQ(DescribeLimits(saved), "memory 512 MB, file size 2 MB, open files no limit");
    // With every limit zero, prlimit is left out and the command runs as given.
    EXPECT_EQ(LimitedCommand(RenderLimits{0, 0, 0}, "/usr/bin/prlimit", "povray", {"a.ini"}),
              (Args{"povray", "a.ini"}));
}

} // namespace
} // namespace arbolith
