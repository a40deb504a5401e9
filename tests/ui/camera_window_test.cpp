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
    frmParameters& Camera() { return *Main().Parameters(); }

    static void Choose(QComboBox* list, const char* entry) {
        const int index = list->findText(entry);
        ASSERT_GE(index, 0) << entry;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    static void Type(QLineEdit* box, const char* text) {
        box->clear();
        QTest::keyClicks(box, text);
    }
    static std::string Text(const QLineEdit* box) { return box->text().toStdString(); }
};

TEST_F(CameraWindowTest, FirstLoadTakesTheWindowDefaultsIntoTheScene) {
    frmParameters& camera = Camera();
    EXPECT_EQ(scene.Camera, (LockedVector{0, 0, 20, 0, 0, 0}));
    EXPECT_EQ(scene.Target.X, 128);
    EXPECT_EQ(scene.Target.Y, 128);
    EXPECT_EQ(scene.ImageWidth, 600);
    EXPECT_EQ(scene.ImageHeight, 350);
    EXPECT_FLOAT_EQ(scene.CameraZoom, 1.414556f);
    EXPECT_FLOAT_EQ(scene.ImageDiagonal, std::sqrt(600.0f * 600 + 350 * 350));
    EXPECT_EQ(Text(camera.CamHead), "45");
    EXPECT_EQ(Text(camera.NegativeX), "36.00");
    EXPECT_EQ(Text(camera.NegativeY), "24.00");
    EXPECT_EQ(camera.LensType->currentText().toStdString(), "(Custom)");
    EXPECT_EQ(Text(camera.AspectRatio), "1.714:1");
    EXPECT_EQ(Text(camera.CamBank), "0");
    EXPECT_FALSE(camera.CamBank->toolTip().isEmpty());
}

TEST_F(CameraWindowTest, FocalLengthOnStandardFilmGivesZoomAndAngles) {
    frmParameters& camera = Camera();
    Choose(camera.LensType, "Standard");
    Type(camera.FocalLength, "25.462");
    EXPECT_EQ(camera.LensType->currentText().toStdString(), "(Custom)");
    EXPECT_EQ(Text(camera.TerragenZoom), "1.414556");
    EXPECT_EQ(Text(camera.FOVh), "70.52\u00B0");
}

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
        SCOPED_TRACE(std::string(c.film) + " / " + c.lens);
        Choose(camera.LensType, c.lens);
        Choose(camera.FilmFormat, c.film);
        EXPECT_EQ(Text(camera.FocalLength), c.focal);
        EXPECT_EQ(Text(camera.TerragenZoom), c.zoom);
    }
}

TEST_F(CameraWindowTest, LockedHeightFollowsTheFilmAspect) {
    frmParameters& camera = Camera();
    camera.LockHeight->click();
    EXPECT_FALSE(camera.ImageHeight->isEnabled());
    EXPECT_EQ(Text(camera.ImageHeight), "400");
    EXPECT_EQ(Text(camera.AspectRatio), "1.500:1");
    Type(camera.ImageWidth, "900");
    EXPECT_EQ(Text(camera.ImageHeight), "600");
    EXPECT_EQ(scene.ImageHeight, 600);
    camera.LockHeight->click();
    EXPECT_TRUE(camera.ImageHeight->isEnabled());
}

TEST_F(CameraWindowTest, TypedZoomSetsTheFocalLengthAndTheCustomLens) {
    frmParameters& camera = Camera();
    Choose(camera.LensType, "Portrait");
    Type(camera.TerragenZoom, "2");
    EXPECT_EQ(Text(camera.TerragenZoom), "2");
    EXPECT_EQ(Text(camera.FocalLength), "36");
    EXPECT_EQ(camera.LensType->currentText().toStdString(), "(Custom)");
    EXPECT_DOUBLE_EQ(camera.ZoomTag(), 2.0);
    EXPECT_EQ(Text(camera.FOVh), "53.13\u00B0");
    EXPECT_EQ(scene.CameraZoom, 2.0f);
}

TEST_F(CameraWindowTest, KeysInPositionBoxesTurnTheCameraAndKeysInAnglesMoveTheTarget) {
    frmParameters& camera = Camera();
    Type(camera.CamX, "128");
    EXPECT_EQ(scene.Camera.X, 128);
    EXPECT_EQ(Text(camera.CamHead), "0");
    EXPECT_EQ(scene.Direction.X, 0);

    Type(camera.CamHead, "90");
    EXPECT_EQ(scene.Direction.X, 90);
    EXPECT_EQ(Text(camera.TarX), "228");
    EXPECT_EQ(scene.Target.X, 228);
}

TEST_F(CameraWindowTest, ZeroSizesAndFilmLeaveTheDependentBoxesAlone) {
    frmParameters& camera = Camera();
    const std::string aspect = Text(camera.AspectRatio);
    Type(camera.ImageHeight, "0");
    EXPECT_EQ(Text(camera.AspectRatio), aspect);
    camera.NegativeX->setText("0");
    const std::string zoom = Text(camera.TerragenZoom);
    Type(camera.FocalLength, "50");
    EXPECT_EQ(Text(camera.TerragenZoom), zoom);
}

} // namespace
} // namespace arbolith::testing
