#include "ui_fixture.h"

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

constexpr PixelBGR kGround{30, 20, 10};
constexpr PixelBGR kTree{50, 100, 200};

class MergeWindowTest : public UiFixture {
  protected:
    MergeWindowTest() { CreateWorkingFolders(home.path().string()); }

    frmMerge& Merge() {
        Main().ShowMergeWindow();
        return *Main().Merge();
    }
    fs::path Scenes() const { return home.path() / "Scenes"; }

    void WritePass(const char* tag, int width, int height,
                   const std::function<PixelBGR(int x)>& pixel) {
        const auto header = TargaHeaderBytes(width, height, kTargaTopLeft);
        std::string bytes(header.begin(), header.end());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const PixelBGR p = pixel(x);
                bytes += {static_cast<char>(p.B), static_cast<char>(p.G), static_cast<char>(p.R)};
            }
        }
        WriteFileBytes((Scenes() / (std::string("Arbolith") + tag + ".tga")).string(), bytes);
    }
    // Terrain everywhere, a tree in the first 48 columns, no shadows.
    void WritePasses(int width, int height) {
        WritePass("-R0", width, height, [](int) { return kGround; });
        WritePass("-R1", width, height, [](int) { return kTree; });
        WritePass("-R2", width, height, [](int x) {
            return x < 48 ? PixelBGR{0, 0, 255} : PixelBGR{0, 255, 0};
        });
        WritePass("-R3", width, height, [](int) { return PixelBGR{255, 255, 255}; });
    }
    static QRgb Shown(const QLabel* picture, int x, int y) {
        return picture->pixmap().toImage().pixel(x, y);
    }
    // The image windows on screen.
    std::vector<frmImage*> ImageWindows() {
        std::vector<frmImage*> shown;
        for (QMdiSubWindow* frame : Main().MDIArea()->subWindowList()) {
            auto* image = qobject_cast<frmImage*>(frame->widget());
            if (image && frame->isVisible()) shown.push_back(image);
        }
        return shown;
    }
    int ThumbnailLoads() const {
        int loads = 0;
        for (const auto& call : ui.calls) loads += call.text == "Loading Thumbnail..." ? 1 : 0;
        return loads;
    }
};

TEST_F(MergeWindowTest, PreviewMergesTheThumbnailsAndReloadsOnlyWhenAsked) {
    WritePasses(960, 640);
    frmMerge& merge = Merge();
    Find<QCheckBox>(merge, "TGbmp")->setChecked(false);
    Find<QPushButton>(merge, "PreviewButton")->click();
    ASSERT_TRUE(ui.Messages().empty()) << ui.Messages()[0];
    EXPECT_EQ(Find<QLabel>(merge, "xLabel")->text(), "960");
    EXPECT_EQ(Find<QLabel>(merge, "yLabel")->text(), "640");
    EXPECT_TRUE(Find<MergeViewShape>(merge, "ViewShape")->isEnabled());
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picOutput"), 10, 10), qRgb(200, 100, 50));
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picOutput"), 60, 10), qRgb(10, 20, 30));
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picTerragen"), 60, 10), qRgb(10, 20, 30));
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picPOVFalseShadows"), 0, 0), qRgb(255, 255, 255));
    const int loads = ThumbnailLoads();
    EXPECT_EQ(loads, 4);

    Find<QPushButton>(merge, "PreviewButton")->click();
    EXPECT_EQ(ThumbnailLoads(), loads);

    // Now the false-shadows pass takes part, and it is missing: it reads as 0 x 0.
    Find<QCheckBox>(merge, "FalseShadows")->click();
    Find<QPushButton>(merge, "PreviewButton")->click();
    EXPECT_EQ(ThumbnailLoads(), 2 * loads + 1);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], "File:\r" + (Scenes() / "Arbolith-R4.tga").string() +
                                    "\ris a different size to the Terragen Image");
}

TEST_F(MergeWindowTest, BadPassesAreReportedOnceEachAndTheRestIsPreviewed) {
    WritePasses(960, 640);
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
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{sizeMessage("Arbolith-R3.tga")});
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picOutput"), 10, 10), qRgb(200, 100, 50));
}

TEST_F(MergeWindowTest, ViewportMovesAndZoomsWithTheMouse) {
    WritePasses(960, 640);
    frmMerge& merge = Merge();
    Find<QCheckBox>(merge, "TGbmp")->setChecked(false);
    Find<QPushButton>(merge, "PreviewButton")->click();
    ASSERT_TRUE(Find<MergeViewShape>(merge, "ViewShape")->isEnabled());
    EXPECT_DOUBLE_EQ(merge.Thumbnails().View.Width, 10);
    EXPECT_DOUBLE_EQ(merge.Thumbnails().View.Height, 10);

    const QSize area = Find<MergeViewShape>(merge, "ViewShape")->size();
    QTest::mouseClick(Find<MergeViewShape>(merge, "ViewShape"), Qt::LeftButton, {},
                      QPoint(area.width() * 95 / 100, area.height() * 95 / 100));
    EXPECT_DOUBLE_EQ(merge.Thumbnails().View.Left, 90);
    EXPECT_DOUBLE_EQ(merge.Thumbnails().View.Top, 90);
    EXPECT_EQ(merge.Merge().MergeLastIndex, 0);

    QTest::mouseClick(Find<MergeViewShape>(merge, "ViewShape"), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(Find<QLabel>(merge, "zoomLabel")->text(), "2");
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

TEST_F(MergeWindowTest, MissingBitmapBackgroundStopsThePreview) {
    WritePasses(192, 128);
    frmMerge& merge = Merge();
    ASSERT_TRUE(Find<QCheckBox>(merge, "TGbmp")->isChecked());
    Find<QPushButton>(merge, "PreviewButton")->click();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("Module: LoadImages"), std::string::npos);
    EXPECT_FALSE(Find<MergeViewShape>(merge, "ViewShape")->isEnabled());
}

TEST_F(MergeWindowTest, ValuesTravelBetweenWindowAndScene) {
    scene.HazeColour = Rgb(1, 2, 3);
    scene.HalfHeight = 12;
    scene.WaterShadows = kFalse;
    frmMerge& merge = Merge();
    EXPECT_EQ(Find<ColourButton>(merge, "HazeColour")->Value(), Rgb(1, 2, 3));
    EXPECT_EQ(Find<QLineEdit>(merge, "Halfheight")->text(), "12");
    EXPECT_FALSE(Find<QCheckBox>(merge, "WaterShadows")->isChecked());

    Find<QLineEdit>(merge, "HazeDensity")->setText("33");
    Find<QLineEdit>(merge, "ShadowLightness")->setText("x");
    Main().App().document.CommitPendingEdits(); // the window is shown: its values are taken
    EXPECT_EQ(scene.FogDensity, 33);
    EXPECT_EQ(scene.ShadowLightness, 0);

    dialogs.colours = {Rgb(9, 8, 7)};
    Find<ColourButton>(merge, "ShadowColour")->click(); // a chosen colour reaches the scene at once
    EXPECT_EQ(scene.ShadowColour, Rgb(9, 8, 7));
}

TEST_F(MergeWindowTest, GenerateWritesTheFinalImageWithTheWindowsValues) {
    WritePasses(192, 128);
    frmMerge& merge = Merge();
    Find<QCheckBox>(merge, "TGbmp")->setChecked(false);
    Find<QLineEdit>(merge, "ShadowLightness")->setText("70");
    Find<QPushButton>(merge, "PreviewButton")->click();
    const int loads = ThumbnailLoads();
    Find<QPushButton>(merge, "MergeFiles")->click();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(scene.ShadowLightness, 70);
    const std::string final = ReadFileBytes((Scenes() / "Arbolith-Final.tga").string());
    ASSERT_EQ(final.size(), 18u + 192 * 128 * 3);
    // The first pixel is the tree's.
    EXPECT_EQ(final.substr(18, 3), std::string("\x32\x64\xC8", 3));

    // The merged image is shown; merging again replaces it.
    ASSERT_EQ(ImageWindows().size(), 1u);
    EXPECT_EQ(ImageWindows()[0]->ImagePath(), (Scenes() / "Arbolith-Final.tga").string());
    EXPECT_TRUE(ImageWindows()[0]->HasImage());
    Find<QPushButton>(merge, "MergeFiles")->click();
    EXPECT_EQ(ImageWindows().size(), 1u);

    // The merge leaves the preview's thumbnails as they were.
    Find<QPushButton>(merge, "PreviewButton")->click();
    EXPECT_EQ(ThumbnailLoads(), loads);
    EXPECT_EQ(Shown(Find<QLabel>(merge, "picOutput"), 10, 10), qRgb(200, 100, 50));

    // A merge that stops says why and shows no image.
    ImageWindows()[0]->close();
    fs::remove(Scenes() / "Arbolith-R3.tga");
    Find<QPushButton>(merge, "MergeFiles")->click();
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Cannot Open Shadow Mask Image"});
    EXPECT_TRUE(ImageWindows().empty());
}

} // namespace
} // namespace arbolith::testing
