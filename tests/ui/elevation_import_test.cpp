/*
 * Imports terrain through the main form's import command and checks the terrain file the scene
 * ends up using, the file written under the home folder and any messages shown. File dialog and
 * yes/no answers are queued on the fixture beforehand, and each call consumes them. The crop step
 * goes through the form's chooseCrop hook, which a test replaces to record what was asked. The
 * last test builds the crop dialog directly over a made-up preview and checks its clamping and
 * centring.
 */
#include "ui_fixture.h"

#include "ui/frmElevationCrop.h"

#include <QSpinBox>
#include <QTest>

#include <filesystem>

namespace arbolith::testing {
namespace {

using ElevationImportTest = UiFixture;

// Every fixture path below is appended to this folder, taken from the ARBOLITH_FIXTURES_DIR macro.
const std::string kFixtures = ARBOLITH_FIXTURES_DIR;

// A 129x129 .ter file is resampled to 257 after the queued Yes, and the copy is named with a _257
// suffix under Terrains. Min below max shows that real heights were loaded.
TEST_F(ElevationImportTest, ATerrainOfAnotherSizeIsResampledWhenTheUserAgrees) {
    frmMain& main = Main();
    dialogs.answers.push_back(kFixtures + "/terrain-ter/gdal362_129x129.ter");
    ui.answers.push_back(Answer::Yes);
    main.ImportTerrainCommand();
    EXPECT_EQ(scene.TerrainFile, "Terrains/gdal362_129x129_257.ter");
    EXPECT_TRUE(std::filesystem::exists(home.File("Terrains/gdal362_129x129_257.ter")));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_LT(scene.MinAltitude, scene.MaxAltitude);
}

TEST_F(ElevationImportTest, ElevationDataBecomesTheChosenSquare) {
    frmMain& main = Main();
    std::vector<std::string> asked;
    std::optional<CropRect> answer;
    // Replaces the crop dialog: it records the file name, raster size and preview size, then
    // returns answer, where an empty optional acts as Cancel.
    main.chooseCrop = [&](const std::string& path, const ElevationRaster& preview, int w, int h) {
        asked.push_back(std::filesystem::path(path).filename().string() + " " + std::to_string(w) +
                        "x" + std::to_string(h) + " preview " + std::to_string(preview.Width) +
                        "x" + std::to_string(preview.Height));
        return answer;
    };
    const std::string dem = kFixtures + "/elevation-gdal/plane_utm.tif";
    scene.TerrainFile = "old.ter";

    dialogs.answers.push_back(dem); // Cancel in the crop dialog
    main.ImportTerrainCommand();
    // The 5x5 test raster is small enough that the preview has the same size.
    EXPECT_EQ(asked, std::vector<std::string>{"plane_utm.tif 5x5 preview 5x5"});
    EXPECT_EQ(scene.TerrainFile, "old.ter");

    // A partial crop adds its X, Y and size to the name: 1, 1, 3x3 gives plane_utm_1_1_3x3_257.
    answer = CropRect{1, 1, 3, 3};
    dialogs.answers.push_back(dem);
    main.ImportTerrainCommand();
    EXPECT_EQ(scene.TerrainFile, "Terrains/plane_utm_1_1_3x3_257.ter");
    answer = CropRect{0, 0, 5, 5}; // the whole raster keeps the plain name
    dialogs.answers.push_back(dem);
    main.ImportTerrainCommand();
    EXPECT_EQ(scene.TerrainFile, "Terrains/plane_utm_257.ter");
    EXPECT_TRUE(ui.Messages().empty());

    dialogs.answers.push_back(kFixtures + "/elevation-gdal/not_a_raster.tif");
    main.ImportTerrainCommand();
    ASSERT_EQ(ui.Messages().size(), 1u);
    // rfind from position 0 tests only whether the message starts with this text.
    EXPECT_EQ(ui.Messages()[0].rfind("Cannot Import Elevation Data\r(", 0), 0u);
    EXPECT_EQ(scene.TerrainFile, "Terrains/plane_utm_257.ter");
    EXPECT_EQ(asked.size(), 3u); // no crop offered for a file that cannot be read
}

TEST_F(ElevationImportTest, CropDialogStartsCentredAndFollowsTheMouseAndTheBoxes) {
    TestApplication();
    ElevationRaster preview;
    preview.Width = 40;
    preview.Height = 20;
    // 40 * 20 = 800 heights, one per preview cell.
    preview.Heights.assign(800, 1.0f);
    frmElevationCrop dialog("/data/dem.tif", preview, 4000, 2000);
    dialog.show();
    // The crop starts as the largest centred square: side min(4000, 2000) = 2000, X = (4000 -
    // 2000) / 2 = 1000, Y = 0.
    EXPECT_EQ(dialog.Crop().X, 1000);
    EXPECT_EQ(dialog.Crop().Y, 0);
    EXPECT_EQ(dialog.Crop().W, 2000);
    EXPECT_EQ(Find<QSpinBox>(dialog, "txtCropX")->value(), 1000);

    Find<QSpinBox>(dialog, "txtCropSize")->setValue(500);
    // Shrinking the size keeps the top-left corner rather than re-centring.
    EXPECT_EQ(dialog.Crop().W, 500);
    EXPECT_EQ(dialog.Crop().H, 500);
    EXPECT_EQ(dialog.Crop().X, 1000);

    // The picture shows the 2:1 raster across its width: its middle is the raster's middle.
    const QSize side = Find<CropPicture>(dialog, "picCrop")->size();
    QTest::mouseClick(Find<CropPicture>(dialog, "picCrop"), Qt::LeftButton, {},
                      QPoint(side.width() / 2, side.height() / 2));
    // The click centres the 500 square on the raster's middle: 2000 - 250 = 1750 and 1000 - 250 =
    // 750.
    EXPECT_EQ(dialog.Crop().X, 1750);
    EXPECT_EQ(dialog.Crop().Y, 750);
    EXPECT_EQ(Find<QSpinBox>(dialog, "txtCropY")->value(), dialog.Crop().Y);

    // Typed numbers that would leave the raster are brought back inside.
    Find<QSpinBox>(dialog, "txtCropX")->setValue(3900);
    // X is clamped to 4000 - 500 = 3500 so the square stays inside the raster, and the spin box
    // shows the clamped value.
    EXPECT_EQ(dialog.Crop().X, 3500);
    EXPECT_EQ(Find<QSpinBox>(dialog, "txtCropX")->value(), 3500);
}

} // namespace
} // namespace arbolith::testing
