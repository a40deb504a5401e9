#include "compositing/thumbnails.h"

#include "scripted_ui.h"
#include "targa_writer.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace arbolith {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;
using testing::WriteTarga;

TEST(Viewport, SizeFromZoomAndImage) {
    struct Case {
        int zoom;
        int expectedZoom;
        double width, height;
    } cases[] = {{1, 1, 10, 10}, {10, 10, 100, 100}, {11, 1, 10, 10}, {3, 3, 30, 30}};
    for (const Case& c : cases) {
        Viewport v;
        EXPECT_EQ(SizeViewport(v, c.zoom, 960, 640), c.expectedZoom) << c.zoom;
        EXPECT_DOUBLE_EQ(v.Width, c.width);
        EXPECT_DOUBLE_EQ(v.Height, c.height);
    }
}

TEST(Viewport, CentringIsClampedToTheImage) {
    Viewport v{0, 0, 10, 10};
    CentreViewport(v, 95, 95);
    EXPECT_DOUBLE_EQ(v.Left, 90);
    EXPECT_DOUBLE_EQ(v.Top, 90);
    CentreViewport(v, 50, 2);
    EXPECT_DOUBLE_EQ(v.Left, 45);
    EXPECT_DOUBLE_EQ(v.Top, 0);
}

TEST(Viewport, OriginMovedBackWhenRoundingRunsPastTheEdge) {
    // 90.5 % of 1001 rounds to 906 and 906 + 96 runs past the 1001 columns; 91 % of 701 rows
    // rounds to 638, and 638 + 64 runs past them.
    Viewport v{90.5, 91, 9.5, 9};
    const ThumbnailOrigin o = OriginOf(v, 1, 1001, 701);
    EXPECT_EQ(o.LeftStart, 1001 - 96);
    EXPECT_EQ(o.RowStart, 701 - 64);
    const ThumbnailOrigin inside = OriginOf(Viewport{10, 20, 10, 10}, 1, 960, 640);
    EXPECT_EQ(inside.LeftStart, 96);
    EXPECT_EQ(inside.RowStart, 128);
}

class ThumbnailTest : public ::testing::Test {
  public:
    ThumbnailTest() {
        std::filesystem::create_directory(home.path() / "Scenes");
        scene.ProgramFolder = home.path().string();
        scene.POVFile = "Arbolith";
        scene.HazeColour = Rgb(200, 200, 200);
        scene.ShadowColour = Rgb(255, 255, 255);
        scene.ShadowLightness = 50;
        // Every pass encodes the pixel's position, so the sampled places can be read back.
        for (const char* tag : {"-R0", "-R1", "-R3", "-R4"})
            WriteTarga(PassFileName(scene, tag, -1), kWidth, kHeight, Position);
        WriteTarga(PassFileName(scene, "-R2", -1), kWidth, kHeight, [](int, int) {
            return PixelBGR{0, 255, 0};
        });
    }
    static PixelBGR Position(int x, int y) {
        return PixelBGR{static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(y % 256),
                        static_cast<std::uint8_t>(x / 256)};
    }
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;
    TempFolder home;
    SceneState scene;
    MergeState merge;
    ScriptedUi ui;
};

TEST_F(ThumbnailTest, SamplesEveryZoomthPixelFromTheViewport) {
    // The passes are read side by side, or one after another when the merge keeps to one thread.
    for (unsigned threads : {0u, 1u}) {
        SCOPED_TRACE(threads);
        merge = MergeState{};
        ThumbnailSettings settings;
        settings.Options.Threads = threads;
        settings.Zoom = -2; // the absolute value is used
        settings.View = Viewport{50, 25, 0, 0};
        ASSERT_TRUE(LoadImages(merge, scene, settings, nullptr, ui));
        EXPECT_EQ(merge.MergeLastIndex, 6143);
        EXPECT_EQ(settings.Zoom, 2);
        EXPECT_EQ(settings.ImageWidth, kWidth);
        EXPECT_EQ(settings.ImageHeight, kHeight);
        // 50 % of 480 = 240, 25 % of 320 = 80.
        EXPECT_EQ(merge.BackgroundRow[0], Position(240, 80));
        EXPECT_EQ(merge.ObjectsRow[1], Position(242, 80));
        EXPECT_EQ(merge.ShadowMaskRow[96 * 3 + 5], Position(250, 86));
        EXPECT_EQ(merge.BackgroundRow[6143], Position(240 + 95 * 2, 80 + 63 * 2));
        // Without false shadows the false-shadow buffer lets every pixel take shadow.
        EXPECT_EQ(merge.FalseShadowMaskRow[100], (PixelBGR{255, 255, 255}));
    }
}

TEST_F(ThumbnailTest, PreviewReloadsOnlyWhenAsked) {
    ThumbnailSettings settings;
    ASSERT_TRUE(CreatePreview(merge, scene, settings, nullptr, ui));
    // Pure green mask without shadow: the output is the background.
    EXPECT_EQ(merge.OutputRow[97], Position(1, 1));
    const auto loads = [&] {
        int n = 0;
        for (const auto& call : ui.calls) n += call.text == "Loading Thumbnail...";
        return n;
    };
    EXPECT_EQ(loads(), 4);
    ASSERT_TRUE(CreatePreview(merge, scene, settings, nullptr, ui));
    EXPECT_EQ(loads(), 4); // nothing changed: no reload
    settings.Options.IncludeFalseShadows = true;
    merge.MergeLastIndex = 0; // what the window does when the box or the zoom changes
    ASSERT_TRUE(CreatePreview(merge, scene, settings, nullptr, ui));
    EXPECT_EQ(loads(), 9);
}

TEST_F(ThumbnailTest, BadPassesAreReportedOnceEachWhileTheOthersLoad) {
    ThumbnailSettings settings;
    std::filesystem::remove(PassFileName(scene, "-R1", -1)); // reads as 0 x 0
    WriteTarga(PassFileName(scene, "-R3", -1), kWidth, kHeight - 1, Position);
    EXPECT_TRUE(CreatePreview(merge, scene, settings, nullptr, ui));
    const auto sizeMessage = [&](const char* tag) {
        return "File:\r" + PassFileName(scene, tag, -1) +
               "\ris a different size to the Terragen Image";
    };
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{sizeMessage("-R1"), sizeMessage("-R3")}));
    EXPECT_EQ(merge.ObjectsMaskRow[0], (PixelBGR{0, 255, 0}));
    // Terrain at thumbnail column 10, row 20 under the empty shadow buffer (full shadow):
    // lightness 50 with a white shadow halves the background.
    EXPECT_EQ(merge.OutputRow[20 * 96 + 10], (PixelBGR{5, 10, 0}));
    EXPECT_EQ(merge.MergeLastIndex, 0); // the next preview reads the passes again

    ui.calls.clear();
    std::filesystem::remove(PassFileName(scene, "-R0", -1));
    EXPECT_FALSE(CreatePreview(merge, scene, settings, nullptr, ui));
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Error loading Terragen Image"});

    ui.calls.clear();
    settings.Options.UseBitmapBackground = true; // and no bitmap there
    EXPECT_FALSE(CreatePreview(merge, scene, settings, nullptr, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("Module: LoadImages"), std::string::npos);
    EXPECT_EQ(ui.calls.back().kind, "hide");
}

TEST_F(ThumbnailTest, ImagesSmallerThanTheWindowAreSampledWithoutReadingPastTheEnd) {
    for (const char* tag : {"-R0", "-R1", "-R2", "-R3"})
        WriteTarga(PassFileName(scene, tag, -1), 50, 30, Position);
    ThumbnailSettings settings;
    ASSERT_TRUE(LoadImages(merge, scene, settings, nullptr, ui));
    EXPECT_EQ(merge.BackgroundRow[95], Position(49, 0));
    EXPECT_EQ(merge.BackgroundRow[6143], Position(49, 29));
}

} // namespace
} // namespace arbolith
