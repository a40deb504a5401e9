// File > Export glTF...: the dialog's choices reach the export, Browse names the file, and an
// export of the demo scene writes it and says what was left as bounding boxes.
#include "ui_fixture.h"

#include "core/working_folders.h"
#include "library/library_file.h"
#include "ui/frmExportGltf.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <filesystem>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

class ExportGltfDialogTest : public UiFixture {
  protected:
    // Seeds the home folder from the data folder and creates the working folders, so library.olf
    // and Scenes/Demo.sce exist before OpenDemo reads them.
    ExportGltfDialogTest() {
        EXPECT_TRUE(SeedProgramFolder(home.path().string(), ARBOLITH_DATA_DIR).Done());
        CreateWorkingFolders(home.path().string());
    }
    void OpenDemo() {
        // The program reads the library at start-up; the fixture's scene starts without one.
        ASSERT_TRUE(ImportPOVLibrary(scene.Library, (home.path() / "library.olf").string(), ui));
        ASSERT_TRUE(Main().OpenScene((home.path() / "Scenes" / "Demo.sce").string()));
    }
};

// Checks the dialog's starting options, then sets every control and checks that each choice
// reaches the returned options.
TEST_F(ExportGltfDialogTest, TheChoicesBecomeTheExportOptions) {
    OpenDemo();
    ASSERT_NE(Main().Item("mnuExportGltf"), nullptr);
    frmExportGltf dialog(Main().App(), &Main());
    const GltfExportOptions defaults = dialog.Options();
    EXPECT_EQ(defaults.Level, 0);
    EXPECT_TRUE(defaults.Terrain);
    EXPECT_EQ(defaults.Instancing, GltfInstancing::Extension);
    EXPECT_FALSE(defaults.Culled);
    EXPECT_TRUE(defaults.Frame.IsStill());
    // With a still frame chosen, the frame number box stays disabled.
    EXPECT_FALSE(Find<QSpinBox>(dialog, "txtFrame")->isEnabled());

    // Index 3 of the level list gives Level 3, and index 1 of the instancing list gives Nodes.
    Find<QComboBox>(dialog, "lstLevel")->setCurrentIndex(3);
    Find<QComboBox>(dialog, "lstInstancing")->setCurrentIndex(1);
    Find<QCheckBox>(dialog, "chkTerrain")->setChecked(false);
    Find<QCheckBox>(dialog, "chkCulled")->setChecked(true);
    // The camera list holds more entries than there are flight paths, so index 1 exists whenever
    // the scene has a path.
    ASSERT_GT(Find<QComboBox>(dialog, "lstCameraPath")->count(), scene.FlightPathCount());
    // The frame checks run only if the demo scene has a flight path; choosing one enables the
    // frame box.
    if (scene.FlightPathCount() > 0) {
        Find<QComboBox>(dialog, "lstCameraPath")->setCurrentIndex(1);
        EXPECT_TRUE(Find<QSpinBox>(dialog, "txtFrame")->isEnabled());
        Find<QSpinBox>(dialog, "txtFrame")->setValue(7);
    }
    const GltfExportOptions chosen = dialog.Options();
    EXPECT_EQ(chosen.Level, 3);
    EXPECT_FALSE(chosen.Terrain);
    EXPECT_EQ(chosen.Instancing, GltfInstancing::Nodes);
    EXPECT_TRUE(chosen.Culled);
    if (scene.FlightPathCount() > 0) {
        EXPECT_EQ(chosen.Frame.Frame, 7);
        EXPECT_EQ(chosen.Frame.CameraPathIndex, 1);
    }
}

TEST_F(ExportGltfDialogTest, ExportWritesTheFileNamedThroughBrowse) {
    OpenDemo();
    frmExportGltf dialog(Main().App(), &Main());
    const std::string path = (home.path() / "valley.gltf").string();
    dialogs.answers.push_back(path);
    Find<QPushButton>(dialog, "cmdBrowse")->click();
    EXPECT_EQ(dialog.FileName(), path);
    ASSERT_TRUE(dialog.ExportClick());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(fs::exists(home.path() / "valley.bin"));
    EXPECT_EQ(Find<QProgressBar>(dialog, "prgExport")->value(),
              Find<QProgressBar>(dialog, "prgExport")->maximum());
    ASSERT_FALSE(ui.Messages().empty());
    const std::string said = ui.Messages().back();
    EXPECT_NE(said.find("Exported"), std::string::npos) << said;
    // The last message must mention both the export and the items written only as bounding boxes.
    EXPECT_NE(said.find("bounding box"), std::string::npos) << said; // the cottage, rocks, boats
}

} // namespace
} // namespace arbolith::testing
