#pragma once
// "Landscape Settings": sun, light colours, season, water and the fog and cloud layers. The
// controls hold what the user edits; StoreForm writes them into the scene, UpdateForm shows the
// scene. A layer's controls always store into the layer they were loaded from.

#include "ui/ToolWindow.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;

namespace arbolith {

class ColourButton;
struct SavedScene;

class frmPOVWorld : public ToolWindow {
    Q_OBJECT
  public:
    explicit frmPOVWorld(AppContext& app, QWidget* parent = nullptr);

    // Controls into the scene: the shown fog and cloud layers, then the world fields.
    void StoreForm();
    // Scene into controls, for the layers selected in the lists.
    void UpdateForm();
    // Refills both layer lists from the scene; no layer is selected afterwards.
    void SetLists();
    // "New" of the fog and of the cloud list: a layer added and shown.
    void AddFog();
    void AddCloud();

    // The layers the controls were loaded from, 1-based; 0 for none.
    std::int32_t CurrentFog() const { return currentFog_; }
    std::int32_t CurrentCloud() const { return currentCloud_; }

  protected:
    void Closing() override;

  private:
    QLineEdit *SunHead, *SunAlt;
    ColourButton *SunColour, *AmbientColour, *BackColour, *GroundColour;
    QComboBox* SeasonBox;
    QCheckBox* ReverseLight;
    QLineEdit* WaterLevelBox;
    ColourButton* WaterColour;
    QCheckBox* InifiniteWater;
    QSlider *waveHeight, *waveSwirliness;

    QListWidget* lstFog;
    QPushButton *fogNew, *fogDelete;
    QRadioButton *fogConstant, *fogGround;
    ColourButton* fogColour;
    QLineEdit *fogBase, *fogHeight, *fogDensity;
    QCheckBox* fogOn;
    QSlider *fogTransparency, *fogTurbulence, *fogSwirliness;

    QListWidget* lstCloud;
    QPushButton *cloudNew, *cloudDelete;
    QRadioButton *cloudStratus, *cloudCirrus, *cloudCumulus;
    ColourButton* cloudColour;
    QLineEdit *cloudHeight, *cloudxWind, *cloudYWind;
    QCheckBox* cloudOn;
    QSlider *cloudCoverage, *cloudTransparency, *cloudTurbulence, *cloudSwirliness;

    void BuildControls();
    QWidget* BuildWorldPanel();
    QWidget* BuildFogPanel();
    QWidget* BuildCloudPanel();
    void Connect();
    void ListClick();
    void DeleteFog();
    void DeleteCloud();
    void StoreFog();
    void StoreCloud();
    void ShowFog();
    void ShowCloud();
    // Enables the controls tagged `tag` ("fogDisable" or "cloudDisable").
    void EnableTagged(const char* tag, bool enabled);
    // A control the user changed: the form goes into the scene, and a change is announced
    // as an edit of that field (a slider drag or retyping one field makes one undo step).
    void CommitField(const QWidget* field);
    // A button's whole change (a layer added or deleted) announced as one step.
    void AnnounceStep(const std::string& what, const SavedScene& before);

    std::int32_t currentFog_ = 0;
    std::int32_t currentCloud_ = 0;
};

} // namespace arbolith
