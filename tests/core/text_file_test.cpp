/*
 * Tests line splitting and atomic writing: a writer opened for atomic replacement leaves the
 * target untouched until it commits, and failures surface as a nonzero error number.
 */
#include "core/text_file.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace arbolith {
namespace {

TEST(TextFile, SplitsCrLfLfAndDropsTheByteOrderMark) {
    // The UTF-8 byte order mark is dropped, both CRLF and a lone LF end a line, and a last line
    // without an ending still counts.
    EXPECT_EQ(SplitLines("\xEF\xBB\xBF"
                         "a\r\nb\nc"),
              (std::vector<std::string>{"a", "b", "c"}));
    // A trailing line ending adds no empty line after it, but an empty line between two endings
    // stays.
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(SplitLines("").empty());
}

TEST(TextFile, AtomicWriteReplacesOnlyOnSuccess) {
    testing::TempFolder temp;
    const std::string path = temp.File("scene.sce");
    ASSERT_EQ(WriteFileAtomically(path, "old"), 0);
    {
        TextFileWriter writer;
        ASSERT_TRUE(writer.Open(path, TextFileWriter::Mode::AtomicReplace));
        writer.Line("half written");
        writer.Abandon();
    }
    // Abandoning leaves the old content in place.
    EXPECT_EQ(testing::ReadFileBytes(path), "old");
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path, TextFileWriter::Mode::AtomicReplace));
    writer.Line("new");
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(testing::ReadFileBytes(path), "new\r\n");
    // After the commit the folder holds only the target, so no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(TextFile, UnwritableTargetReportsAnError) {
    TextFileWriter writer;
    EXPECT_FALSE(writer.Open("/nonexistent-folder/x.sce", TextFileWriter::Mode::AtomicReplace));
    EXPECT_NE(writer.Error(), 0);
    EXPECT_NE(WriteFileAtomically("/nonexistent-folder/x.sce", "x"), 0);
}

} // namespace
} // namespace arbolith
