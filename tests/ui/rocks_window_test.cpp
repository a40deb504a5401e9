/*
 * Drives the Rock & Boulder Generator window as a user would and checks what it leaves behind.
 * Each test opens the window through the main menu with AutoPreview switched off, fills its fields
 * and clicks the create button. The test then looks at the scene library, the generated include
 * file in the objects folder, the messages shown and the open Objects list. Other tests cover how
 * the dimple/lump slider answers clicks and keys, and how the window's position is kept in the
 * settings.
 */
#include "ui_fixture.h"

#include "core/working_folders.h"
#include "ui/frmObjects.h"
#include "ui/frmRocks.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

class RocksWindowTest : public UiFixture {
  protected:
    // The objects folder must exist before any test runs, because the empty-name test asks whether
    // it is empty.
    RocksWindowTest() { CreateWorkingFolders(home.path().string()); }

    frmRocks& Rocks() {
        Main().Item("mnuBoulders")->trigger();
        frmRocks* rocks = Main().Rocks();
        EXPECT_NE(rocks, nullptr);
        Find<QCheckBox>(rocks, "AutoPreview")->setChecked(false);
        return *rocks;
    }
    // Generated rocks are written as rock_<name>.inc in the objects folder, so "granite" gives
    // rock_granite.inc.
    fs::path RockFile(const std::string& name) const {
        return fs::path(scene.ObjectsFolder) / ("rock_" + name + ".inc");
    }
};

TEST_F(RocksWindowTest, GenerateReadsTheControlsIntoFileAndLibrary) {
    frmRocks& rocks = Rocks();
    EXPECT_EQ(rocks.windowTitle(), "Rock & Boulder Generator");
    Find<QLineEdit>(rocks, "bName")->setText("granite");
    // The scales are read in tenths. "3" gives 0.3, "6m" keeps its leading 6 and gives 0.6, and
    // "abc" has no number and gives 0.
    Find<QLineEdit>(rocks, "bScaleX")->setText("3");
    Find<QLineEdit>(rocks, "bScaleY")->setText("6m");
    Find<QLineEdit>(rocks, "bScaleZ")->setText("abc");
    Find<QLineEdit>(rocks, "bDents")->setText("12");
    const auto before = scene.LibraryCount();
    Find<QPushButton>(rocks, "CreateBoulderButton")->click();

    ASSERT_EQ(scene.LibraryCount(), before + 1);
    const LibraryObject& rock = scene.Library.back();
    EXPECT_EQ(rock.Name, "granite");
    EXPECT_EQ(rock.Group, "rocks");
    EXPECT_FLOAT_EQ(rock.Scale.X, 0.3f);
    EXPECT_FLOAT_EQ(rock.Scale.Y, 0.6f);
    EXPECT_FLOAT_EQ(rock.Scale.Z, 0.0f);
    EXPECT_EQ(rock.Components.size(), 5u);
    EXPECT_TRUE(fs::exists(RockFile("granite")));
    ASSERT_EQ(ui.Messages().size(), 1u);
    // An rfind at position 0 that returns 0 means the message begins with this text; anything may
    // follow it.
    EXPECT_EQ(ui.Messages()[0].rfind("Rock Object: granite generated successfully.", 0), 0u);
}

// The ratio slider decides lump or dimple for every sphere: at its ends all are one kind.
TEST_F(RocksWindowTest, RatioSliderEndsGiveOnlyDimplesOrOnlyLumps) {
    frmRocks& rocks = Rocks();
    // Thirty dents give enough random spheres that a single sphere of the wrong kind would show up
    // in the count.
    Find<QLineEdit>(rocks, "bDents")->setText("30");
    for (const auto& [value, name, negative] :
         {std::tuple{0, "pitted", true}, std::tuple{20, "knobbly", false}}) {
        Find<QSlider>(rocks, "DimpleLumpRatio")->setValue(value);
        Find<QLineEdit>(rocks, "bName")->setText(name);
        Find<QPushButton>(rocks, "CreateBoulderButton")->click();
        const std::string text = ReadFileBytes(RockFile(name).string());
        // Strengths are the last number of each random sphere's line.
        std::size_t spheres = 0, dimples = 0;
        for (std::size_t at = text.find("    sphere { <"); at != std::string::npos;
             at = text.find("    sphere { <", at + 1)) {
            if (text.compare(at, 20, "    sphere { <0,0,0>") == 0) continue; // the unit sphere
            const std::size_t close = text.find(" }", at);
            const std::size_t comma = text.rfind(", ", close);
            ++spheres;
            // The character after the last ", " starts the strength, and a leading minus marks the
            // sphere as a dimple.
            if (text[comma + 2] == '-') ++dimples;
        }
        EXPECT_GT(spheres, 0u) << name;
        // At value 0 every sphere must be a dimple; at value 20 none may be.
        EXPECT_EQ(dimples, negative ? spheres : 0u) << name;
    }
}

// Clicking the slider at its end beside a caption moves it to the value that gives more of what
// the caption says (0: dimples only, 20: lumps only); the Up key moves it towards the top.
TEST_F(RocksWindowTest, RatioSliderMovesTowardsTheCaptionOfWhatItGivesMoreOf) {
    frmRocks& rocks = Rocks();
    QSlider* slider = Find<QSlider>(rocks, "DimpleLumpRatio");
    for (const auto& [caption, end] : {std::pair{"More Dimples ", 0}, {"More Lumps ", 20}}) {
        const QLabel* label = nullptr;
        for (const QLabel* candidate : rocks.findChildren<QLabel*>()) {
            if (candidate->text() == caption) label = candidate;
        }
        ASSERT_NE(label, nullptr) << caption;
        // The caption's centre is moved into the slider's own coordinates, so the click lands
        // level with the caption.
        const QPoint near = slider->mapFromGlobal(label->mapToGlobal(label->rect().center()));
        // The groove runs down the slider's left side, the tick marks are on its right.
        const QPoint endPoint(slider->width() / 4, std::clamp(near.y(), 1, slider->height() - 2));
        // Twenty clicks are enough to reach either end of the 0 to 20 range from any start, as
        // long as each click moves the value by at least one.
        for (int click = 0; click < 20; ++click) {
            QTest::mouseClick(slider, Qt::LeftButton, {}, endPoint);
        }
        EXPECT_EQ(slider->value(), end) << caption;
    }
    slider->setValue(4);
    // Up lowers the value by one, so 4 becomes 3, moving towards the dimples end at 0.
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(slider->value(), 3);
}

TEST_F(RocksWindowTest, NewRockIsOfferedAtOnceByTheOpenObjectsList) {
    Main().ShowObjectsWindow();
    const QComboBox* offered = Find<QComboBox>(Main().Objects(), "ObjectName");
    // The list is checked before generation so that the later match can only come from the new
    // rock, listed under its upper-cased group.
    ASSERT_EQ(offered->findText("ROCKS - granite"), -1);
    frmRocks& rocks = Rocks();
    Find<QLineEdit>(rocks, "bName")->setText("granite");
    Find<QPushButton>(rocks, "CreateBoulderButton")->click();
    EXPECT_NE(offered->findText("ROCKS - granite"), -1);
}

TEST_F(RocksWindowTest, EmptyNameWarnsAndChangesNothing) {
    frmRocks& rocks = Rocks();
    const auto before = scene.LibraryCount();
    Find<QPushButton>(rocks, "CreateBoulderButton")->click();
    EXPECT_EQ(scene.LibraryCount(), before);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].rfind("You must enter a Name for this Boulder", 0), 0u);
    // With no name, no include file may be written either.
    EXPECT_TRUE(fs::is_empty(scene.ObjectsFolder));
}

TEST_F(RocksWindowTest, PositionIsRestoredFromTheSettings) {
    settings.Set("Settings", "RocksLeft", "40");
    settings.Set("Settings", "RocksTop", "30");
    frmRocks& rocks = Rocks();
    // The stored 40 and 30 are applied when the window opens; closing it writes the moved position
    // of 70 and 50 back.
    EXPECT_EQ(rocks.SubWindow()->pos(), QPoint(40, 30));
    rocks.SubWindow()->move(70, 50);
    rocks.SubWindow()->close();
    EXPECT_EQ(settings.Get("Settings", "RocksLeft", ""), "70");
    EXPECT_EQ(settings.Get("Settings", "RocksTop", ""), "50");
}

} // namespace
} // namespace arbolith::testing
