// POV-Ray's standard error as the desktop and the command line read it while it renders: the
// progress lines, the kept head and tail of the log and the error lines shown after a failure.
// A script's #debug can write anything into that stream.

#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "render/render_log.h"
#include "render/render_progress.h"

#include <cstdlib>

namespace arbolith::fuzz {

int FuzzPovOutput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte sets the size of the pieces the stream arrives in, so that lines cut
    // between two reads are seen.
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view text = AsText(data + 1, size - 1);
    RenderProgressReader reader;
    BoundedLog log;
    for (std::size_t at = 0; at < text.size(); at += piece) {
        const std::string_view part = text.substr(at, piece);
        reader.Feed(part);
        log.Append(part);
    }
    reader.Finish((data[0] & 0x80) != 0);
    const RenderProgress& progress = reader.Progress();
    if (progress.percent < 0 || progress.percent > 100) std::abort();
    PhaseText(progress);
    const int bar = ProgressBarValue(progress);
    if (bar < -1 || bar > 100) std::abort();
    PovRayErrorLines(log.Text(), 12);
    PovRayErrorLines(std::string(text), 6);
    return 0;
}

} // namespace arbolith::fuzz
