#pragma once
// "3D Preview": a quick perspective view of the terrain as the camera sees it, drawn with lines
// and points (a wire grid, dots or distance-shaded scan lines) on a retained picture. It looks
// through the scene camera, the last animation frame's camera or a fixed isometric point, and
// placed objects can be marked into it.

#include "preview/preview_lines.h"
#include "preview/preview_view.h"
#include "ui/ToolWindow.h"
#include "ui/preview_painting.h"

class QCheckBox;
class QComboBox;
class QMouseEvent;

namespace arbolith {

class frmMain;
class PreviewCanvas;

class frmPreview : public ToolWindow {
    Q_OBJECT
  public:
    frmPreview(AppContext& app, frmMain& main, QWidget* parent = nullptr);

    // The Camera window into the scene, then the view from the chosen camera.
    void SetUpView();
    // Redraws the view; without force only when "Auto-redraw" is on.
    void Preview3D(bool force);
    // An animation preview looks through the camera: the standard view becomes the movie view.
    void UseMovieView();
    // Marks one scene point (grid x, grid y, height) with the view last set up, if it lies in
    // front of the eye.
    void PlotPreviewPoint(double x, double y, double z, Colour colour, int width);
    // Scales the drawing area to the picture's size.
    void SetScale();
    // True while the window is open and may draw.
    bool PreviewOpen() const { return previewOpen_; }
    Preview3DOptions Options() const;

  protected:
    void Closing() override;

  private:
    QComboBox* lstRes;
    QComboBox* lstViewType;
    QComboBox* lstView;
    QCheckBox* AutoDraw;
    PreviewCanvas* picPreview;

    void picPreview_MouseUp(QMouseEvent* event);
    void picPreview_Resized();

    frmMain& main_;
    PreviewView view_;
    PreviewScale scale_;
    bool previewOpen_ = false;
    bool fittingHeight_ = false;
};

} // namespace arbolith
