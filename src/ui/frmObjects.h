#pragma once
// "Objects List": the scene's object sets on the left, the fields of the selected set on the
// right. The window copies the selected set into its controls (UpdateForm) and back
// (StoreForm); the placement engine only ever sees what was stored.

#include "core/records.h"
#include "ui/ToolWindow.h"
#include "ui/placed_marks.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace arbolith {

struct ImageMapPicture;

// What the window asks of the terrain map and the other windows. Each one is optional; the
// terrain map and image map windows fill them in when they exist.
struct ObjectsWindowHooks {
    // The terrain map moves the current set's shape marks (after every store).
    std::function<void()> plotShapes;
    // The terrain map's clicks now set Coord #1 / #2 of the shown set.
    std::function<void()> objectClickMode;
    // Marks every placed copy on the terrain map (and in the 3D preview when it is open); the
    // marks stay until the map is redrawn.
    std::function<void(const std::vector<PlacedMark>& marks, int penWidth)> markPlaced;
    // The placement image map picture, when there is one.
    std::function<const ImageMapPicture*()> imageMap;
    // The colour dialog preset to a colour; no value when cancelled. Default: the Qt dialog.
    std::function<std::optional<Colour>(Colour)> chooseColour;
    // The window grew or shrank (a set's fields shown or hidden); its frame has its new size.
    std::function<void()> resized;
};

class frmObjects : public ToolWindow {
    Q_OBJECT
  public:
    explicit frmObjects(AppContext& app, QWidget* parent = nullptr);

    ObjectsWindowHooks hooks;

    // Scene set into the controls (then stored back, so both agree).
    void UpdateForm();
    // The form into the shown set; a change is announced, as an edit of field when one is
    // named (so that retyping one field makes one undo step).
    void StoreForm(const std::string& field = {});
    // A map click sets a corner of the shown set: the fields show it and the set stores it.
    void SetCoord1(float x, float y, float z);
    void SetCoord2(float x, float y, std::optional<float> z);
    // Refills the library object entries, then the list of sets.
    void SetObjectList();
    // Refills the flight path names.
    void SetFlightPathsList();
    // After a scene load: the list of sets again and the shown set from the new scene.
    void ReLoadForm();
    // Point and Flight Path place one copy and ignore water.
    void SetShape();
    // Shows, hides, enables or disables the control groups by the shape.
    void SetEnabled();

    void AddObjectClick();
    void DeleteObjectClick();
    void PlotOnTerrainClick();
    void MarkerColClick();

    // 1-based index of the set shown, 0 when none is.
    std::int32_t ShownObject() const;
    // Whether the fields of a set are shown beside the list.
    bool IsWide() const;

    // The colour MarkerCol shows.
    Colour MarkerColour() const { return markerColour_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QListWidget* ObjectsList;
    QPushButton *cmdAddObject, *cmdDeleteObject, *cmdPlot;
    QLineEdit* ObjectNumber;
    QLineEdit* Description;
    QComboBox* ObjectName;
    QComboBox* shpType;
    QLineEdit* Density;
    QPushButton* MarkerCol;
    QLabel* lblDensity;
    // For an Image Map set: the copies Plot on Terrain will place from the painting.
    QLabel* lblImageMapCopies;
    QCheckBox* OnorOff;
    QComboBox* lstFlightPath;
    QLineEdit *px1, *py1, *pz1;
    QLineEdit *px2, *py2, *pz2;
    QCheckBox* LockHeight;
    QLineEdit* ZOffset;
    QLineEdit *rx, *ry, *rz;
    QCheckBox *rxl, *ryl, *rzl;
    QLineEdit *sx, *sy, *sz;
    QCheckBox *sxl, *syl, *szl;
    QRadioButton *UniformDistribution, *RandomDistribution;
    QLineEdit* Seed;
    QLineEdit* XYVar;
    QLineEdit* ScalingAmount;
    QRadioButton *IgnoreWater, *AvoidWater, *FloatOnWater, *SinkInWater, *AvoidLand;
    QLineEdit *HeightA, *HeightB, *HeightC, *HeightD;
    QLineEdit *SlopeA, *SlopeB, *SlopeC, *SlopeD;
    QLineEdit *SeparationMin, *SeparationMax;

    void BuildControls();
    QWidget* BuildFields();
    QGroupBox* BuildGeneralGroup(QWidget* fields);
    QGroupBox* BuildCoordinatesGroup(QWidget* fields);
    std::pair<QGroupBox*, QGroupBox*> BuildRotationAndScaleGroups(QWidget* fields);
    QGroupBox* BuildSpreadGroup(QWidget* fields);
    QGroupBox* BuildWaterGroup(QWidget* fields);
    QWidget* BuildCurves(QWidget* fields);
    void Connect();
    void ListClick();
    void LockHeightClick();
    void SetMarkerColour(Colour colour);
    void FillSetNames();
    void SetWide(bool wide);
    // The Number of Copies caption and the copies the painting will give, for the shown set.
    void ShowImageMapCopies();
    void Activated();
    void Deactivated();
    SceneObject* Shown();
    // The water options in the order of the water effects.
    std::array<QAbstractButton*, 5> WaterOptions() const;

    QWidget* fraFields = nullptr;
    Colour markerColour_ = 0;
    bool watchingFrame_ = false;
    std::vector<QWidget*> hasFlightPath_, hasCoord1_, hasCoord2_;
    std::vector<QWidget*> hasProbDistrib_, hasWater_, hasDupes_;
};

} // namespace arbolith
