/*
 * Tests the merge window, which combines render passes read from Targa files in the Scenes folder
 * into a preview and into a final image. The fixture creates the working folders, writes test
 * passes Arbolith-R0 to R3 whose colour depends only on the column, reads the pixels shown in the
 * preview labels, and lists the image windows still on screen. Tests click the window's buttons,
 * then check the recorded messages and questions; counting "Loading Thumbnail..." calls shows when
 * the passes were read again.
 */
#include "ui_fixture.h"

#include "compositing/pass_file.h"
#include "core/working_folders.h"
#include "image/targa_file.h"
#include "ui/colour_button.h"
#include "ui/frmImage.h"
#include "ui/frmMerge.h"
#include "ui/frmParameters.h"
#include "ui/merge_view_shape.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

// Colours are stored blue, green, red, so kGround shows as qRgb(10, 20, 30) and kTree as qRgb(200,
// 100, 50).
constexpr PixelBGR kGround{30, 20, 10};
constexpr PixelBGR kTree{50, 100, 200};

class MergeWindowTest : public UiFixture {
  protected:
    // The working folders are created before each test so the passes have a Scenes folder to go
    // in.
    MergeWindowTest() { CreateWorkingFolders(home.path().string()); }

    frmMerge& Merge() {
        // Each call shows the window through the main window and returns the one the main window
        // holds.
        Main().ShowMergeWindow();
        return *Main().Merge();
    }
    fs::path Scenes() const { return home.path() / "Scenes"; }

    void WritePass(const char* tag, int width, int height,
                   const std::function<PixelBGR(int x)>& pixel) {
        // Uncompressed pass with a top-left origin: the header, then three bytes per pixel in B,
        // G, R order. The colour depends only on x, so every row is the same.
        const auto header = TargaHeaderBytes(width, height, kTargaTopLeft);
        std::string bytes(header.begin(), header.end());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const PixelBGR p = pixel(x);
                bytes += {static_cast<char>(p.B), static_cast<char>(p.G), static_cast<char>(p.R)};
            }
        }
        // The name is the prefix followed by the tag, e.g. tag -R2 gives Arbolith-R2.tga.
        WriteFileBytes((Scenes() / (std::string("Arbolith") + tag + ".tga")).string(), bytes);
    }
    // Terrain everywhere, a tree in the first 48 columns, no shadows.
    void WritePasses(int width, int height) {
        WritePass("-R0", width, height, [](int) { return kGround; });
        WritePass("-R1", width, height, [](int) { return kTree; });
        // Mask pass: red (255 in the R byte) over the first 48 columns and green elsewhere.
        WritePass("-R2", width, height, [](int x) {
            return x < 48 ? PixelBGR{0, 0, 255} : PixelBGR{0, 255, 0};
        });
        WritePass("-R3", width, height, [](int) { return PixelBGR{255, 255, 255}; });
    }
    static QRgb Shown(const QLabel* picture, int x, int y) {
        // Reads the label's current pixmap at a point in label pixels; tests use x 10 for a tree
        // point and x 60 for ground.
        return picture->pixmap().toImage().pixel(x, y);
    }
    // The image windows on screen.
    std::vector<frmImage*> ImageWindows() {
        std::vector<frmImage*> shown;
        for (QMdiSubWindow* frame : Main().MDIArea()->subWindowList()) {
            auto* image = qobject_cast<frmImage*>(frame->widget());
            // Only visible frames count, because a closed window can keep its frame.
            if (image && frame->isVisible()) shown.push_back(image);
        }
        return shown;
    }
    int ThumbnailLoads() const {
        int loads = 0;
        // Counts questions with exactly this text, one for each pass thumbnail loaded.
        for (const auto& call : ui.calls) loads += call.text == "Loading Thumbnail..." ? 1 : 0;
        return loads;
    }
};

TEST_F(MergeWindowTest, PreviewMergesTheThumbnailsAndReloadsOnlyWhenAsked) {
    WritePasses(960, 640);
    frmMerge& merge = Merge();
    // With TGbmp unticked, the merge goes onto the Targa background pass instead of a bitmap.
    Find<QCheckBox>(merge, "TGbmp")->setChecked(false);
    Find<QPushButton>(merge, "PreviewButton")->click();
    ASSERT_TRUE(ui.Messages().empty()) << ui.Messages()[0];
    EXPECT_EQ(Find<QLabel>(merge, "xLabel")->text(), "960");
    EXPECT_EQ(Find<QLabel>(merge, "yLabel")->text(), "640");
    EXPECT_TRUE(Find<MergeViewShape>(merge, "ViewShape")->isEnabled());
    // Where the mask is red the tree is drawn over the ground; elsewhere the ground shows.
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picOutput"), 10, 10), qRgb(200, 100, 50));
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picOutput"), 60, 10), qRgb(10, 20, 30));
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picTerragen"), 60, 10), qRgb(10, 20, 30));
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picPOVFalseShadows"), 0, 0), qRgb(255, 255, 255));
    const int loads = ThumbnailLoads();
    // Four passes give four thumbnail loads.
    EXPECT_EQ(loads, 4);

    Find<QPushButton>(merge, "PreviewButton")->click();
    // A second preview reuses the thumbnails.
    EXPECT_EQ(ThumbnailLoads(), loads);

    // Now the false-shadows pass takes part, and it is missing: it reads as 0 x 0.
    Find<QCheckBox>(merge, "FalseShadows")->click();
    Find<QPushButton>(merge, "PreviewButton")->click();
    // With FalseShadows on, the next preview reloads all four passes plus a fifth, so the count
    // goes from 4 to 9.
    EXPECT_EQ(ThumbnailLoads(), 2 * loads + 1);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], "File:\r" + (Scenes() / "Arbolith-R4.tga").string() +
                                    "\ris a different size to the Terragen Image");
}

TEST_F(MergeWindowTest, BadPassesAreReportedOnceEachAndTheRestIsPreviewed) {
    WritePasses(960, 640);
    // R1 is missing and R3 is half size; both get the same size message, because a missing pass
    // reads as 0 x 0.
    fs::remove(Scenes() / "Arbolith-R1.tga");
    WritePass("-R3", 480, 320, [](int) { return PixelBGR{0, 0, 0}; });
    scene.ShadowColour = Rgb(255, 255, 255);
    frmMerge& merge = Merge();
    Find<QCheckBox>(merge, "TGbmp")->setChecked(false);
    Find<QLineEdit>(merge, "ShadowLightness")
        ->setText("100"); // a white shadow at 100 % leaves the ground as it is
    Find<QPushButton>(merge, "PreviewButton")->click();
    const auto sizeMessage = [this](const char* name) {
        return "File:\r" + (Scenes() / name).string() +
               "\ris a different size to the Terragen Image";
    };
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{sizeMessage("Arbolith-R1.tga"),
                                                       sizeMessage("Arbolith-R3.tga")}));
    EXPECT_TRUE(Find<MergeViewShape>(merge, "ViewShape")->isEnabled());
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picTerragen"), 60, 10), qRgb(10, 20, 30));
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picPOVMask"), 10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picOutput"), 60, 10), qRgb(10, 20, 30));
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picOutput"), 10, 10),
              qRgb(0, 0, 0)); // no objects were read

    // Once the objects are rendered, the next preview reads the passes again.
    WritePass("-R1", 960, 640, [](int) { return kTree; });
    ui.calls.clear();
    Find<QPushButton>(merge, "PreviewButton")->click();
    // Only R3 is still reported, and the tree now shows in the output.
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{sizeMessage("Arbolith-R3.tga")});
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picOutput"), 10, 10), qRgb(200, 100, 50));
}

TEST_F(MergeWindowTest, ViewportMovesAndZoomsWithTheMouse) {
    WritePasses(960, 640);
    frmMerge& merge = Merge();
    Find<QCheckBox>(merge, "TGbmp")->setChecked(false);
    Find<QPushButton>(merge, "PreviewButton")->click();
    ASSERT_TRUE(Find<MergeViewShape>(merge, "ViewShape")->isEnabled());
    // Before any click the view is 10 by 10, on the same scale as the Left and Top values below.
    EXPECT_DOUBLE_EQ(merge.Thumbnails().View.Width, 10);
    EXPECT_DOUBLE_EQ(merge.Thumbnails().View.Height, 10);

    const QSize area = Find<MergeViewShape>(merge, "ViewShape")->size();
    QTest::mouseClick(Find<MergeViewShape>(merge, "ViewShape"), Qt::LeftButton, {},
                      QPoint(area.width() * 95 / 100, area.height() * 95 / 100));
    // A left click at 95 % of the area centres the 10-wide view there: 95 minus 5 gives 90.
    EXPECT_DOUBLE_EQ(merge.Thumbnails().View.Left, 90);
    EXPECT_DOUBLE_EQ(merge.Thumbnails().View.Top, 90);
    EXPECT_EQ(merge.Merge().MergeLastIndex, 0);

    QTest::mouseClick(Find<MergeViewShape>(merge, "ViewShape"), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(Find<QLabel>(merge, "zoomLabel")->text(), "2");
    // Zoom 2 doubles the view to 20. Centred on 95 its left would be 85 and its right edge 105,
    // past 100, so Left is clamped to 80.
    EXPECT_DOUBLE_EQ(merge.Thumbnails().View.Width, 20);
    EXPECT_DOUBLE_EQ(merge.Thumbnails().View.Left, 80); // kept inside the image
    QTest::mouseClick(Find<MergeViewShape>(merge, "ViewShape"), Qt::RightButton, Qt::ShiftModifier,
                      QPoint(5, 5));
    QTest::mouseClick(Find<MergeViewShape>(merge, "ViewShape"), Qt::RightButton,
                      Qt::ControlModifier, QPoint(5, 5));
    EXPECT_EQ(Find<QLabel>(merge, "zoomLabel")->text(), "1");
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(Find<MergeViewShape>(merge, "ViewShape"), Qt::RightButton);
    EXPECT_EQ(Find<QLabel>(merge, "zoomLabel")->text(), "1"); // zoom 11 shows more than the image
    QTest::mouseClick(Find<MergeViewShape>(merge, "ViewShape"), Qt::LeftButton, {},
                      QPoint(area.width() * 95 / 100, area.height() * 95 / 100));
    Find<QPushButton>(merge, "PreviewButton")->click();
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picOutput"), 10, 10),
              qRgb(10, 20, 30)); // right of the tree
}

TEST_F(MergeWindowTest, AMissingBackgroundIsNamedAndItsRenderOffered) {
    WritePasses(192, 128);
    fs::remove(Scenes() / "Arbolith-R0.tga");
    // A path that does not exist is set, so no real render could run.
    settings.Set("Options", "POV-Path", "/nonexistent/povray");
    frmMerge& merge = Merge();
    // TGbmp is ticked by default, so the bitmap background is the one looked for first.
    ASSERT_TRUE(Find<QCheckBox>(merge, "TGbmp")->isChecked());
    // Preview and Merge must each ask the same question.
    for (QPushButton* button :
         {Find<QPushButton>(merge, "PreviewButton"), Find<QPushButton>(merge, "MergeFiles")}) {
        ui.calls.clear();
        ui.answers = {Answer::No};
        button->click();
        // Exactly one call, the question; on failure the last call's text is printed.
        ASSERT_EQ(ui.calls.size(), 1u) << ui.calls.back().text;
        const UiCall& asked = ui.calls[0];
        EXPECT_EQ(asked.kind, "ask");
        EXPECT_EQ(asked.icon, MessageIcon::Question);
        // The file it looked for, the pass a render writes, and the offer.
        EXPECT_EQ(asked.text.rfind("The background to merge onto is missing:\r" +
                                       (Scenes() / "Arbolith-R0.bmp").string() + "\r",
                                   0),
                  0u)
            << asked.text;
        EXPECT_NE(asked.text.find("render type \"Background\""), std::string::npos);
        EXPECT_NE(asked.text.find("written to\r" + (Scenes() / "Arbolith-R0.tga").string()),
                  std::string::npos);
        EXPECT_NE(asked.text.find("Render the background with POV-Ray now?"), std::string::npos);
        // No: nothing rendered, merged or previewed.
        EXPECT_TRUE(Find<QCheckBox>(merge, "TGbmp")->isChecked());
        EXPECT_FALSE(fs::exists(Scenes() / "Arbolith-R0.pov"));
        EXPECT_FALSE(fs::exists(Scenes() / "Arbolith-Final.tga"));
        EXPECT_FALSE(Find<MergeViewShape>(merge, "ViewShape")->isEnabled());
    }

    // With the Targa pass there, a missing bitmap only asks to merge onto the pass.
    WritePass("-R0", 192, 128, [](int) { return kGround; });
    ui.calls.clear();
    // Saying Yes to merging onto the pass unticks TGbmp, and the preview goes ahead.
    ui.answers = {Answer::Yes};
    Find<QPushButton>(merge, "PreviewButton")->click();
    ASSERT_FALSE(ui.calls.empty());
    EXPECT_EQ(ui.calls[0].text, "There is no bitmap background:\r" +
                                    (Scenes() / "Arbolith-R0.bmp").string() +
                                    "\r\rMerge onto the background pass instead?\r" +
                                    (Scenes() / "Arbolith-R0.tga").string());
    EXPECT_FALSE(Find<QCheckBox>(merge, "TGbmp")->isChecked());
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(Find<MergeViewShape>(merge, "ViewShape")->isEnabled());
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picOutput"), 60, 10), qRgb(10, 20, 30));
}

TEST_F(MergeWindowTest, YesRendersTheBackgroundWithPovRayAndThenMerges) {
    const std::string povray = "/usr/bin/povray";
    // The test is skipped unless the renderer is at this fixed path.
    if (!fs::exists(povray)) GTEST_SKIP() << "povray is not installed";
    // Seeds the program folder from ARBOLITH_DATA_DIR and requires the seeding to finish.
    ASSERT_TRUE(SeedProgramFolder(home.path().string(), ARBOLITH_DATA_DIR).Done());
    settings.Set("Options", "POV-Path", povray);
    // The image size is set in the camera window to match the 96 by 64 passes.
    Find<QLineEdit>(Main().Parameters(), "ImageWidth")->setText("96");
    Find<QLineEdit>(Main().Parameters(), "ImageHeight")->setText("64");
    WritePasses(96, 64);
    fs::remove(Scenes() / "Arbolith-R0.tga");
    frmMerge& merge = Merge();
    ui.answers = {Answer::Yes};
    // Merging with the background missing asks to render it, and Yes starts the render.
    Find<QPushButton>(merge, "MergeFiles")->click();
    ASSERT_FALSE(ui.calls.empty());
    EXPECT_EQ(ui.calls[0].kind, "ask");
    EXPECT_FALSE(Find<QCheckBox>(merge, "TGbmp")->isChecked()); // the render writes the Targa pass

    // The render runs through the desktop's own render path; once its image is there the merge
    // goes on by itself and shows the result.
    const fs::path final = Scenes() / "Arbolith-Final.tga";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return fs::exists(final) || !ui.Messages().empty(); }, 120000));
    ASSERT_TRUE(ui.Messages().empty()) << ui.Messages()[0];
    const std::string script = ReadFileBytes((Scenes() / "Arbolith-R0.pov").string());
    // The generated script records render type 5 and has no object list.
    EXPECT_NE(script.find("Render Type: 5\r\n"), std::string::npos);
    EXPECT_EQ(script.find("Object Location and Material List"), std::string::npos);
    ASSERT_EQ(ImageWindows().size(), 1u);
    EXPECT_EQ(ImageWindows()[0]->ImagePath(), final.string());

    // Where the mask shows terrain and nothing casts a shadow, the result is the background.
    PassReader background, merged;
    background.Open((Scenes() / "Arbolith-R0.tga").string());
    merged.Open(final.string());
    ASSERT_EQ(background.Width(), 96);
    ASSERT_EQ(background.Height(), 64);
    ASSERT_EQ(merged.Width(), 96);
    std::vector<PixelBGR> under(96 * 64), out(96 * 64);
    ASSERT_TRUE(background.Read(0, under.data(), under.size()));
    ASSERT_TRUE(merged.Read(0, out.data(), out.size()));
    // In each row, the first 48 columns (i % 96 < 48) must be the tree and the rest the background
    // unchanged.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const PixelBGR expected = i % 96 < 48 ? kTree : under[i];
        ASSERT_EQ(out[i], expected) << "pixel " << i;
    }
}

TEST_F(MergeWindowTest, ValuesTravelBetweenWindowAndScene) {
    scene.HazeColour = Rgb(1, 2, 3);
    scene.HalfHeight = 12;
    scene.WaterShadows = kFalse;
    frmMerge& merge = Merge();
    // Scene values fill the window when it opens.
    EXPECT_EQ(Find<ColourButton>(merge, "HazeColour")->Value(), Rgb(1, 2, 3));
    EXPECT_EQ(Find<QLineEdit>(merge, "Halfheight")->text(), "12");
    EXPECT_FALSE(Find<QCheckBox>(merge, "WaterShadows")->isChecked());

    // The HazeDensity field is stored as the scene's FogDensity.
    Find<QLineEdit>(merge, "HazeDensity")->setText("33");
    // Text that does not parse is committed as 0.
    Find<QLineEdit>(merge, "ShadowLightness")->setText("x");
    Main().App().document.CommitPendingEdits(); // the window is shown: its values are taken
    EXPECT_EQ(scene.FogDensity, 33);
    EXPECT_EQ(scene.ShadowLightness, 0);

    // The scripted colour dialog returns this colour.
    dialogs.colours = {Rgb(9, 8, 7)};
    Find<ColourButton>(merge, "ShadowColour")->click(); // a chosen colour reaches the scene at once
    EXPECT_EQ(scene.ShadowColour, Rgb(9, 8, 7));
}

TEST_F(MergeWindowTest, GenerateWritesTheFinalImageWithTheWindowsValues) {
    WritePasses(192, 128);
    frmMerge& merge = Merge();
    Find<QCheckBox>(merge, "TGbmp")->setChecked(false);
    // The merge takes lightness 70 into the scene.
    Find<QLineEdit>(merge, "ShadowLightness")->setText("70");
    Find<QPushButton>(merge, "PreviewButton")->click();
    const int loads = ThumbnailLoads();
    Find<QPushButton>(merge, "MergeFiles")->click();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(scene.ShadowLightness, 70);
    const std::string final = ReadFileBytes((Scenes() / "Arbolith-Final.tga").string());
    // An 18-byte Targa header plus three bytes per pixel: 18 + 192 * 128 * 3 = 73746 bytes.
    ASSERT_EQ(final.size(), 18u + 192 * 128 * 3);
    // The first pixel is the tree's.
    EXPECT_EQ(final.substr(18, 3), std::string("\x32\x64\xC8", 3));

    // The merged image is shown; merging again replaces it.
    ASSERT_EQ(ImageWindows().size(), 1u);
    EXPECT_EQ(ImageWindows()[0]->ImagePath(), (Scenes() / "Arbolith-Final.tga").string());
    EXPECT_TRUE(ImageWindows()[0]->HasImage());
    Find<QPushButton>(merge, "MergeFiles")->click();
    // A second merge reuses the open image window instead of adding another.
    EXPECT_EQ(ImageWindows().size(), 1u);

    // The merge leaves the preview's thumbnails as they were.
    Find<QPushButton>(merge, "PreviewButton")->click();
    EXPECT_EQ(ThumbnailLoads(), loads);
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picOutput"), 10, 10), qRgb(200, 100, 50));

    // A merge that stops says why and shows no image.
    ImageWindows()[0]->close();
    fs::remove(Scenes() / "Arbolith-R3.tga");
    Find<QPushButton>(merge, "MergeFiles")->click();
    // With R3 removed, the merge stops with this one message.
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Cannot Open Shadow Mask Image"});
    EXPECT_TRUE(ImageWindows().empty());
}

} // namespace
} // namespace arbolith::testing
