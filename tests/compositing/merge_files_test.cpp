#include "compositing/merge_files.h"

#include "core/picture_loader.h"
#include "scripted_ui.h"
#include "targa_writer.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace arbolith {
namespace {

using testing::ReadTarga;
using testing::ScriptedUi;
using testing::TempFolder;
using testing::WriteTarga;

class MergeFilesTest : public ::testing::Test {
  public:
    MergeFilesTest() {
        std::filesystem::create_directory(home.path() / "Scenes");
        scene.ProgramFolder = home.path().string();
        scene.POVFile = "Arbolith";
        scene.HazeColour = Rgb(200, 200, 200);
        scene.ShadowColour = Rgb(255, 255, 255);
        scene.ShadowLightness = 50;
        scene.WaterShadows = kTrue;
    }
    std::string Pass(const std::string& tag, int frame = -1) {
        return PassFileName(scene, tag, frame);
    }
    // Left half object, right half terrain; shadow on the bottom row.
    void WritePasses(int frame = -1, int width = 6, int height = 4) {
        WriteTarga(Pass("-R0", frame), width, height, [](int x, int y) {
            return PixelBGR{static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 20), 100};
        });
        WriteTarga(Pass("-R1", frame), width, height, [](int, int) { return PixelBGR{1, 2, 3}; });
        WriteTarga(Pass("-R2", frame), width, height, [width](int x, int) {
            return x < width / 2 ? PixelBGR{0, 0, 255} : PixelBGR{0, 255, 0};
        });
        WriteTarga(Pass("-R3", frame), width, height, [height](int, int y) {
            return y == height - 1 ? PixelBGR{0, 0, 0} : PixelBGR{255, 255, 255};
        });
    }

    TempFolder home;
    SceneState scene;
    MergeState merge;
    ScriptedUi ui;
};

TEST_F(MergeFilesTest, PassFileNames) {
    const std::string scenes = (home.path() / "Scenes").string() + "/";
    EXPECT_EQ(Pass("-R1"), scenes + "Arbolith-R1.tga");
    EXPECT_EQ(Pass("-R1", 7), scenes + "Arbolith-R1-0007.tga");
    EXPECT_EQ(Pass("-Final", 7), scenes + "Arbolith-Final-0007.tga");
    EXPECT_EQ(Pass("-Final", 9999), scenes + "Arbolith-Final-9999.tga");
    EXPECT_EQ(Pass("-Final", 10000), "");
    EXPECT_EQ(BitmapBackgroundFileName(scene), scenes + "Arbolith-R0.bmp");
}

TEST_F(MergeFilesTest, MergesTheStillImage) {
    WritePasses();
    ASSERT_TRUE(MergeFiles(-1, -1, merge, scene, {}, nullptr, ui));
    EXPECT_TRUE(ui.Messages().empty());
    const auto image = ReadTarga(Pass("-Final"));
    ASSERT_EQ(image.width, 6);
    ASSERT_EQ(image.height, 4);
    EXPECT_EQ(image.descriptor, 32);
    ASSERT_EQ(image.pixels.size(), 24u);
    EXPECT_EQ(image.at(1, 0), (PixelBGR{1, 2, 3}));       // object
    EXPECT_EQ(image.at(4, 1), (PixelBGR{40, 20, 100}));   // background
    EXPECT_EQ(image.at(4, 3), (PixelBGR{20, 30, 50}));    // background halved in shadow
    EXPECT_EQ(ui.calls.front().text, "Merging Images/Masks ...");
    EXPECT_EQ(ui.calls.back().kind, "hide");
    EXPECT_FALSE(std::filesystem::exists(Pass("-Final") + ".part"));
}

TEST_F(MergeFilesTest, MergesFrameRangesWithFrameNames) {
    for (int frame : {7, 8}) WritePasses(frame);
    ASSERT_TRUE(MergeFiles(7, 8, merge, scene, {}, nullptr, ui));
    EXPECT_EQ(ReadTarga(Pass("-Final", 7)).width, 6);
    EXPECT_EQ(ReadTarga(Pass("-Final", 8)).width, 6);
    EXPECT_EQ(ui.calls.front().text, "Merging Images/Masks ...\rFrame: 7");
}

TEST_F(MergeFilesTest, FrameNumbersOfFiveDigitsAreRefusedBeforeWriting) {
    for (int frame : {9999, 10000}) WritePasses(frame);
    EXPECT_FALSE(MergeFiles(9999, 10000, merge, scene, {}, nullptr, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("Module: MergeFiles"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Pass("-Final", 9999)));
}

TEST_F(MergeFilesTest, BadPassesStopTheMergeWithTheirMessage) {
    struct Case {
        const char* what;
        std::function<void(MergeFilesTest&)> spoil;
        MergeOptions options;
        std::string message;
    } cases[] = {
        {"objects pass of another size",
         [](MergeFilesTest& t) { WriteTarga(t.Pass("-R1"), 5, 4, [](int, int) { return PixelBGR{}; }); },
         {}, "Cannot Open Objects Image"},
        {"objects mask missing", [](MergeFilesTest& t) { std::filesystem::remove(t.Pass("-R2")); },
         {}, "Cannot Open Objects Mask Image"},
        {"shadow mask zero size",
         [](MergeFilesTest& t) { WriteTarga(t.Pass("-R3"), 0, 0, [](int, int) { return PixelBGR{}; }); },
         {}, "Cannot Open Shadow Mask Image"},
        {"false shadow mask missing when included", [](MergeFilesTest&) {},
         {true, false}, "Cannot Open False Shadow Mask Image"},
        {"background missing", [](MergeFilesTest& t) { std::filesystem::remove(t.Pass("-R0")); },
         {}, "Cannot Open Terragen Image"},
        {"background compressed",
         [](MergeFilesTest& t) {
             std::string bytes = testing::ReadFileBytes(t.Pass("-R0"));
             bytes[2] = 10;
             testing::WriteFileBytes(t.Pass("-R0"), bytes);
         },
         {}, "Cannot Open Terragen Image"},
        {"truncated objects pass",
         [](MergeFilesTest& t) {
             std::filesystem::resize_file(t.Pass("-R1"), 18 + 6 * 3 * 2 + 5);
         },
         {}, "Input past end of file\rError Number: 1002\rModule: MergeFiles\rFile: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MergeFilesTest& t = *this;
        ui.calls.clear();
        WritePasses();
        testing::WriteFileBytes(Pass("-Final"), "stale result");
        c.spoil(t);
        EXPECT_FALSE(MergeFiles(-1, -1, merge, scene, c.options, nullptr, ui));
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].substr(0, c.message.size()), c.message);
        // Neither the stale image nor a partial one is left to look like a result.
        EXPECT_FALSE(std::filesystem::exists(Pass("-Final")));
        EXPECT_FALSE(std::filesystem::exists(Pass("-Final") + ".part"));
    }
}

// A bitmap background decoded by a stand-in loader, read top row first.
class FakeLoader : public PictureLoader {
  public:
    bool Load(const std::string& path, PictureRaster& picture, std::string& error) override {
        if (!std::filesystem::exists(path)) {
            error = "File not found";
            return false;
        }
        picture.Width = 6;
        picture.Height = 4;
        picture.Pixels.assign(24, Rgb(9, 8, 7));
        picture.Pixels[5] = Rgb(1, 2, 3); // top row, last column
        return true;
    }
};

TEST_F(MergeFilesTest, BitmapBackground) {
    WritePasses();
    std::filesystem::remove(Pass("-R0"));
    FakeLoader loader;
    const MergeOptions options{false, true};
    EXPECT_FALSE(MergeFiles(-1, -1, merge, scene, options, &loader, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("Module: MergeFiles\rFile: " + BitmapBackgroundFileName(scene)),
              std::string::npos);

    testing::WriteFileBytes(BitmapBackgroundFileName(scene), "BM");
    ASSERT_TRUE(MergeFiles(-1, -1, merge, scene, options, &loader, ui));
    const auto image = ReadTarga(Pass("-Final"));
    EXPECT_EQ(image.at(5, 0), (PixelBGR{3, 2, 1}));
    EXPECT_EQ(image.at(4, 0), (PixelBGR{7, 8, 9}));
}

} // namespace
} // namespace arbolith
