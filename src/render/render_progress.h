#pragma once
// How far a POV-Ray run has got, read from what it writes to standard error: the section
// banners, "Parsing 12K tokens" while it parses and "Rendered N of M pixels (P%)" while it
// traces, each progress line ended by a carriage return rather than a line feed.

#include <cstdint>
#include <string>
#include <string_view>

namespace arbolith {

enum class RenderPhase { Starting, Parsing, Tracing, Done, Failed, Cancelled };

struct RenderProgress {
    RenderPhase phase = RenderPhase::Starting;
    std::uint64_t tokens = 0; // parsed so far
    std::uint64_t pixelsDone = 0;
    std::uint64_t pixelsTotal = 0;
    int percent = 0; // of the whole trace, every mosaic pass included
    // Mosaic preview traces the image once per pixel size, each pass counting from 0% again.
    int pass = 1;
    int passes = 1;
    bool operator==(const RenderProgress&) const = default;
};

// Reads POV-Ray's standard error in the pieces it arrives in; a line cut between two pieces is
// kept until its end comes.
class RenderProgressReader {
  public:
    // True when the progress changed.
    bool Feed(std::string_view bytes);
    // How the run ended: exit status 0 with the image written, or not; or cancelled by the user.
    void Finish(bool succeeded);
    void Cancel();
    const RenderProgress& Progress() const { return progress_; }
    bool Ended() const;

  private:
    void ReadLine(std::string_view line);
    void ReadMosaicSizes(std::string_view line);
    RenderProgress progress_;
    std::string partial_;
};

// "Starting", "Parsing: 12000 tokens", "Tracing: 42%" (with mosaic preview "Tracing: 42% (pass 3
// of 5)"), "Done", "Failed", "Cancelled".
std::string PhaseText(const RenderProgress& progress);
// A whole-run figure for a progress bar: 0 until tracing starts, the whole trace's percent, 100
// when done; -1 while parsing, whose length is not known ahead.
int ProgressBarValue(const RenderProgress& progress);
// Elapsed time as "m:ss", or "h:mm:ss" from an hour on.
std::string ElapsedText(std::int64_t seconds);

} // namespace arbolith
