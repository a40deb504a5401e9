/*
 * Tests BoundedLog, which keeps the start and the most recent part of POV-Ray's messages while
 * counting every byte appended. ReadBoundedLog gives the same text from a file. PovRayErrorLines
 * picks the error lines out of progress output.
 */
#include "render/render_log.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

TEST(BoundedLog, KeepsTheHeadAndTheLast64KBOfEndlessMessages) {
    const std::string banner = "Persistence of Vision(tm) Ray Tracer Version 3.7\n";
    const std::string error = "File 'loop.inc' line 3: Parse Error: No matching } found\n";
    BoundedLog log;
    log.Append(banner);
    const std::string chatter(1000, 'x');
    for (int i = 0; i < 20000; ++i) log.Append(chatter + "\n"); // 20 MB of #debug lines
    log.Append(error);
    const std::string text = log.Text();
    // The text stays within head plus tail plus room for the note on what was left out. It starts
    // with the banner and ends with the error.
    EXPECT_LT(text.size(), kLogHeadBytes + kLogTailBytes + 200);
    EXPECT_EQ(text.rfind(banner, 0), 0u);
    EXPECT_NE(text.find(" bytes of POV-Ray's messages left out"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - error.size()), error);
    // Each of the 20000 lines is 1000 x's plus a newline, 1001 bytes.
    EXPECT_EQ(log.TotalBytes(), banner.size() + 20000 * 1001 + error.size());

    // The same from a log file, read without reading all of it.
    testing::TempFolder folder;
    std::string whole = banner;
    for (int i = 0; i < 2000; ++i) whole += chatter + "\n";
    whole += error;
    testing::WriteFileBytes(folder.File("x.log"), whole);
    BoundedLog expected;
    expected.Append(whole);
    // Reading the file must give the same text as appending the whole file at once.
    EXPECT_EQ(ReadBoundedLog(folder.File("x.log")), expected.Text());
    EXPECT_EQ(ReadBoundedLog(folder.File("missing.log")), "");

    BoundedLog small;
    small.Append("short\n");
    EXPECT_EQ(small.Text(), "short\n");
}

// Progress lines are dropped and the other lines are kept, joined by a carriage return. The final
// 100% progress line is dropped too, even though it ends in a newline.
TEST(PovRayErrorLines, KeepsTheErrorNotTheProgress) {
    const std::string log =
        "Parsing 12K tokens\r"
        "Rendered 1200 of 4800 pixels (25%)\rRendered 2400 of 4800 pixels (50%)\n"
        "Cannot open file '/h/Scenes/Arbolith.tga' for output.\n"
        "Rendered 4800 of 4800 pixels (100%)\n"
        "Render failed\n";
    EXPECT_EQ(PovRayErrorLines(log),
              "Cannot open file '/h/Scenes/Arbolith.tga' for output.\rRender failed");
}

} // namespace
} // namespace arbolith
