/*
 * Drives the world window through its own widgets, found by object name, and checks what reaches
 * the shared scene, the recorded message-box and dialog calls, and the settings store. Each test
 * opens the window through World(), then clicks, types or sets values as a user would, and reads
 * back scene fields or widget state. The scene keeps fog and cloud layers as vectors, while the
 * window shows one selected layer at a time. Most tests therefore check that an edit lands in the
 * layer that was shown before the selection moved. The answers queued in ui.answers decide what
 * each confirmation returns.
 */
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
    // Shows the window first, then dereferences POVWorld() unchecked, so every test gets a window
    // that is already visible.
    frmPOVWorld& World() {
        Main().ShowWorldWindow();
        return *Main().POVWorld();
    }
    // A click on an entry, as the user makes it.
    static void Click(QListWidget* list, int row) {
        // The item rect is in viewport coordinates, so the click goes to the viewport and the
        // list's own selection handling runs as it would for a real click.
        const QRect place = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }
    // Clearing first makes the keys replace the text rather than append to it, and keyClicks sends
    // real key events so the box's edit signals fire.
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
    // Thickness is the value the fogDensity box shows, so this lets tests compare typed densities
    // with every stored layer in order.
    std::vector<float> FogDensities() const {
        std::vector<float> values;
        for (const FogLayer& layer : scene.FogLayers) values.push_back(layer.Thickness);
        return values;
    }
};

// Zeroes fields before Main() builds the windows, so values that come back equal to the window's
// start values prove start-up copied the form into the scene, not the scene into the form.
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
    Find<QPushButton>(world, "fogNew")->click();
    Find<QPushButton>(world, "fogNew")->click();
    ASSERT_EQ(Entries(Find<QListWidget>(world, "lstFog")),
              (std::vector<std::string>{"Fog 1", "Fog 2"}));
    // CurrentFog counts from 1 and uses 0 for no layer, so after two adds it is 2 while the list
    // row is 1.
    EXPECT_EQ(world.CurrentFog(), 2);
    EXPECT_EQ(Find<QLineEdit>(world, "fogDensity")->text(), "30");
    EXPECT_TRUE(Find<QRadioButton>(world, "fogGround")->isChecked());

    Click(Find<QListWidget>(world, "lstFog"), 0);
    Type(Find<QLineEdit>(world, "fogDensity"), "55");
    Find<QRadioButton>(world, "fogConstant")->setChecked(true);
    Find<QSlider>(world, "fogTurbulence")->setValue(7);
    // Moving to row 1 is what stores the three edits into layer 0 and loads layer 1 into the
    // controls, giving densities 55 then 30.
    Click(Find<QListWidget>(world, "lstFog"), 1);
    EXPECT_EQ(FogDensities(), (std::vector<float>{55, 30}));
    EXPECT_EQ(scene.FogLayers[0].Type, FogType::Constant);
    EXPECT_EQ(scene.FogLayers[0].Turbulence, 7);
    EXPECT_EQ(Find<QLineEdit>(world, "fogDensity")->text(), "30");
    EXPECT_TRUE(Find<QRadioButton>(world, "fogGround")->isChecked());
    EXPECT_EQ(Find<QSlider>(world, "fogTurbulence")->value(), 0);

    // "Add" keeps the edit of the layer shown before it, and shows the new one.
    Type(Find<QLineEdit>(world, "fogDensity"), "7x");
    // Layer 1 is shown holding "7x"; Add stores the leading number 7 into it, then appends a
    // template layer with density 30, so the order is 55, 7, 30.
    Find<QPushButton>(world, "fogNew")->click();
    EXPECT_EQ(FogDensities(), (std::vector<float>{55, 7, 30}));
    EXPECT_EQ(Find<QListWidget>(world, "lstFog")->currentRow(), 2);
    EXPECT_EQ(world.CurrentFog(), 3);
    EXPECT_EQ(scene.FogLayers[2], scene.FogTemplate);
}

TEST_F(WorldWindowTest, WithoutASelectedLayerItsControlsAreOffAndStoreNoLayer) {
    frmPOVWorld& world = World();
    Find<QPushButton>(world, "fogNew")->click();
    EXPECT_TRUE(Find<QLineEdit>(world, "fogDensity")->isEnabled());
    Find<QPushButton>(world, "cloudNew")
        ->click(); // rebuilding both lists leaves only the new cloud layer selected
    EXPECT_TRUE(Find<QSlider>(world, "cloudCoverage")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(world, "fogDensity")->isEnabled());
    // Copies taken while the layers are unselected-to-be, to prove the StoreForm below leaves both
    // vectors untouched.
    const std::vector<FogLayer> fog = scene.FogLayers;
    const std::vector<CloudLayer> clouds = scene.CloudLayers;

    Main().Item("mnuPOVWorld")->trigger(); // rebuilds the lists: nothing selected
    EXPECT_EQ(world.CurrentFog(), 0);
    EXPECT_EQ(world.CurrentCloud(), 0);
    // Lists the layer controls for fog and then cloud; the failure message names whichever one is
    // still enabled.
    for (QWidget* control : std::initializer_list<QWidget*>{
             Find<QLineEdit>(world, "fogDensity"), Find<ColourButton>(world, "fogColour"),
             Find<QRadioButton>(world, "fogGround"), Find<QSlider>(world, "fogTurbulence"),
             Find<QCheckBox>(world, "fogOn"), Find<QLineEdit>(world, "cloudHeight"),
             Find<QRadioButton>(world, "cloudCumulus"), Find<QSlider>(world, "cloudCoverage"),
             Find<ColourButton>(world, "cloudColour")}) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    // The add buttons and the lists stay usable, so a layer can still be created or chosen with
    // nothing selected.
    EXPECT_TRUE(Find<QPushButton>(world, "fogNew")->isEnabled());
    EXPECT_TRUE(Find<QListWidget>(world, "lstCloud")->isEnabled());

    // setText writes even into a disabled box; StoreForm must still ignore these values because no
    // layer index is selected.
    Find<QLineEdit>(world, "fogDensity")->setText("99");
    Find<QLineEdit>(world, "cloudHeight")->setText("99");
    world.StoreForm();
    EXPECT_EQ(scene.FogLayers, fog);
    EXPECT_EQ(scene.CloudLayers, clouds);
}

TEST_F(WorldWindowTest, DeletingALayerAsksAndClosesTheGap) {
    frmPOVWorld& world = World();
    // Each add shows the new layer, so each typed density is stored into that layer by the next
    // add or by the click below.
    for (const char* density : {"1", "2", "3"}) {
        Find<QPushButton>(world, "fogNew")->click();
        Type(Find<QLineEdit>(world, "fogDensity"), density);
    }
    // Selecting the middle layer also stores the "3" typed into the third layer.
    Click(Find<QListWidget>(world, "lstFog"), 1);

    // A No answer leaves all three layers in place, but the question is still recorded in
    // ui.calls.
    ui.answers = {Answer::No};
    Find<QPushButton>(world, "fogDelete")->click();
    EXPECT_EQ(FogDensities(), (std::vector<float>{1, 2, 3}));
    ASSERT_FALSE(ui.calls.empty());
    EXPECT_EQ(ui.calls.back().kind, "ask");
    EXPECT_EQ(ui.calls.back().text, "Delete this Fog Layer?");
    EXPECT_EQ(ui.calls.back().icon, MessageIcon::Question);

    ui.answers = {Answer::Yes};
    Find<QPushButton>(world, "fogDelete")->click();
    // The middle layer is removed and the list is rebuilt with names numbered by position, so the
    // old "Fog 3" now shows as "Fog 2" and nothing is selected.
    EXPECT_EQ(FogDensities(), (std::vector<float>{1, 3}));
    EXPECT_EQ(Entries(Find<QListWidget>(world, "lstFog")),
              (std::vector<std::string>{"Fog 1", "Fog 2"}));
    EXPECT_EQ(world.CurrentFog(), 0);
    EXPECT_FALSE(Find<QLineEdit>(world, "fogDensity")->isEnabled());

    // With nothing selected there is nothing to ask about.
    const std::size_t asked = ui.calls.size();
    // With CurrentFog at 0 the delete returns before asking, so no call is recorded.
    Find<QPushButton>(world, "fogDelete")->click();
    EXPECT_EQ(ui.calls.size(), asked);
    EXPECT_EQ(scene.FogCount(), 2);

    // The last remaining cloud layer goes too.
    Find<QPushButton>(world, "cloudNew")->click();
    ui.answers = {Answer::Yes};
    Find<QPushButton>(world, "cloudDelete")->click();
    EXPECT_EQ(ui.calls.back().text, "Delete this Cloud Layer?");
    EXPECT_TRUE(scene.CloudLayers.empty());
    EXPECT_EQ(Find<QListWidget>(world, "lstCloud")->count(), 0);
}

TEST_F(WorldWindowTest, CloudControlsStoreAndShowEveryField) {
    frmPOVWorld& world = World();
    Find<QPushButton>(world, "cloudNew")->click();
    EXPECT_EQ(Find<QSlider>(world, "cloudCoverage")->value(), 50);
    EXPECT_EQ(Find<QLineEdit>(world, "cloudHeight")->text(), "150");
    EXPECT_EQ(Find<QSlider>(world, "cloudTurbulence")->value(), 5);

    Find<QRadioButton>(world, "cloudCumulus")->setChecked(true);
    Find<QSlider>(world, "cloudCoverage")->setValue(40);
    Type(Find<QLineEdit>(world, "cloudHeight"), "212.5");
    Type(Find<QLineEdit>(world, "cloudxWind"), "-3");
    Type(Find<QLineEdit>(world, "cloudYWind"), "wind");
    Find<QCheckBox>(world, "cloudOn")->setChecked(false);
    Find<QSlider>(world, "cloudTransparency")->setValue(4);
    Find<QSlider>(world, "cloudSwirliness")->setValue(9);
    // The second add stores every field of layer 0 before it shows the new layer, so layer 0 can
    // be read back here.
    Find<QPushButton>(world, "cloudNew")->click();
    const CloudLayer& edited = scene.CloudLayers[0];
    EXPECT_EQ(edited.Type, CloudType::Cumulus);
    EXPECT_EQ(edited.Coverage, 40);
    EXPECT_EQ(edited.Height, 212.5f);
    EXPECT_EQ(edited.WindX, -3);
    EXPECT_EQ(edited.WindY, 0); // not a number
    EXPECT_FALSE(IsSet(edited.On));
    EXPECT_EQ(edited.Transparency, 4);
    EXPECT_EQ(edited.Swirliness, 9);

    Click(Find<QListWidget>(world, "lstCloud"), 0);
    EXPECT_TRUE(Find<QRadioButton>(world, "cloudCumulus")->isChecked());
    // Changing the scene directly proves that selecting row 1 loads the type from the scene and
    // not from radio-button state left over in the form.
    scene.CloudLayers[1].Type = CloudType::Cirrus;
    Click(Find<QListWidget>(world, "lstCloud"), 1);
    EXPECT_TRUE(Find<QRadioButton>(world, "cloudCirrus")->isChecked());
    // Returning to row 0 must restore every edited field, including the unchecked On box and the
    // swirliness slider.
    Click(Find<QListWidget>(world, "lstCloud"), 0);
    EXPECT_TRUE(Find<QRadioButton>(world, "cloudCumulus")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(world, "cloudHeight")->text(), "212.5");
    EXPECT_FALSE(Find<QCheckBox>(world, "cloudOn")->isChecked());
    EXPECT_EQ(Find<QSlider>(world, "cloudSwirliness")->value(), 9);
}

TEST_F(WorldWindowTest, ColourButtonsTakeTheChosenColourIntoTheSceneAtOnce) {
    frmPOVWorld& world = World();
    dialogs.colours = {Rgb(1, 2, 3)};
    Find<ColourButton>(world, "BackColour")->click();
    EXPECT_EQ(dialogs.calls.back().kind, "colour");
    // The colour dialog opens with the current sky colour, which the fake records as a number
    // string in initialPath.
    EXPECT_EQ(dialogs.calls.back().initialPath, std::to_string(Rgb(80, 160, 255)));
    EXPECT_EQ(Find<ColourButton>(world, "BackColour")->Value(), Rgb(1, 2, 3));
    EXPECT_EQ(scene.SkyColour, Rgb(1, 2, 3));

    // The one colour queued above was taken by the first click, so this dialog returns nothing and
    // the water button keeps its start value.
    Find<ColourButton>(world, "WaterColour")->click(); // cancelled
    EXPECT_EQ(Find<ColourButton>(world, "WaterColour")->Value(), Rgb(0, 96, 112));
}

TEST_F(WorldWindowTest, PendingEditsAreStoredOnlyWhileTheWindowIsShown) {
    frmPOVWorld& world = World();
    Type(Find<QLineEdit>(world, "SunAlt"), "12");
    // Index 3 of SeasonBox maps to Winter, as the check below shows.
    Find<QComboBox>(world, "SeasonBox")->setCurrentIndex(3);
    Find<QCheckBox>(world, "InifiniteWater")->setChecked(true);
    Find<QSlider>(world, "waveSwirliness")->setValue(6);
    // The commit reaches the shown window and stores its whole form, covering a text box, the
    // combo, a check box and a slider.
    Main().App().document.CommitPendingEdits();
    EXPECT_EQ(scene.SunAltitude, 12);
    EXPECT_EQ(scene.Season, SeasonOfYear::Winter);
    EXPECT_TRUE(IsSet(scene.InfiniteWater));
    EXPECT_EQ(scene.WaterSwirliness, 6);

    Type(Find<QLineEdit>(world, "SunHead"), "200");
    // When the subwindow closes, its position is written to settings as strings under POVWorldLeft
    // and POVWorldTop.
    world.SubWindow()->move(37, 41);
    world.SubWindow()->close(); // closing stores too, then the window only hides
    EXPECT_EQ(scene.SunHead, 200);
    EXPECT_FALSE(world.isVisible());
    EXPECT_EQ(settings.Get("Settings", "POVWorldLeft", ""), "37");
    EXPECT_EQ(settings.Get("Settings", "POVWorldTop", ""), "41");
    // Once hidden, the window's form is no longer stored by a commit, so SunHead stays at 200.
    Find<QLineEdit>(world, "SunHead")->setText("5");
    Main().App().document.CommitPendingEdits();
    EXPECT_EQ(scene.SunHead, 200);
}

TEST_F(WorldWindowTest, ReopeningTheWindowKeepsEditsNotYetStored) {
    frmPOVWorld& world = World();
    Type(Find<QLineEdit>(world, "SunHead"), "123");
    // Triggering the menu item while the window is shown stores the form before rebuilding, so the
    // typed value survives in both the box and the scene.
    Main().Item("mnuPOVWorld")->trigger();
    EXPECT_EQ(Find<QLineEdit>(world, "SunHead")->text(), "123");
    EXPECT_EQ(scene.SunHead, 123);
}

TEST_F(WorldWindowTest, LoadingASceneRefreshesTheShownWindow) {
    SceneState saved = scene;
    saved.SunHead = 33;
    saved.Waterlevel = -4.5f;
    // Saves two fog layers and one cloud layer, so the extra fog layer added in the window below
    // must be replaced on load, not kept.
    saved.FogLayers = {scene.FogTemplate, scene.FogTemplate};
    saved.CloudLayers = {scene.CloudTemplate};
    const std::string path = (home.path() / "world.sce").string();
    ASSERT_TRUE(SaveSceneFile(saved, path, ui, settings));

    frmPOVWorld& world = World();
    Find<QPushButton>(world, "fogNew")->click();
    // Opening the file rebuilds both lists from the loaded scene, clears the fog selection and
    // reloads the plain fields.
    ASSERT_TRUE(Main().OpenScene(path));
    EXPECT_EQ(Entries(Find<QListWidget>(world, "lstFog")),
              (std::vector<std::string>{"Fog 1", "Fog 2"}));
    // Cloud entries are named "Layer N", unlike the "Fog N" names of the fog list.
    EXPECT_EQ(Entries(Find<QListWidget>(world, "lstCloud")), (std::vector<std::string>{"Layer 1"}));
    EXPECT_EQ(world.CurrentFog(), 0);
    EXPECT_EQ(Find<QLineEdit>(world, "SunHead")->text(), "33");
    EXPECT_EQ(Find<QLineEdit>(world, "WaterLevelBox")->text(), "-4.5");
}

} // namespace
} // namespace arbolith::testing
