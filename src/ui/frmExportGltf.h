#pragma once
// File > Export glTF...: the choices of the glTF export (file, level of detail, terrain,
// instancing, culling, still image or animation frame) and its progress. The export itself is
// ExportGltf, as the command line runs it.

#include "gltfexport/gltf_export.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace arbolith {

struct AppContext;
struct ImageMapPicture;

class frmExportGltf : public QDialog {
    Q_OBJECT
  public:
    frmExportGltf(AppContext& app, QWidget* parent = nullptr);

    // Called before placing: copies the windows' values into the scene (the camera window).
    std::function<void()> beforeExport;
    // The placement image map, when there is one.
    std::function<const ImageMapPicture*()> imageMap;

    // The options the controls show, and the file name typed.
    GltfExportOptions Options() const;
    std::string FileName() const;
    // Places the objects and writes the file; true when it was written.
    bool ExportClick();

  private:
    QLineEdit* txtFile;
    QPushButton* cmdBrowse;
    QComboBox* lstLevel;
    QCheckBox* chkTerrain;
    QComboBox* lstInstancing;
    QCheckBox* chkCulled;
    QComboBox* lstCameraPath; // "(Still image)" or a flight path the camera follows
    QSpinBox* txtFrame;
    QProgressBar* prgExport;
    QPushButton* cmdExport;
    QPushButton* cmdCancel;

    void BrowseClick();
    AppContext& app_;
    bool exporting_ = false;
    bool cancelled_ = false;
};

} // namespace arbolith
