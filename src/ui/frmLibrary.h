#pragma once
// "Arbolith / POV-Ray Object Library": the object library as a tree of groups, objects and
// components, with a pane for the selected node. Edits go straight into the scene's library;
// closing after a change asks whether to rewrite the master library file.

#include "ui/app_context.h"
#include "ui/library_groups.h"

#include "core/records.h"
#include "render/render_options.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace arbolith {

class frmMain;

class frmLibrary : public QDialog {
    Q_OBJECT
  public:
    frmLibrary(AppContext& app, frmMain& main);

    // The key of the selected node ("" when none): a group key, "L12" or "L12C3".
    const std::string& Selection() const { return selection_; }
    // False once anything in the library was changed since the window opened.
    bool IsSaved() const { return isSaved_; }

    void SetFileBoxesList();
    void CreateTree();
    void SetupThisForm();
    void StoreThisForm();
    void SetVisibleItems();
    void SetGroupBoxText();
    void SetObjectsList();
    void SetMaterialsList();

    // The node with that key, or null.
    QTreeWidgetItem* FindNode(const std::string& key) const;
    // What a click on a node does: store the shown pane, then show the node's.
    void SelectNode(QTreeWidgetItem* node);

    void POVAddClick();
    void POVDeleteClick();
    void ChangeNameClick();
    void ImportButtonClick();
    void ExportButtonClick();
    void ExportAllButtonClick();
    void ImportComponentsClick();
    void RenderPreviewClick();
    // "Import 3D Model...": asks for the model file, the name and the height, imports it into the
    // selected group and renders its preview.
    void ImportModelClick();
    // Imports the model file as a new object of the selected group (misc when none) and selects
    // it; height 0 takes the model's units as metres. False after the error was shown.
    bool ImportModelFile(const std::string& path, const std::string& name, float height);
    void BackColourClick();
    // The preview controls as the object preview reads them.
    PreviewOptions Preview() const;
    Colour BackColour() const { return backColour_; }
    void SetBackColour(Colour colour);

  public slots:
    // Closing: the save question when something changed, then the position is kept.
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTreeWidget* POVTree;
    QPushButton *POVAdd, *POVDelete, *ImportButton, *ExportButton, *ExportAllButton;
    QPushButton* ImportModelButton;
    QLabel* GroupText;
    // Whole object
    QLabel* oName;
    QPushButton* ChangeName;
    QComboBox* ObjectCategory;
    QPlainTextEdit* oDescription;
    QLineEdit *oScaleX, *oScaleY, *oScaleZ, *oRotX, *oRotY, *oRotZ, *oPosX, *oPosY, *oPosZ;
    QLineEdit *oSizeX, *oSizeY, *oSizeZ, *BBoriginX, *BBoriginY, *BBoriginZ;
    // Component
    QLineEdit *CompName, *oCompMin, *oCompMax;
    QRadioButton *oCompUseOwnMaterials, *UseNormalMaterials;
    QComboBox *oCompObjFile, *oCompObj, *oCompMask, *oCompMatFile, *oCompMat;
    QPushButton *ReadObjectFile, *ReadMaterialFile, *ImportComponents;
    // Object preview
    QComboBox *prvGridSize, *prvView;
    QCheckBox *prvBBox, *prvAxes, *prvRed;
    QLineEdit* prvPixelSize;
    QPushButton *prvBackColour, *RenderPreview;

    void BuildControls();
    QWidget* BuildObjectPane();
    QWidget* BuildComponentPane();
    QWidget* BuildPreviewControls();
    void ConnectControls();
    void MarkChanged() { isSaved_ = false; }
    // A field of a pane changed: an edit, unless the window is filling its controls itself.
    void FieldChanged() {
        if (filling_ == 0) MarkChanged();
    }
    // Held while the window fills its controls, so that what it shows is not taken for an edit.
    class Filling {
      public:
        explicit Filling(frmLibrary& window) : window_(window) { ++window_.filling_; }
        ~Filling() { --window_.filling_; }
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;

      private:
        frmLibrary& window_;
    };
    void UpdateMaterialEnabling();
    void SetButtons();

    QTreeWidgetItem* GroupNode(const std::string& group);
    void AddObjectNode(std::int32_t object);
    void AddComponentNode(QTreeWidgetItem* objectNode, std::int32_t object, std::int32_t component);
    void AddObject();
    void AddComponent(std::int32_t object);
    void DelObject(std::int32_t object);
    void DelComponent(std::int32_t object, std::int32_t component);
    LibraryObject* SelectedObject();

    AppContext& app_;
    frmMain& main_;
    std::string selection_;
    bool isSaved_ = true;
    int filling_ = 0;
    Colour backColour_ = Rgb(0, 0, 64);
    QWidget* objectPane_ = nullptr;
    QWidget* componentPane_ = nullptr;
    QLabel *matFileCaption_ = nullptr, *matCaption_ = nullptr, *maskCaption_ = nullptr;
};

} // namespace arbolith
