#pragma once
// The Terrain Window: the terrain as a map coloured by altitude or slope, with the camera, the
// object set being edited and the trajectory frame on show drawn over it. Clicks on the map read
// out the ground there and, by the chosen click mode, move the camera or target, set an object
// set's coordinates, zoom or pan, or set a trajectory point.

#include "core/records.h"
#include "terrain/terrain_map.h"
#include "ui/ToolWindow.h"

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QRadioButton;

namespace arbolith {

class frmMain;
class TerrainPicture;

// What the map asks of the Objects List and Trajectories windows; unset links mean the window
// is not open.
struct TerrainMapLinks {
    // 1-based index of the set the Objects List shows; 0 when it is hidden or has no sets.
    std::function<int()> ShownObjectSet;
    // Puts a clicked point into the shown set's coordinate fields and stores the set.
    std::function<void(float x, float y, float z)> SetObjectCoord1;
    std::function<void(float x, float y, std::optional<float> z)> SetObjectCoord2;
    // Puts a clicked point into the Trajectories window's camera or target fields.
    std::function<void(bool target, float x, float y, float z)> SetTrajectoryPoint;
    // The trajectory frame selected for display, if any.
    std::function<std::optional<TrajectoryPoint>()> ShownFrame;
    // Redraws the 3D preview after the camera moved.
    std::function<void()> RedrawPreview;
};

class frmTerrain : public ToolWindow {
    Q_OBJECT
  public:
    // What a map click does from now on, chosen by another window's action.
    void ClickSetsObjectCoordinates();
    void ClickSetsTrajectoryPoint();
    frmTerrain(AppContext& app, frmMain& main, QWidget* parent = nullptr);

    // Repaints the whole map from the terrain, then the marks over it.
    void DrawTerrainForm();
    // Shades the map again when the water level or the terrain is no longer what it shows,
    // whichever window, command or undo changed them.
    void RedrawIfShadingChanged();
    // Moves every mark over the map to where the scene puts it.
    void Plotshapes();
    // Marks one point (a placed copy) in the map picture until the next redraw.
    void PlotMapPoint(int column, int row, Colour colour, int width);

    Qt::WindowFlags FrameFlags() const override;

    TerrainMapLinks Links;

  private:
    TerrainPicture* picTerrain;
    QLineEdit *X, *Y, *Z, *Slope;
    QLabel *xBox, *yBox, *ZoomAmount;
    QLineEdit* FixHeight;
    QRadioButton *UseAltitude, *UseSlope;
    QCheckBox* QuickDisplay;
    QRadioButton *fxCamera, *fxCentre, *fxZoom, *fxCoords, *fxTrajectory;
    QPushButton *ReDrawButton, *ResetButton;

    void BuildControls();
    void Connect();
    void picTerrain_MouseUp(QMouseEvent* event);
    void picTerrain_MouseMove(QMouseEvent* event);
    void ClickAction(bool left, float x, float y, float z, int mx, int my);
    void MoveCamera(bool target, float x, float y, float z);
    void ReadOutSurfaceHeight();
    void ResetButtonClick();

    frmMain& main_;
    TerrainShadingKey shaded_; // what the picture was shaded from
};

} // namespace arbolith
