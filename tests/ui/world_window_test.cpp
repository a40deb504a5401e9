#include "ui_fixture.h"

#include "scenefile/scene_file.h"
#include "ui/colour_button.h"
#include "ui/frmPOVWorld.h"
#include "ui/frmParameters.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

namespace arbolith::testing {
namespace {

class WorldWindowTest : public UiFixture {
  protected:
    frmPOVWorld& World() {
        Main().ShowWorldWindow();
        return *Main().POVWorld();
    }
    // A click on an entry, as the user makes it.
    static void Click(QListWidget* list, int row) {
        const QRect place = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }
    static void Type(QLineEdit* box, const char* text) {
        box->clear();
        QTest::keyClicks(box, text);
    }
    static std::vector<std::string> Entries(const QListWidget* list) {
        std::vector<std::string> entries;
        for (int i = 0; i < list->count(); ++i) {
            entries.push_back(list->item(i)->text().toStdString());
        }
        return entries;
    }
    std::vector<float> FogDensities() const {
        std::vector<float> values;
        for (const FogLayer& layer : scene.FogLayers) values.push_back(layer.Thickness);
        return values;
    }
};

TEST_F(WorldWindowTest, StartUpStoresTheWindowsFirstValuesIntoTheScene) {
    scene.SunHead = 0;
    scene.SunAltitude = 0;
    scene.SkyColour = 0;
    scene.WaterColour = 0;
    scene.Season = SeasonOfYear::Winter;
    scene.UseReverseLight = kFalse;
    scene.WaterWaveHeight = 0;
    Main();
    EXPECT_EQ(scene.SunHead, 90);
    EXPECT_EQ(scene.SunAltitude, 45);
    EXPECT_EQ(scene.SunColour, Rgb(255, 255, 253));
    EXPECT_EQ(scene.AmbientColour, Rgb(240, 240, 255));
    EXPECT_EQ(scene.SkyColour, Rgb(80, 160, 255));
    EXPECT_EQ(scene.TerrainColour, Rgb(0, 128, 0));
    EXPECT_EQ(scene.WaterColour, Rgb(0, 96, 112));
    EXPECT_EQ(scene.Season, SeasonOfYear::Summer);
    EXPECT_TRUE(IsSet(scene.UseReverseLight));
    EXPECT_FALSE(IsSet(scene.InfiniteWater));
    EXPECT_EQ(scene.WaterWaveHeight, 5);
    EXPECT_EQ(scene.WaterSwirliness, 0);
    EXPECT_TRUE(scene.FogLayers.empty());
    // The window opens with the main window.
    EXPECT_TRUE(Main().POVWorld()->isVisible());
}

TEST_F(WorldWindowTest, LayerEditsStayInTheLayerTheyWereMadeIn) {
    frmPOVWorld& world = World();
    world.fogNew->click();
    world.fogNew->click();
    ASSERT_EQ(Entries(world.lstFog), (std::vector<std::string>{"Fog 1", "Fog 2"}));
    EXPECT_EQ(world.CurrentFog(), 2);
    EXPECT_EQ(world.fogDensity->text(), "30");
    EXPECT_TRUE(world.fogGround->isChecked());

    Click(world.lstFog, 0);
    Type(world.fogDensity, "55");
    world.fogConstant->setChecked(true);
    world.fogTurbulence->setValue(7);
    Click(world.lstFog, 1);
    EXPECT_EQ(FogDensities(), (std::vector<float>{55, 30}));
    EXPECT_EQ(scene.FogLayers[0].Type, FogType::Constant);
    EXPECT_EQ(scene.FogLayers[0].Turbulence, 7);
    EXPECT_EQ(world.fogDensity->text(), "30");
    EXPECT_TRUE(world.fogGround->isChecked());
    EXPECT_EQ(world.fogTurbulence->value(), 0);

    // "Add" keeps the edit of the layer shown before it, and shows the new one.
    Type(world.fogDensity, "7x");
    world.fogNew->click();
    EXPECT_EQ(FogDensities(), (std::vector<float>{55, 7, 30}));
    EXPECT_EQ(world.lstFog->currentRow(), 2);
    EXPECT_EQ(world.CurrentFog(), 3);
    EXPECT_EQ(scene.FogLayers[2], scene.FogTemplate);
}

TEST_F(WorldWindowTest, WithoutASelectedLayerItsControlsAreOffAndStoreNoLayer) {
    frmPOVWorld& world = World();
    world.fogNew->click();
    EXPECT_TRUE(world.fogDensity->isEnabled());
    world.cloudNew->click(); // rebuilding both lists leaves only the new cloud layer selected
    EXPECT_TRUE(world.cloudCoverage->isEnabled());
    EXPECT_FALSE(world.fogDensity->isEnabled());
    const std::vector<FogLayer> fog = scene.FogLayers;
    const std::vector<CloudLayer> clouds = scene.CloudLayers;

    Main().Item("mnuPOVWorld")->trigger(); // rebuilds the lists: nothing selected
    EXPECT_EQ(world.CurrentFog(), 0);
    EXPECT_EQ(world.CurrentCloud(), 0);
    for (QWidget* control : std::initializer_list<QWidget*>{
             world.fogDensity, world.fogColour, world.fogGround, world.fogTurbulence, world.fogOn,
             world.cloudHeight, world.cloudCumulus, world.cloudCoverage, world.cloudColour}) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    EXPECT_TRUE(world.fogNew->isEnabled());
    EXPECT_TRUE(world.lstCloud->isEnabled());

    world.fogDensity->setText("99");
    world.cloudHeight->setText("99");
    world.StoreForm();
    EXPECT_EQ(scene.FogLayers, fog);
    EXPECT_EQ(scene.CloudLayers, clouds);
}

TEST_F(WorldWindowTest, DeletingALayerAsksAndClosesTheGap) {
    frmPOVWorld& world = World();
    for (const char* density : {"1", "2", "3"}) {
        world.fogNew->click();
        Type(world.fogDensity, density);
    }
    Click(world.lstFog, 1);

    ui.answers = {Answer::No};
    world.fogDelete->click();
    EXPECT_EQ(FogDensities(), (std::vector<float>{1, 2, 3}));
    ASSERT_FALSE(ui.calls.empty());
    EXPECT_EQ(ui.calls.back().kind, "ask");
    EXPECT_EQ(ui.calls.back().text, "Delete this Fog Layer?");
    EXPECT_EQ(ui.calls.back().icon, MessageIcon::Question);

    ui.answers = {Answer::Yes};
    world.fogDelete->click();
    EXPECT_EQ(FogDensities(), (std::vector<float>{1, 3}));
    EXPECT_EQ(Entries(world.lstFog), (std::vector<std::string>{"Fog 1", "Fog 2"}));
    EXPECT_EQ(world.CurrentFog(), 0);
    EXPECT_FALSE(world.fogDensity->isEnabled());

    // With nothing selected there is nothing to ask about.
    const std::size_t asked = ui.calls.size();
    world.fogDelete->click();
    EXPECT_EQ(ui.calls.size(), asked);
    EXPECT_EQ(scene.FogCount(), 2);

    // The last remaining cloud layer goes too.
    world.cloudNew->click();
    ui.answers = {Answer::Yes};
    world.cloudDelete->click();
    EXPECT_EQ(ui.calls.back().text, "Delete this Cloud Layer?");
    EXPECT_TRUE(scene.CloudLayers.empty());
    EXPECT_EQ(world.lstCloud->count(), 0);
}

TEST_F(WorldWindowTest, CloudControlsStoreAndShowEveryField) {
    frmPOVWorld& world = World();
    world.cloudNew->click();
    EXPECT_EQ(world.cloudCoverage->value(), 50);
    EXPECT_EQ(world.cloudHeight->text(), "150");
    EXPECT_EQ(world.cloudTurbulence->value(), 5);

    world.cloudCumulus->setChecked(true);
    world.cloudCoverage->setValue(40);
    Type(world.cloudHeight, "212.5");
    Type(world.cloudxWind, "-3");
    Type(world.cloudYWind, "wind");
    world.cloudOn->setChecked(false);
    world.cloudTransparency->setValue(4);
    world.cloudSwirliness->setValue(9);
    world.cloudNew->click();
    const CloudLayer& edited = scene.CloudLayers[0];
    EXPECT_EQ(edited.Type, CloudType::Cumulus);
    EXPECT_EQ(edited.Coverage, 40);
    EXPECT_EQ(edited.Height, 212.5f);
    EXPECT_EQ(edited.WindX, -3);
    EXPECT_EQ(edited.WindY, 0); // not a number
    EXPECT_FALSE(IsSet(edited.On));
    EXPECT_EQ(edited.Transparency, 4);
    EXPECT_EQ(edited.Swirliness, 9);

    Click(world.lstCloud, 0);
    EXPECT_TRUE(world.cloudCumulus->isChecked());
    scene.CloudLayers[1].Type = CloudType::Cirrus;
    Click(world.lstCloud, 1);
    EXPECT_TRUE(world.cloudCirrus->isChecked());
    Click(world.lstCloud, 0);
    EXPECT_TRUE(world.cloudCumulus->isChecked());
    EXPECT_EQ(world.cloudHeight->text(), "212.5");
    EXPECT_FALSE(world.cloudOn->isChecked());
    EXPECT_EQ(world.cloudSwirliness->value(), 9);
}

TEST_F(WorldWindowTest, ColourButtonsTakeTheChosenColourIntoTheSceneAtOnce) {
    frmPOVWorld& world = World();
    dialogs.colours = {Rgb(1, 2, 3)};
    world.BackColour->click();
    EXPECT_EQ(dialogs.calls.back().kind, "colour");
    EXPECT_EQ(dialogs.calls.back().initialPath, std::to_string(Rgb(80, 160, 255)));
    EXPECT_EQ(world.BackColour->Value(), Rgb(1, 2, 3));
    EXPECT_EQ(scene.SkyColour, Rgb(1, 2, 3));

    world.WaterColour->click(); // cancelled
    EXPECT_EQ(world.WaterColour->Value(), Rgb(0, 96, 112));
}

TEST_F(WorldWindowTest, PendingEditsAreStoredOnlyWhileTheWindowIsShown) {
    frmPOVWorld& world = World();
    Type(world.SunAlt, "12");
    world.SeasonBox->setCurrentIndex(3);
    world.InifiniteWater->setChecked(true);
    world.waveSwirliness->setValue(6);
    Main().App().document.CommitPendingEdits();
    EXPECT_EQ(scene.SunAltitude, 12);
    EXPECT_EQ(scene.Season, SeasonOfYear::Winter);
    EXPECT_TRUE(IsSet(scene.InfiniteWater));
    EXPECT_EQ(scene.WaterSwirliness, 6);

    Type(world.SunHead, "200");
    world.SubWindow()->move(37, 41);
    world.SubWindow()->close(); // closing stores too, then the window only hides
    EXPECT_EQ(scene.SunHead, 200);
    EXPECT_FALSE(world.isVisible());
    EXPECT_EQ(settings.Get("Settings", "POVWorldLeft", ""), "37");
    EXPECT_EQ(settings.Get("Settings", "POVWorldTop", ""), "41");
    world.SunHead->setText("5");
    Main().App().document.CommitPendingEdits();
    EXPECT_EQ(scene.SunHead, 200);
}

TEST_F(WorldWindowTest, ReopeningTheWindowKeepsEditsNotYetStored) {
    frmPOVWorld& world = World();
    Type(world.SunHead, "123");
    Main().Item("mnuPOVWorld")->trigger();
    EXPECT_EQ(world.SunHead->text(), "123");
    EXPECT_EQ(scene.SunHead, 123);
}

TEST_F(WorldWindowTest, LoadingASceneRefreshesTheShownWindow) {
    SceneState saved = scene;
    saved.SunHead = 33;
    saved.Waterlevel = -4.5f;
    saved.FogLayers = {scene.FogTemplate, scene.FogTemplate};
    saved.CloudLayers = {scene.CloudTemplate};
    const std::string path = (home.path() / "world.sce").string();
    ASSERT_TRUE(SaveSceneFile(saved, path, ui, settings));

    frmPOVWorld& world = World();
    world.fogNew->click();
    ASSERT_TRUE(Main().OpenScene(path));
    EXPECT_EQ(Entries(world.lstFog), (std::vector<std::string>{"Fog 1", "Fog 2"}));
    EXPECT_EQ(Entries(world.lstCloud), (std::vector<std::string>{"Layer 1"}));
    EXPECT_EQ(world.CurrentFog(), 0);
    EXPECT_EQ(world.SunHead->text(), "33");
    EXPECT_EQ(world.WaterLevelBox->text(), "-4.5");
}

} // namespace
} // namespace arbolith::testing
