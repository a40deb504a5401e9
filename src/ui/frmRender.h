#pragma once
// The Render Settings window: the kind of render, the render options and the commands that write
// the scene script and INI files and start POV-Ray or fill the queue.

#include "ui/ToolWindow.h"

#include "core/scene_state.h"
#include "render/render_options.h"

#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace arbolith {

class frmMain;
class FarmWatcher;
struct RenderEnded;

class frmRender : public ToolWindow {
    Q_OBJECT
  public:
    frmRender(AppContext& app, frmMain& main, QWidget* parent = nullptr);

    // CurrentRenderType from the selected option.
    void GetRenderType();

    void RenderButtonClick();
    void QueueButtonClick();
    // Renders the queue, followed in the Renders window.
    void RenderQueueButtonClick();
    void ExportTargaButtonClick();
    // Renders the background pass ("-R0") with the window's render options, as Create Script
    // with Auto-Render does, whichever type is selected; ended hears how it went.
    void RenderBackground(std::function<void(const RenderEnded&)> ended);

    // The render options from the check boxes.
    RenderOptions Options() const;
    // Submits to and watches the Slurm cluster when that option is on.
    FarmWatcher* Farm() const { return farm_; }

  private:
    QRadioButton *POVRayOnly, *WholeScene, *ObjectsMask, *ShadowsMask, *FalseShadowsMask;
    QRadioButton* Background;
    QCheckBox *drawTerrain, *drawWater, *drawSky, *drawClouds, *drawFog, *drawObjects;
    QCheckBox *CloseObjects, *Mosaic, *AntiAlias1, *SmallPreview, *AutoRender;
    QPushButton *RenderButton, *QueueButton, *RenderQueueButton, *ExportTargaButton;

    void BuildControls();
    // Writes the script of CurrentRenderType and, with options.AutoRender, starts POV-Ray on it.
    void StartRender(const RenderOptions& options, std::function<void(const RenderEnded&)> ended);
    void OnRenderEnded(const RenderEnded& ended);

    frmMain& main_;
    FarmWatcher* farm_;
};

} // namespace arbolith
