#pragma once
// "Object Placement Image Map": a small paint program over a grey picture of the terrain. Cells
// painted in the marker colour of an Image Map object set are where the placement engine puts
// that set's copies. The window lives for the whole run; closing it only hides it, so the
// painting stays with the scene.

#include "placement/image_map.h"
#include "ui/ToolWindow.h"

#include <QPoint>

#include <string>

class QLabel;
class QMouseEvent;
class QPushButton;
class QRadioButton;

namespace arbolith {

class ColourButton;
class ImageMapCanvas;

class frmImageMap : public ToolWindow {
    Q_OBJECT
  public:
    explicit frmImageMap(AppContext& app, QWidget* parent = nullptr);

    Qt::WindowFlags FrameFlags() const override;

    // What the placement engine reads: the paint alone.
    const ImageMapPicture& Picture() const { return picture_; }

    // Shades the whole picture again from the current terrain, under the paint; clearFirst also
    // removes all paint.
    void OverLayTerrain(bool clearFirst);
    // Removes the paint over one terrain point, so its shading shows again.
    void PlotTerrainPoint(int x, int y);
    // The terrain changed: its new shading replaces the old one under the paint.
    void TerrainChanged();
    // The image map step of loading a scene (the picture it names, or an empty map).
    void LoadSurfaceMap();
    // Replaces the map by a picture file; false (picture unchanged) when it cannot be read.
    bool ImportPicture(const std::string& path);
    // Saving the scene at scenePath: a painting changed since it was loaded or last saved is
    // written beside the scene and named by it. False (reported) when it cannot be written.
    bool SavePaintingWith(const std::string& scenePath);

    void LoadButtonClick();
    void SaveImageClick();
    void ClearButtonClick();
    // Marks the trajectory's points in the pen colour where the picture is grey; the engine
    // reads them as paint.
    void PlotTrajectory(const Trajectory& trajectory);

  private:
    ImageMapCanvas* ImageMap;
    ColourButton* PenColour;
    QRadioButton *lineThin, *lineMedium, *lineThick;
    QRadioButton *pentypeLine, *pentypeSpray;
    QLabel *colRed, *colGreen, *colBlue;
    // How the last imported picture of another size was fitted to the map.
    QLabel* lblImportFit;
    QPushButton *LoadButton, *SaveImage, *ClearButton;

    void BuildControls();
    void ImageMap_MouseDown(QMouseEvent* event);
    void ImageMap_MouseMove(QMouseEvent* event);
    void Spray(QPoint at);
    void ReadOut(QPoint at);
    int PenWidth() const;
    // After the pen: the engine reads the painting from now on.
    void Painted();
    void ShowPicture();

    ImageMapPicture picture_;   // the paint
    ImageMapPicture shading_;   // the terrain under it, for the eye only
    bool paintChanged_ = false; // painted, cleared or erased since loaded or saved
    QPoint lastPoint_;
};

} // namespace arbolith
