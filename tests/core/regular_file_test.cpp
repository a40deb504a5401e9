// Readers refuse what is not a regular file before opening it: a device never ends a read loop
// and opening a named pipe waits for a writer.
#include "core/error_report.h"
#include "core/regular_file.h"
#include "core/text_file.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace arbolith {
namespace {

using testing::TempFolder;

TEST(RegularFile, OnlyRegularFilesWithinTheSizeAreRead) {
    TempFolder folder;
    testing::WriteFileBytes(folder.File("scene.sce"), "Version=1\r\n");
    ASSERT_EQ(::mkfifo(folder.File("pipe.sce").c_str(), 0600), 0);
    struct Case {
        std::string path;
        int number;
        const char* description; // part of it
    } cases[] = {
        {folder.File("scene.sce"), 0, ""},
        {folder.File("missing.sce"), ENOENT, "No such file"},
        {folder.path().string(), EISDIR, "Is a directory"},
        {"/dev/zero", kErrorNotRegularFile, "Not a regular file"},
        {"/dev/urandom", kErrorNotRegularFile, "Not a regular file"},
        {folder.File("pipe.sce"), kErrorNotRegularFile, "Not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const FileProblem problem = CheckRegularFile(c.path);
        EXPECT_EQ(problem.number, c.number);
        EXPECT_NE(problem.description.find(c.description), std::string::npos)
            << problem.description;
        // The text reader refuses the same way, at once, with the number its callers report.
        std::vector<std::string> lines;
        int error = 0;
        EXPECT_EQ(ReadTextLines(c.path, lines, error), c.number == 0);
        EXPECT_EQ(error, c.number);
        if (c.number != 0) {
            EXPECT_EQ(ErrnoReport(error, "ReadSceneFile", c.path).description,
                      ProgramErrorText(c.number));
        }
    }
    EXPECT_EQ(ProgramErrorText(kErrorNotRegularFile), "Not a regular file");
}

TEST(RegularFile, AFileAboveTheLimitIsRefusedWithBothSizes) {
    TempFolder folder;
    testing::WriteFileBytes(folder.File("big.obj"), std::string(2'500'000, 'v'));
    std::uintmax_t size = 0;
    const FileProblem problem = CheckRegularFile(folder.File("big.obj"), 1'000'000, &size);
    EXPECT_EQ(problem.number, kErrorFileTooLarge);
    EXPECT_EQ(problem.description, "The file has 2.5 MB; at most 1.0 MB are read");
    EXPECT_EQ(size, 2'500'000u);
    EXPECT_FALSE(CheckRegularFile(folder.File("big.obj"), 2'500'000));
}

} // namespace
} // namespace arbolith
