#pragma once
// "Merge Images": the compositing values, a 96 x 64 preview of the merge over a movable,
// zoomable window into the render passes, and the full merge into the final image.

#include "compositing/thumbnails.h"
#include "platform/qt_picture_loader.h"
#include "ui/ToolWindow.h"

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace arbolith {

class ColourButton;
class MergeViewShape;
class frmMain;

class frmMerge : public ToolWindow {
    Q_OBJECT
  public:
    frmMerge(AppContext& app, frmMain& main, QWidget* parent = nullptr);
    Qt::WindowFlags FrameFlags() const override;

    // Window into scene: shadow lightness and colour, shadows on water, haze colour, half
    // height and density.
    void GetMergeValues();
    // Scene into window, the same six values.
    void UpdateMergeValues();

    void PreviewButtonClick();
    void MergeFilesClick();
    // Whether the merge takes its background from the bitmap instead of the "-R0" pass.
    bool UsesBitmapBackground() const;

    // The preview's buffers and its window into the image, for the tests.
    const MergeState& Merge() const { return merge_; }
    const ThumbnailSettings& Thumbnails() const { return settings_; }

  private:
    ColourButton* HazeColour;
    QLineEdit *Halfheight, *HazeDensity;
    ColourButton* ShadowColour;
    QLineEdit* ShadowLightness;
    QCheckBox *WaterShadows, *FalseShadows, *TGbmp;
    QLabel *picTerragen, *picPOVFull, *picPOVMask, *picPOVshadows, *picPOVFalseShadows;
    QLabel* picOutput;
    MergeViewShape* ViewShape;
    QLabel *xLabel, *yLabel, *zoomLabel;
    QPushButton* PreviewButton;
    QPushButton* MergeFiles;

  protected:
    void Closing() override;

  private:
    // The form into the scene, announced as an edit of field when it changed anything.
    void CommitField(const std::string& field);
    void BuildControls();
    QWidget* BuildValuesPanel();
    QWidget* BuildThumbnailPanel();
    void Connect();
    void ShowThumbnails();
    void ShowSizes();
    void ViewportMoved(double x, double y);
    void ViewportReleased(double x, double y, int zoomStep, bool leftButton);
    MergeOptions Options() const;
    // Whether the background to merge onto is there. When it is not, names the missing file and
    // offers to use the Targa pass instead of a missing bitmap, or to render the pass with
    // POV-Ray; then() runs once the rendered background is there.
    bool BackgroundReady(const std::function<void()>& then);
    void UseTargaBackground();

    frmMain& main_;
    MergeState merge_;
    ThumbnailSettings settings_;
    QtPictureLoader loader_;
};

} // namespace arbolith
