/*
 * Drives the camera parameters window through its own widgets and checks both the boxes' text and
 * the scene values the fixture shares with the main form. Choose and Type act as a user would, so
 * the handlers wired to picks and keystrokes run, not just the setters. The tests cover the
 * defaults from the first load and how lens, film, focal length and zoom derive one another. They
 * also cover the locked image height, how position and angle boxes move camera or target, and
 * inputs of zero that must not disturb the boxes computed from them.
 */
#include "ui_fixture.h"

#include "ui/frmParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace arbolith::testing {
namespace {

class CameraWindowTest : public UiFixture {
  protected:
    // Dereferences the pointer the main form returns, so each call reaches the same window the
    // main form holds.
    frmParameters& Camera() { return *Main().Parameters(); }

    // Qt emits activated only for user picks, not for setCurrentIndex, so it is emitted by hand to
    // run the window's pick handlers; an entry that is not in the list fails with its text and
    // leaves the box untouched.
    static void Choose(QComboBox* list, const char* entry) {
        const int index = list->findText(entry);
        ASSERT_GE(index, 0) << entry;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // Clearing first makes the box end up holding exactly text, and keyClicks sends one key event
    // per character, so per-keystroke handlers see each partial value.
    static void Type(QLineEdit* box, const char* text) {
        box->clear();
        QTest::keyClicks(box, text);
    }
    // Converting to std::string lets EXPECT_EQ compare with plain literals and print readable
    // values on failure.
    static std::string Text(const QLineEdit* box) { return box->text().toStdString(); }
};

TEST_F(CameraWindowTest, FirstLoadTakesTheWindowDefaultsIntoTheScene) {
    frmParameters& camera = Camera();
    EXPECT_EQ(scene.Camera, (LockedVector{0, 0, 20, 0, 0, 0}));
    EXPECT_EQ(scene.Target.X, 128);
    EXPECT_EQ(scene.Target.Y, 128);
    EXPECT_EQ(scene.ImageWidth, 600);
    EXPECT_EQ(scene.ImageHeight, 350);
    // The numbers fit zoom = focal length / half the negative width: 25.462 / (36 / 2) = 1.414556,
    // the focal length typed in the next test.
    EXPECT_FLOAT_EQ(scene.CameraZoom, 1.414556f);
    // 600 and 350 give sqrt(360000 + 122500), about 694.6.
    EXPECT_FLOAT_EQ(scene.ImageDiagonal, std::sqrt(600.0f * 600 + 350 * 350));
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "CamHead")), "45");
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "NegativeX")), "36.00");
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "NegativeY")), "24.00");
    EXPECT_EQ(Find<QComboBox>(camera, "LensType")->currentText().toStdString(), "(Custom)");
    // 600 / 350 = 1.714, shown to three places.
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "AspectRatio")), "1.714:1");
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "CamBank")), "0");
    EXPECT_FALSE(Find<QLineEdit>(camera, "CamBank")->toolTip().isEmpty());
}

TEST_F(CameraWindowTest, FocalLengthOnStandardFilmGivesZoomAndAngles) {
    frmParameters& camera = Camera();
    Choose(Find<QComboBox>(camera, "LensType"), "Standard");
    Type(Find<QLineEdit>(camera, "FocalLength"), "25.462");
    // Typing a focal length drops the named lens even just after one was picked.
    EXPECT_EQ(Find<QComboBox>(camera, "LensType")->currentText().toStdString(), "(Custom)");
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "TerragenZoom")), "1.414556");
    // The horizontal angle fits 2 * atan(1 / zoom): 2 * atan(0.70694) = 70.52 degrees.
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "FOVh")), "70.52\u00B0");
}

// Each case picks the lens and then the film, so the focal length is worked out again for the new
// negative and shown without trailing decimals; for 35mm, 50 / 18 = 2.777778.
TEST_F(CameraWindowTest, NamedLensesGiveTidiedFocalLengthsOnOtherFilms) {
    struct Case {
        const char* film;
        const char* lens;
        const char* focal;
        const char* zoom;
    };
    const Case cases[] = {
        {"135 - Standard 35mm", "Standard", "50", "2.777778"},
        {"120 - 6x6 Medium Format", "Standard", "75", "2.631579"},
        {"Super-8", "Fish-Eye", "2", "0.702988"},
        {"IMAX", "Telescopic", "1150", "33.045977"},
    };
    frmParameters& camera = Camera();
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the film and lens of its case.
        SCOPED_TRACE(std::string(c.film) + " / " + c.lens);
        Choose(Find<QComboBox>(camera, "LensType"), c.lens);
        Choose(Find<QComboBox>(camera, "FilmFormat"), c.film);
        EXPECT_EQ(Text(Find<QLineEdit>(camera, "FocalLength")), c.focal);
        EXPECT_EQ(Text(Find<QLineEdit>(camera, "TerragenZoom")), c.zoom);
    }
}

// Locking the height ties it to the film's 36:24 = 1.5 aspect: width 600 gives 400, and 900 gives
// 600, which also reaches the scene.
TEST_F(CameraWindowTest, LockedHeightFollowsTheFilmAspect) {
    frmParameters& camera = Camera();
    Find<QCheckBox>(camera, "LockHeight")->click();
    EXPECT_FALSE(Find<QLineEdit>(camera, "ImageHeight")->isEnabled());
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "ImageHeight")), "400");
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "AspectRatio")), "1.500:1");
    Type(Find<QLineEdit>(camera, "ImageWidth"), "900");
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "ImageHeight")), "600");
    EXPECT_EQ(scene.ImageHeight, 600);
    Find<QCheckBox>(camera, "LockHeight")->click();
    EXPECT_TRUE(Find<QLineEdit>(camera, "ImageHeight")->isEnabled());
}

// Typing a zoom works backwards to the focal length: 2 * 18 = 36. The lens becomes custom, and the
// angle is 2 * atan(1 / 2) = 53.13 degrees.
TEST_F(CameraWindowTest, TypedZoomSetsTheFocalLengthAndTheCustomLens) {
    frmParameters& camera = Camera();
    Choose(Find<QComboBox>(camera, "LensType"), "Portrait");
    Type(Find<QLineEdit>(camera, "TerragenZoom"), "2");
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "TerragenZoom")), "2");
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "FocalLength")), "36");
    EXPECT_EQ(Find<QComboBox>(camera, "LensType")->currentText().toStdString(), "(Custom)");
    EXPECT_DOUBLE_EQ(camera.ZoomTag(), 2.0);
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "FOVh")), "53.13\u00B0");
    EXPECT_EQ(scene.CameraZoom, 2.0f);
}

// Moving the camera to X 128, the target's X, leaves a heading of 0. Typing a heading instead
// moves the target, here to X 228, and leaves the camera where it is.
TEST_F(CameraWindowTest, KeysInPositionBoxesTurnTheCameraAndKeysInAnglesMoveTheTarget) {
    frmParameters& camera = Camera();
    Type(Find<QLineEdit>(camera, "CamX"), "128");
    EXPECT_EQ(scene.Camera.X, 128);
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "CamHead")), "0");
    EXPECT_EQ(scene.Direction.X, 0);

    Type(Find<QLineEdit>(camera, "CamHead"), "90");
    EXPECT_EQ(scene.Direction.X, 90);
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "TarX")), "228");
    EXPECT_EQ(scene.Target.X, 228);
}

// A height of 0 or a negative width of 0 would divide by zero in the aspect or zoom, so the boxes
// computed from them must keep their earlier text.
TEST_F(CameraWindowTest, ZeroSizesAndFilmLeaveTheDependentBoxesAlone) {
    frmParameters& camera = Camera();
    const std::string aspect = Text(Find<QLineEdit>(camera, "AspectRatio"));
    Type(Find<QLineEdit>(camera, "ImageHeight"), "0");
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "AspectRatio")), aspect);
    Find<QLineEdit>(camera, "NegativeX")->setText("0");
    const std::string zoom = Text(Find<QLineEdit>(camera, "TerragenZoom"));
    Type(Find<QLineEdit>(camera, "FocalLength"), "50");
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "TerragenZoom")), zoom);
}

} // namespace
} // namespace arbolith::testing
