/*
 * Checks ExportPOVLibrary, which writes library objects to an .olf file, and how its output reads
 * back through ImportPOVLibrary. It covers writing the whole library or one object by its 1-based
 * index, replacing or appending to the file, and failures that must leave no trace. SampleLibrary
 * provides two objects: one with two components and set lock flags, and one with no components and
 * extreme bounding-box numbers. The whole-library output is compared byte for byte with a golden
 * file.
 */
#include "library/library_file.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace arbolith {
namespace {

using testing::ReadFileBytes;
using testing::ScriptedUi;
using testing::TempFolder;

// With own materials, the component gets a mask name, no material name and a "<Blank>" material
// file. Without them, it uses a shared material and has no mask.
LibraryComponent Component(const std::string& name, bool own, float low, float high) {
    LibraryComponent c;
    c.Component = name;
    c.POVName = "obj_" + name;
    c.POVObjFile = "objects.inc";
    c.POVMaskName = own ? "obj_" + name + "_mask" : "";
    c.UseOwnMaterials = ToFlag(own);
    c.POVMatName = own ? "" : "mat_bark";
    c.POVMatFile = own ? "<Blank>" : "materials.inc";
    c.POVMinPixelSize = low;
    c.POVMaxPixelSize = high;
    return c;
}

std::vector<LibraryObject> SampleLibrary() {
    LibraryObject fir;
    fir.Name = "Fir";
    fir.Description = "A fir tree";
    fir.Group = "trees";
    fir.Translate = {2.5f, -0.25f, 0, kTrue, kFalse, kFalse};
    fir.Rotate = {0, 0, 90, kFalse, kFalse, kTrue};
    fir.Scale = {1, 1, 1.5f, kFalse, kFalse, kFalse};
    fir.BBox = {1.2f, 1.2f, 3, kFalse, kFalse, kFalse};
    fir.BBoxO = {0, 0, 1.5f, kFalse, kFalse, kFalse};
    // The pixel ranges are written as given, even for fir_near, whose minimum is above its
    // maximum.
    fir.Components = {Component("fir_near", true, 200, 0), Component("fir_far", false, 0, 200)};
    LibraryObject empty;
    empty.Name = "Nothing";
    empty.Group = "misc";
    empty.Scale = {1, 1, 1, kFalse, kFalse, kFalse};
    // These very small and very large values test how numbers are formatted in the golden file and
    // whether they survive being read back.
    empty.BBox = {0.001234567f, 1e-7f, 3.5e12f, kFalse, kFalse, kFalse};
    return {fir, empty};
}

TEST(ExportPOVLibrary, WholeLibraryMatchesTheGoldenFile) {
    TempFolder temp;
    const std::string path = temp.File("library.olf");
    // The old content must not survive. A whole-library export replaces the file even though the
    // append argument passed here is true.
    testing::WriteFileBytes(path, "old content that must go\r\n");
    ScriptedUi ui;
    ASSERT_TRUE(ExportPOVLibrary(SampleLibrary(), path, kWholeLibrary, true, ui));
    EXPECT_TRUE(ui.calls.empty());
    // CompareWithGolden returns an empty string when the bytes match.
    EXPECT_EQ(testing::CompareWithGolden(ReadFileBytes(path), "library/two_objects.olf"), "");
}

TEST(ExportPOVLibrary, SingleObjectReplacesAndAppendRepeatsTheHeader) {
    TempFolder temp;
    const std::string path = temp.File("one.olf");
    const auto library = SampleLibrary();
    ScriptedUi ui;
    ASSERT_TRUE(ExportPOVLibrary(library, path, kWholeLibrary, false, ui));
    // Exporting object 2 alone without appending replaces the whole-library file. Only Nothing is
    // left, with no ResetAll line.
    ASSERT_TRUE(ExportPOVLibrary(library, path, 2, false, ui));
    const std::string single = ReadFileBytes(path);
    EXPECT_EQ(single.find("ResetAll"), std::string::npos);
    EXPECT_EQ(single.find("Name = Fir"), std::string::npos);
    EXPECT_NE(single.find("Name = Nothing\r\n"), std::string::npos);

    // Appending object 1 keeps the earlier bytes as an exact prefix, and a fresh file header
    // starts right where they end.
    ASSERT_TRUE(ExportPOVLibrary(library, path, 1, true, ui));
    const std::string appended = ReadFileBytes(path);
    EXPECT_EQ(appended.substr(0, single.size()), single);
    const std::string header = "; Arbolith Object Library File\r\n";
    EXPECT_EQ(appended.find(header, single.size()), single.size());

    // The appended file reads back as both objects, in file order.
    std::vector<LibraryObject> read;
    // Without ResetAll the import appends. The empty vector therefore receives Nothing and then
    // Fir, in the order they appear in the file.
    ASSERT_TRUE(ImportPOVLibrary(read, path, ui));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], library[1]);
    EXPECT_EQ(read[1], library[0]);
    EXPECT_TRUE(ui.calls.empty());
}

TEST(ExportPOVLibrary, WrittenLibraryReadsBackUnchanged) {
    TempFolder temp;
    const std::string path = temp.File("library.olf");
    ScriptedUi ui;
    ASSERT_TRUE(ExportPOVLibrary(SampleLibrary(), path, kWholeLibrary, false, ui));
    // The three default objects are there to be discarded, so an exact match proves that ResetAll
    // took effect.
    std::vector<LibraryObject> read(3); // replaced because of "ResetAll = True"
    ASSERT_TRUE(ImportPOVLibrary(read, path, ui));
    EXPECT_EQ(read, SampleLibrary());
}

TEST(ExportPOVLibrary, LineBreaksInTextsCannotInjectKeys) {
    auto library = SampleLibrary();
    // On reading back, each text stops at its first line break. The text after the break is never
    // read as keys, so Group stays "trees" and the object still has two components.
    library[0].Description = "First line\r\nName = Phantom\r\nGroup = rocks";
    library[0].Components[0].Component = "near\nComponents =0";
    TempFolder temp;
    const std::string path = temp.File("library.olf");
    ScriptedUi ui;
    ASSERT_TRUE(ExportPOVLibrary(library, path, kWholeLibrary, false, ui));
    std::vector<LibraryObject> read;
    ASSERT_TRUE(ImportPOVLibrary(read, path, ui));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Description, "First line");
    EXPECT_EQ(read[0].Group, "trees");
    EXPECT_EQ(read[0].Components.at(0).Component, "near");
    EXPECT_EQ(read[0].ComponentCount(), 2);
}

TEST(ExportPOVLibrary, FailedWriteIsReportedAndKeepsTheOldFile) {
    TempFolder temp;
    ScriptedUi ui;
    // Writing inside folders that do not exist fails, and the message names the module and the
    // full path.
    const std::string missingFolder = temp.File("no/such/folder/library.olf");
    EXPECT_FALSE(ExportPOVLibrary(SampleLibrary(), missingFolder, kWholeLibrary, false, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("\rModule: ExportPOVLibrary\rFile: " + missingFolder),
              std::string::npos);

    // A file that cannot be read for appending is left alone.
    const std::string folderAsFile = temp.File("folder.olf");
    std::filesystem::create_directory(folderAsFile);
    // Appending to a path that is a folder fails with a second message, leaves the folder as it
    // was, and leaves no other entry in the temporary folder.
    EXPECT_FALSE(ExportPOVLibrary(SampleLibrary(), folderAsFile, 1, true, ui));
    EXPECT_EQ(ui.Messages().size(), 2u);
    EXPECT_TRUE(std::filesystem::is_directory(folderAsFile));
    // Nothing but the folder is left behind: no temporary files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
} // namespace arbolith
