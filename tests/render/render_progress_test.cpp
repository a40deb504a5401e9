#include "render/render_progress.h"

#include <gtest/gtest.h>

#include <string>

namespace arbolith {
namespace {

// What POV-Ray 3.7 writes on standard error for a small render: banners and statistics on
// lines of their own, progress lines ended by carriage returns only.
const std::string kParse = "Persistence of Vision(tm) Ray Tracer Version 3.7.0.10.unofficial\n"
                           "==== [Parsing...] ==========================================\n"
                           "Parsing 12K tokens\rParsing 24K tokens\r";
const std::string kTrace = "\nParser Statistics\n  Parse Time:  0 hours  0 minutes  1 seconds\n"
                           "==== [Rendering...] ========================================\n"
                           "Rendered 1024 of 76800 pixels (1%)\r"
                           "Rendered 38912 of 76800 pixels (50%)\r";

TEST(RenderProgress, FollowsParseAndTraceLinesInAnyPieces) {
    const std::string all = kParse + kTrace;
    // The same bytes fed whole, a byte at a time and in pieces that cut lines give one result.
    for (std::size_t piece : {all.size(), std::size_t{1}, std::size_t{7}, std::size_t{40}}) {
        RenderProgressReader reader;
        for (std::size_t i = 0; i < all.size(); i += piece) reader.Feed(all.substr(i, piece));
        const RenderProgress& p = reader.Progress();
        EXPECT_EQ(p.phase, RenderPhase::Tracing) << piece;
        EXPECT_EQ(p.tokens, 24000u) << piece;
        EXPECT_EQ(p.pixelsDone, 38912u) << piece;
        EXPECT_EQ(p.pixelsTotal, 76800u) << piece;
        EXPECT_EQ(p.percent, 50) << piece;
    }
}

TEST(RenderProgress, PhasesAndTheirTexts) {
    RenderProgressReader reader;
    EXPECT_EQ(PhaseText(reader.Progress()), "Starting");
    EXPECT_EQ(ProgressBarValue(reader.Progress()), 0);

    EXPECT_TRUE(reader.Feed(kParse));
    EXPECT_EQ(PhaseText(reader.Progress()), "Parsing: 24000 tokens");
    EXPECT_EQ(ProgressBarValue(reader.Progress()), -1);
    // Another wording of the count, without thousands.
    EXPECT_TRUE(reader.Feed("Parsed 30500 tokens\r"));
    EXPECT_EQ(PhaseText(reader.Progress()), "Parsing: 30500 tokens");
    EXPECT_FALSE(reader.Feed("Parse Warning: assumed_gamma not specified\n"));

    EXPECT_TRUE(reader.Feed(kTrace));
    EXPECT_EQ(PhaseText(reader.Progress()), "Tracing: 50%");
    EXPECT_EQ(ProgressBarValue(reader.Progress()), 50);

    RenderProgressReader done = reader, failed = reader, cancelled = reader;
    done.Finish(true);
    failed.Finish(false);
    cancelled.Cancel();
    cancelled.Finish(false); // the process ends after the cancel: still cancelled
    EXPECT_EQ(PhaseText(done.Progress()), "Done");
    EXPECT_EQ(ProgressBarValue(done.Progress()), 100);
    EXPECT_EQ(PhaseText(failed.Progress()), "Failed");
    EXPECT_EQ(ProgressBarValue(failed.Progress()), 50);
    EXPECT_EQ(PhaseText(cancelled.Progress()), "Cancelled");
    // Nothing moves an ended run.
    EXPECT_FALSE(done.Feed("Rendered 10 of 76800 pixels (0%)\r"));
    EXPECT_EQ(done.Progress().percent, 100);
}

// Mosaic preview traces the image once per pixel size; each pass counts from 0% again. The pass
// counts are those POV-Ray 3.7 ran for each banner.
TEST(RenderProgress, MosaicPassesMakeOneRisingFigure) {
    const struct {
        const char* banner;
        int passes;
    } cases[] = {
        {"  Mosaic preview.......On  (pixel sizes 16 to 1)\n", 5},
        {"  Mosaic preview.......On  (pixel sizes 16 to 4)\n", 4},
        {"  Mosaic preview.......On  (pixel sizes 8 to 2)\n", 4},
        {"  Mosaic preview.......Off\n", 1},
    };
    const std::string pass = "Rendered 1024 of 19200 pixels (5%)\rRendered 9216 of 19200 pixels "
                             "(48%)\rRendered 19200 of 19200 pixels (100%)\r";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.banner);
        RenderProgressReader reader;
        reader.Feed(std::string(c.banner) + "==== [Rendering...] ===========\n");
        int last = 0;
        for (int k = 1; k <= c.passes; ++k) {
            for (std::size_t i = 0; i < pass.size(); i += 13) reader.Feed(pass.substr(i, 13));
            const RenderProgress& p = reader.Progress();
            EXPECT_EQ(p.pass, k);
            EXPECT_EQ(p.percent, 100 * k / c.passes);
            EXPECT_GT(p.percent, last);
            last = p.percent;
        }
        EXPECT_EQ(reader.Progress().passes, c.passes);
    }

    RenderProgressReader reader;
    reader.Feed(std::string(cases[0].banner) + "==== [Rendering...] ===========\n" + pass +
                "Rendered 9216 of 19200 pixels (48%)\r");
    EXPECT_EQ(PhaseText(reader.Progress()), "Tracing: 29% (pass 2 of 5)");
    EXPECT_EQ(ProgressBarValue(reader.Progress()), 29);
    // More passes than announced stay on the last one rather than run past 100%.
    for (int k = 0; k < 6; ++k) reader.Feed(pass);
    EXPECT_EQ(reader.Progress().pass, 5);
    EXPECT_EQ(reader.Progress().percent, 100);
}

TEST(RenderProgress, IgnoresLinesThatOnlyLookLikeProgress) {
    RenderProgressReader reader;
    for (const char* line : {"Rendered frames over 3 seconds\n", "Rendered x of 10 pixels (5%)\r",
                             "Parsing Options\n", "Parsing 12K\r", "  Rendered 10 of\r"}) {
        EXPECT_FALSE(reader.Feed(line)) << line;
    }
    // A line without an end grows no further than its start needs.
    reader.Feed(std::string(100000, 'x'));
    EXPECT_FALSE(reader.Feed("Rendered 5 of 10 pixels (50%)\r"));
    EXPECT_TRUE(reader.Feed("\rRendered 5 of 10 pixels (50%)\r"));
    EXPECT_EQ(reader.Progress().percent, 50);
}

TEST(RenderProgress, ElapsedTimes) {
    const std::pair<long, const char*> cases[] = {
        {0, "0:00"},       {59, "0:59"},        {61, "1:01"}, {3599, "59:59"},
        {3600, "1:00:00"}, {36061, "10:01:01"}, {-5, "0:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ElapsedText(seconds), text) << seconds;
}

} // namespace
} // namespace arbolith
