/*
 * Builds the library editor window's widgets, lays them out and wires their signals, then fills
 * them from the scene's library. BuildControls places the tree on the left and, on the right, the
 * group caption, the whole-object pane, the component pane, the button row and the preview box,
 * keeping pointers to every field. ConnectControls needs those pointers, so it must run after
 * BuildControls. Changes are tracked on two paths. Any non-Escape key press on a child widget
 * marks the library changed through eventFilter. Pane field signals go through FieldChanged, which
 * ignores them while a Filling guard is held.
 */
#include "ui/frmLibrary.h"

#include "ui/frmMain.h"
#include "ui/window_placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace arbolith {

namespace {

// Creates a child widget and names it. The forwarded arguments come first and the parent is passed
// last, so only constructors of the form (args..., parent) fit, such as QPushButton(text, parent)
// or QLineEdit(text, parent). The parent owns the widget from then on.
template <typename Widget, typename... Args>
Widget* Named(QWidget* parent, const char* name, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    return widget;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = Named<QPushButton>(parent, name, caption);
    // Enter in a text field must not run whichever button happens to be the default.
    button->setAutoDefault(false);
    return button;
}

// A narrow line edit for one coordinate or number; every X/Y/Z field of the object pane and both
// pixel sizes use it.
QLineEdit* NumberField(QWidget* parent, const char* name) {
    auto* field = Named<QLineEdit>(parent, name);
    field->setFixedWidth(64);
    return field;
}

// An editable combo box whose typed text is never added to its list: it stays only as the current
// text, which is what readers such as ImportComponentsClick take through currentText().
QComboBox* EditableList(QWidget* parent, const char* name) {
    auto* list = Named<QComboBox>(parent, name);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMinimumWidth(220);
    return list;
}

} // namespace

// Main is the Qt parent, so the dialog is owned by the main window. The steps run in a fixed
// order: widgets are built, then connected, then filtered, then placed, and only then filled.
frmLibrary::frmLibrary(AppContext& app, frmMain& main) : QDialog(&main), app_(app), main_(main) {
    setObjectName("frmLibrary");
    setWindowTitle("Arbolith / POV-Ray Object Library");
    BuildControls();
    ConnectControls();
    // Every key pressed anywhere in the window counts as a change of the library.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    // Restores the position under the key "Library", the same key reject uses to store it.
    move(StoredPosition(app_.settings, "Library"));
    SetFileBoxesList();
    CreateTree();
    SetVisibleItems();
    SetGroupBoxText();
    SetButtons();
}

// The tree keeps at least 240 x 420 pixels, and the window at least 860 x 560.
void frmLibrary::BuildControls() {
    POVTree = Named<QTreeWidget>(this, "POVTree");
    POVTree->setHeaderHidden(true);
    POVTree->setMinimumSize(240, 420);
    POVAdd = Button(this, "POVAdd", "Add Object");
    QFont bold = POVAdd->font();
    bold.setBold(true);
    POVAdd->setFont(bold);
    POVDelete = Button(this, "POVDelete", "Delete");
    ImportButton = Button(this, "ImportButton", "Import");
    ExportButton = Button(this, "ExportButton", "Export");
    ExportAllButton = Button(this, "ExportAllButton", "Export All");
    ImportModelButton = Button(this, "ImportModelButton", "Import 3D Model...");

    GroupText = Named<QLabel>(this, "GroupText");
    QFont large = GroupText->font();
    // The caption above the panes gets twice the default point size, in bold.
    large.setPointSize(large.pointSize() * 2);
    large.setBold(true);
    GroupText->setFont(large);
    GroupText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    objectPane_ = BuildObjectPane();
    componentPane_ = BuildComponentPane();

    auto* panes = new QVBoxLayout;
    panes->addWidget(GroupText);
    panes->addWidget(objectPane_);
    panes->addWidget(componentPane_);
    panes->addStretch();

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button :
         {POVAdd, POVDelete, ImportButton, ExportButton, ExportAllButton, ImportModelButton}) {
        buttons->addWidget(button);
    }

    auto* right = new QVBoxLayout;
    // The panes take a stretch factor of 1, so extra height goes to them and not to the buttons or
    // the preview box.
    right->addLayout(panes, 1);
    right->addLayout(buttons);
    right->addWidget(BuildPreviewControls());

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(POVTree);
    // The right column takes all extra width; the tree stays at its own size hint or minimum.
    layout->addLayout(right, 1);
    setMinimumSize(860, 560);
}

QWidget* frmLibrary::BuildObjectPane() {
    auto* pane = new QGroupBox("Whole Object", this);
    pane->setObjectName("ObjectFrame");
    oName = Named<QLabel>(pane, "oName");
    oName->setFrameShape(QFrame::StyledPanel);
    oName->setMinimumWidth(200);
    ChangeName = Button(pane, "ChangeName", "...");
    ChangeName->setFixedWidth(32);
    ObjectCategory = Named<QComboBox>(pane, "ObjectCategory");
    oDescription = Named<QPlainTextEdit>(pane, "oDescription");
    oDescription->setFixedHeight(56);
    oScaleX = NumberField(pane, "oScaleX");
    oScaleY = NumberField(pane, "oScaleY");
    oScaleZ = NumberField(pane, "oScaleZ");
    oRotX = NumberField(pane, "oRotX");
    oRotY = NumberField(pane, "oRotY");
    oRotZ = NumberField(pane, "oRotZ");
    oPosX = NumberField(pane, "oPosX");
    oPosY = NumberField(pane, "oPosY");
    oPosZ = NumberField(pane, "oPosZ");
    oSizeX = NumberField(pane, "oSizeX");
    oSizeY = NumberField(pane, "oSizeY");
    oSizeZ = NumberField(pane, "oSizeZ");
    BBoriginX = NumberField(pane, "BBoriginX");
    BBoriginY = NumberField(pane, "BBoriginY");
    BBoriginZ = NumberField(pane, "BBoriginZ");
    // The tooltip goes only to the scale, rotation and translation fields; the bounding box size
    // and origin fields get none.
    const QString tip = "Specify any default Translation, Rotation or Scaling required to convert "
                        "POV-Ray file coordinates into Terragen World Coordinates";
    for (QLineEdit* field : {oScaleX, oScaleY, oScaleZ, oRotX, oRotY, oRotZ, oPosX, oPosY, oPosZ}) {
        field->setToolTip(tip);
    }

    auto* layout = new QGridLayout(pane);
    layout->addWidget(new QLabel("Name", pane), 0, 0);
    auto* name = new QHBoxLayout;
    name->addWidget(oName, 1);
    name->addWidget(ChangeName);
    layout->addLayout(name, 0, 1, 1, 3);
    layout->addWidget(new QLabel("Category", pane), 1, 0);
    layout->addWidget(ObjectCategory, 1, 1, 1, 3);
    layout->addWidget(new QLabel("Description", pane), 2, 0);
    layout->addWidget(oDescription, 2, 1, 1, 3);
    layout->addWidget(new QLabel("X", pane), 3, 1, Qt::AlignHCenter);
    layout->addWidget(new QLabel("Y", pane), 3, 2, Qt::AlignHCenter);
    layout->addWidget(new QLabel("Z", pane), 3, 3, Qt::AlignHCenter);
    // Each row puts its caption in column 0 and its X, Y and Z fields in columns 1 to 3, under the
    // headers of grid row 3.
    struct Row {
        const char* caption;
        QLineEdit *x, *y, *z;
    };
    const Row rows[] = {{"Scale", oScaleX, oScaleY, oScaleZ},
                        {"Rotation", oRotX, oRotY, oRotZ},
                        {"Translation", oPosX, oPosY, oPosZ},
                        {"Bounding Box Size:", oSizeX, oSizeY, oSizeZ},
                        {"Origin:", BBoriginX, BBoriginY, BBoriginZ}};
    // The rows start at grid row 4: Scale is row 4, Rotation 5, Translation 6, Bounding Box Size 7
    // and Origin 8.
    int row = 4;
    for (const Row& r : rows) {
        layout->addWidget(new QLabel(r.caption, pane), row, 0);
        layout->addWidget(r.x, row, 1);
        layout->addWidget(r.y, row, 2);
        layout->addWidget(r.z, row++, 3);
    }
    return pane;
}

// The two radio buttons share the parent group box, so Qt's auto-exclusivity lets only one of them
// be checked at a time.
QWidget* frmLibrary::BuildComponentPane() {
    auto* pane = new QGroupBox("Component", this);
    pane->setObjectName("ComponentFrame");
    CompName = Named<QLineEdit>(pane, "CompName");
    oCompMin = NumberField(pane, "oCompMin");
    oCompMax = NumberField(pane, "oCompMax");
    auto* materials = new QGroupBox("Where are the Materials specified?", pane);
    oCompUseOwnMaterials =
        Named<QRadioButton>(materials, "oCompUseOwnMaterials", "Within the POV Object .INC file");
    UseNormalMaterials =
        Named<QRadioButton>(materials, "UseNormalMaterials", "Within a separate .INC file");
    auto* materialsLayout = new QVBoxLayout(materials);
    materialsLayout->addWidget(oCompUseOwnMaterials);
    materialsLayout->addWidget(UseNormalMaterials);
    oCompObjFile = Named<QComboBox>(pane, "oCompObjFile");
    ReadObjectFile = Button(pane, "ReadObjectFile", "read");
    oCompObj = EditableList(pane, "oCompObj");
    oCompMask = EditableList(pane, "oCompMask");
    oCompMatFile = Named<QComboBox>(pane, "oCompMatFile");
    ReadMaterialFile = Button(pane, "ReadMaterialFile", "read");
    oCompMat = EditableList(pane, "oCompMat");
    ImportComponents = Button(pane, "ImportComponents", "Import Components");
    for (QPushButton* read : {ReadObjectFile, ReadMaterialFile}) read->setFixedWidth(48);
    // These three captions are kept as members, unlike the other labels, so that
    // UpdateMaterialEnabling can dim them together with their fields.
    maskCaption_ = new QLabel("Red version (for Mask)", pane);
    matFileCaption_ = new QLabel("Material .INC File", pane);
    matCaption_ = new QLabel("Material", pane);

    auto* layout = new QGridLayout(pane);
    layout->addWidget(new QLabel("Name", pane), 0, 0);
    layout->addWidget(CompName, 0, 1, 1, 2);
    auto* pixels = new QHBoxLayout;
    pixels->addWidget(new QLabel("Pixel Size Min:", pane));
    pixels->addWidget(oCompMin);
    pixels->addWidget(new QLabel("Max:", pane));
    pixels->addWidget(oCompMax);
    pixels->addStretch();
    layout->addLayout(pixels, 1, 0, 1, 3);
    layout->addWidget(materials, 2, 0, 1, 3);
    layout->addWidget(new QLabel("Object .INC File", pane), 3, 0);
    layout->addWidget(oCompObjFile, 3, 1);
    layout->addWidget(ReadObjectFile, 3, 2);
    layout->addWidget(new QLabel("Object Name", pane), 4, 0);
    layout->addWidget(oCompObj, 4, 1);
    layout->addWidget(maskCaption_, 5, 0);
    layout->addWidget(oCompMask, 5, 1);
    layout->addWidget(matFileCaption_, 6, 0);
    layout->addWidget(oCompMatFile, 6, 1);
    layout->addWidget(ReadMaterialFile, 6, 2);
    layout->addWidget(matCaption_, 7, 0);
    layout->addWidget(oCompMat, 7, 1);
    layout->addWidget(ImportComponents, 8, 1, Qt::AlignRight);
    return pane;
}

// The grid list stores an integer value as item data, and Preview() reads it with currentData().
// For example, choosing "1m" gives a GridValue of 1000.
QWidget* frmLibrary::BuildPreviewControls() {
    auto* frame = new QGroupBox("Preview", this);
    prvGridSize = Named<QComboBox>(frame, "prvGridSize");
    // Each entry carries its grid value; the preview's scale is that value / 10000.
    const std::pair<const char*, int> grids[] = {
        {"no grid", 0}, {"1mm", 1},     {"1cm", 10},       {"10cm", 100},    {"1m", 1000},
        {"2m", 2000},   {"10m", 10000}, {"100m", 1000000}, {"1km", 10000000}};
    for (const auto& [text, value] : grids) prvGridSize->addItem(text, value);
    // Preview() passes the chosen caption itself as the view, so these strings are the values the
    // preview reads, and renaming one changes what is sent.
    prvView = Named<QComboBox>(frame, "prvView");
    prvView->addItems({"Perspective", "3D Isometric", "+X (Right)", "-X (Left)", "+Y (Back)",
                       "-Y (Front)", "+Z (Bottom)", "-Z (Top)"});
    prvBBox = Named<QCheckBox>(frame, "prvBBox", "Bounding Box");
    prvAxes = Named<QCheckBox>(frame, "prvAxes", "Axes:");
    // Right-to-left layout puts the box after its caption, as in "Axes: [x]", and the same holds
    // for Red Version.
    prvAxes->setLayoutDirection(Qt::RightToLeft);
    prvRed = Named<QCheckBox>(frame, "prvRed", "Red Version:");
    prvRed->setLayoutDirection(Qt::RightToLeft);
    // Starts at "500"; Preview() hands this text over unparsed.
    prvPixelSize = Named<QLineEdit>(frame, "prvPixelSize", "500");
    prvPixelSize->setFixedWidth(56);
    prvBackColour = Button(frame, "prvBackColour", "");
    prvBackColour->setFixedWidth(40);
    // Must follow the creation of prvBackColour, since it paints that button. It uses the member's
    // starting colour, Rgb(0, 0, 64).
    SetBackColour(backColour_);
    RenderPreview = Button(frame, "RenderPreview", "Generate Preview");

    auto* layout = new QGridLayout(frame);
    layout->addWidget(new QLabel("Grid: ", frame), 0, 0);
    layout->addWidget(prvGridSize, 0, 1);
    layout->addWidget(new QLabel("View: ", frame), 0, 2);
    layout->addWidget(prvView, 0, 3);
    layout->addWidget(prvBBox, 0, 4);
    layout->addWidget(prvAxes, 1, 0, 1, 2);
    layout->addWidget(prvRed, 1, 2, 1, 2);
    auto* pixel = new QHBoxLayout;
    pixel->addWidget(new QLabel("Pixel Size:", frame));
    pixel->addWidget(prvPixelSize);
    pixel->addWidget(new QLabel("Back:", frame));
    pixel->addWidget(prvBackColour);
    layout->addLayout(pixel, 1, 4);
    layout->addWidget(RenderPreview, 2, 3, 1, 2);
    return frame;
}

void frmLibrary::ConnectControls() {
    connect(POVTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { SelectNode(node); });
    // Moving through the tree with the keys selects like a click. A first current node that
    // the view picks on its own (previous none) selects nothing.
    connect(POVTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node, QTreeWidgetItem* previous) {
                if (node && previous) SelectNode(node);
            });
    connect(POVAdd, &QPushButton::clicked, this, [this] { POVAddClick(); });
    connect(POVDelete, &QPushButton::clicked, this, [this] { POVDeleteClick(); });
    connect(ChangeName, &QPushButton::clicked, this, [this] { ChangeNameClick(); });
    connect(ImportButton, &QPushButton::clicked, this, [this] { ImportButtonClick(); });
    connect(ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
    connect(ExportAllButton, &QPushButton::clicked, this, [this] { ExportAllButtonClick(); });
    connect(ImportModelButton, &QPushButton::clicked, this, [this] { ImportModelClick(); });
    connect(ImportComponents, &QPushButton::clicked, this, [this] { ImportComponentsClick(); });
    connect(ReadObjectFile, &QPushButton::clicked, this, [this] { SetObjectsList(); });
    connect(ReadMaterialFile, &QPushButton::clicked, this, [this] { SetMaterialsList(); });
    connect(RenderPreview, &QPushButton::clicked, this, [this] { RenderPreviewClick(); });
    connect(prvBackColour, &QPushButton::clicked, this, [this] { BackColourClick(); });
    // Any change of a field of the panes is a change of the library, whether typed, pasted or
    // chosen with the mouse; what the window fills in itself is not (see Filling).
    const auto changed = [this] { FieldChanged(); };
    // Only the two panes are connected, so changing the preview controls never counts as a library
    // edit.
    for (QWidget* pane : {objectPane_, componentPane_}) {
        // The line edits include those of the editable lists.
        for (auto* field : pane->findChildren<QLineEdit*>()) {
            connect(field, &QLineEdit::textChanged, this, changed);
        }
        for (auto* list : pane->findChildren<QComboBox*>()) {
            // For the editable lists, currentIndexChanged covers picks from the list, while typed
            // text arrives through their inner line edits found above.
            connect(list, &QComboBox::currentIndexChanged, this, changed);
        }
        for (auto* text : pane->findChildren<QPlainTextEdit*>()) {
            connect(text, &QPlainTextEdit::textChanged, this, changed);
        }
        for (auto* option : pane->findChildren<QRadioButton*>()) {
            connect(option, &QRadioButton::toggled, this, changed);
        }
    }
    // toggled fires when this option is checked or unchecked. It then enables either the separate
    // material file controls or the mask field.
    connect(oCompUseOwnMaterials, &QRadioButton::toggled, this,
            [this] { UpdateMaterialEnabling(); });
}

// Every key press except Escape marks the library changed, whether or not filling_ is set. The
// event is never consumed here; the base class decides what happens to it.
bool frmLibrary::eventFilter(QObject* watched, QEvent* event) {
    // Escape only closes the window; it changes nothing.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) {
        MarkChanged();
    }
    return QDialog::eventFilter(watched, event);
}

// With own materials checked, the material file, the material name, the read button and their
// captions are disabled and the mask field is enabled. Otherwise it is the other way round, so the
// mask can only be edited when the materials are inside the object file.
void frmLibrary::UpdateMaterialEnabling() {
    const bool own = oCompUseOwnMaterials->isChecked();
    for (QWidget* widget :
         {static_cast<QWidget*>(oCompMat), static_cast<QWidget*>(oCompMatFile),
          static_cast<QWidget*>(matCaption_), static_cast<QWidget*>(matFileCaption_),
          static_cast<QWidget*>(ReadMaterialFile)}) {
        widget->setEnabled(!own);
    }
    maskCaption_->setEnabled(own);
    oCompMask->setEnabled(own);
}

} // namespace arbolith
