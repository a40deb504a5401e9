/*
 * Builds the Options window, fills its boxes from the settings store and writes them back when OK
 * is pressed or the window closes. The helpers check each typed value. A bad preview size falls
 * back to its default, while a bad limit, copy count or autosave interval keeps what was stored.
 * Each box is then rewritten to show the value that took effect. Farm options are edited in a
 * FarmSettings child built from the stored farm options and saved through its Options.
 */
#include "ui/frmSettings.h"

#include "core/number_text.h"
#include "core/options.h"
#include "core/settings_store.h"
#include "core/ui.h"
#include "placement/placement_limit.h"
#include "render/pov_launcher.h"
#include "render/render_limits.h"
#include "ui/farm_settings.h"
#include "ui/file_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <string>

namespace arbolith {

namespace {

// A preview size outside 100..1000 falls back to its default, shown in the box as well.
// A limit box holds a whole number (0: no limit); anything else keeps the saved value.
std::uint64_t CheckedLimit(QLineEdit& box, std::uint64_t saved) {
    // The text is trimmed, so " 512 " counts as 512.
    const std::string text = box.text().trimmed().toStdString();
    // At most 12 digits keeps the value below 10^12, well inside std::uint64_t, so stoull cannot
    // overflow. An empty box, a sign or a unit fails the test: "2048" gives 2048, while "-1" or "2
    // GB" give the saved value, which is shown again.
    const bool digits = !text.empty() && text.size() <= 12 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) {
        box.setText(QString::number(saved));
        return saved;
    }
    return std::stoull(text);
}

int CheckedSize(QLineEdit& box, int fallback) {
    // The leading number is floored, so "640.9" gives 640.
    const double value = std::floor(LeadingSingle(box.text().toStdString()));
    // The range test is negated so that a NaN, which fails both comparisons, also falls back. For
    // example, 99 or 1001 give the fallback, while 100 and 1000 are accepted.
    if (!(value >= 100 && value <= 1000)) {
        box.setText(QString::number(fallback));
        return fallback;
    }
    return static_cast<int>(value);
}

} // namespace

frmSettings::frmSettings(AppContext& app, QWidget* parent)
    : ToolWindow(app, "Options", OnClose::Destroy, parent) {
    setObjectName("frmSettings");
    setWindowTitle("Options");

    POVPath = new QLineEdit(this);
    POVPath->setObjectName("POVPath");
    PovPathButton = new QPushButton("...", this);
    PovPathButton->setObjectName("PovPathButton");
    PovPathButton->setFixedWidth(32);
    opWidth = new QLineEdit(QString::number(kDefaultObjectPreviewWidth), this);
    opWidth->setObjectName("opWidth");
    opHeight = new QLineEdit(QString::number(kDefaultObjectPreviewHeight), this);
    opHeight->setObjectName("opHeight");
    for (QLineEdit* box : {opWidth, opHeight}) box->setFixedWidth(70);
    UseDirectX = new QCheckBox("Attempt to use OpenGL for 3D Preview", this);
    UseDirectX->setObjectName("UseDirectX");
    UseDirectX->setChecked(true);
    POVSandbox = new QCheckBox("Run POV-Ray in a sandbox", this);
    POVSandbox->setObjectName("POVSandbox");
    POVSandbox->setToolTip("Scenes and object libraries cannot read or change your files, only "
                           "the Scenes folder (needs the package bubblewrap)");
    MostCopies = new QLineEdit(this);
    MostCopies->setObjectName("MostCopies");
    MostCopies->setFixedWidth(100);
    MostCopies->setToolTip("Placing more copies than this is refused before any is made");
    AutosaveMinutes = new QLineEdit(this);
    AutosaveMinutes->setObjectName("AutosaveMinutes");
    AutosaveMinutes->setFixedWidth(60);
    AutosaveMinutes->setToolTip("A modified scene is kept in a recovery file this often "
                                "(0 = never); your scene file is written only by Save");
    MemoryLimit = new QLineEdit(this);
    MemoryLimit->setObjectName("MemoryLimit");
    FileSizeLimit = new QLineEdit(this);
    FileSizeLimit->setObjectName("FileSizeLimit");
    OpenFilesLimit = new QLineEdit(this);
    OpenFilesLimit->setObjectName("OpenFilesLimit");
    for (QLineEdit* box : {MemoryLimit, FileSizeLimit, OpenFilesLimit}) box->setFixedWidth(80);
    // FarmSettings starts from the stored farm options; SaveOptions reads them back with
    // Options().
    FarmCluster = new FarmSettings(LoadFarmOptions(app_.settings), this);
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);

    auto* layout = new QGridLayout(this);
    // The grid has four columns. The path box spans three and its "..." button takes the fourth;
    // every other row spans all four.
    layout->addWidget(new QLabel("POV-Ray Path", this), 0, 0, 1, 4);
    layout->addWidget(POVPath, 1, 0, 1, 3);
    layout->addWidget(PovPathButton, 1, 3);
    auto* preview = new QGroupBox("Object Preview Size:", this);
    auto* previewLayout = new QHBoxLayout(preview);
    previewLayout->addWidget(new QLabel("Width:", preview));
    previewLayout->addWidget(opWidth);
    previewLayout->addSpacing(12);
    previewLayout->addWidget(new QLabel("Height:", preview));
    previewLayout->addWidget(opHeight);
    previewLayout->addStretch();
    layout->addWidget(preview, 2, 0, 1, 4);
    layout->addWidget(UseDirectX, 3, 0, 1, 4);
    layout->addWidget(POVSandbox, 4, 0, 1, 4);
    auto* copies = new QHBoxLayout;
    copies->addWidget(new QLabel("Most copies placed:", this));
    copies->addWidget(MostCopies);
    copies->addSpacing(12);
    copies->addWidget(new QLabel("Autosave every (minutes):", this));
    copies->addWidget(AutosaveMinutes);
    copies->addStretch();
    layout->addLayout(copies, 5, 0, 1, 4);
    // A scene is a program: these stop one that allocates, prints or writes without end.
    auto* limits = new QGroupBox("Limits of every POV-Ray run (0 = no limit):", this);
    auto* limitsLayout = new QGridLayout(limits);
    limitsLayout->addWidget(new QLabel("Memory (MB):", limits), 0, 0);
    limitsLayout->addWidget(MemoryLimit, 0, 1);
    limitsLayout->addWidget(new QLabel("Largest file, its messages included (MB):", limits), 1, 0);
    limitsLayout->addWidget(FileSizeLimit, 1, 1);
    limitsLayout->addWidget(new QLabel("Open files:", limits), 2, 0);
    limitsLayout->addWidget(OpenFilesLimit, 2, 1);
    layout->addWidget(limits, 6, 0, 1, 4);
    layout->addWidget(FarmCluster, 7, 0, 1, 4);
    layout->addWidget(OKButton, 8, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The path box is at least 320 pixels wide, and the fixed-size layout widens the window to fit
    // it.
    POVPath->setMinimumWidth(320);

    // Every control is loaded from the store here, replacing the default texts and checks set
    // above.
    const SettingsStore& store = app_.settings;
    POVPath->setText(QString::fromStdString(PovRayPath(store)));
    opWidth->setText(QString::fromStdString(ObjectPreviewWidth(store)));
    opHeight->setText(QString::fromStdString(ObjectPreviewHeight(store)));
    UseDirectX->setChecked(HardwarePreview(store));
    POVSandbox->setChecked(SandboxEnabled(store));
    MostCopies->setText(QString::number(MostPlacedCopies(store)));
    // The arbolith:: prefix is needed because the member AutosaveMinutes hides the function of the
    // same name inside the class.
    AutosaveMinutes->setText(
        QString::fromStdString(NumberToText(arbolith::AutosaveMinutes(store))));
    const RenderLimits saved = RenderLimitsOf(store);
    MemoryLimit->setText(QString::number(saved.memoryMB));
    FileSizeLimit->setText(QString::number(saved.fileSizeMB));
    OpenFilesLimit->setText(QString::number(saved.openFiles));

    connect(PovPathButton, &QPushButton::clicked, this, [this] {
        // The dialog starts at the box's path, or at /usr/bin/povray when the box is empty. An
        // empty result leaves the box as it was.
        const std::string path = app_.dialogs.OpenExecutable(
            "POV-Ray executable",
            POVPath->text().isEmpty() ? "/usr/bin/povray" : POVPath->text().toStdString());
        if (!path.empty()) POVPath->setText(QString::fromStdString(path));
    });
    connect(OKButton, &QPushButton::clicked, this, [this] {
        // The Ui reference is taken before close(), so the message does not go through the
        // window's members after it has closed.
        Ui& ui = app_.ui;
        // The options are saved before the window closes.
        SaveOptions();
        close();
        ui.Message("Options saved.");
    });
}

Qt::WindowFlags frmSettings::FrameFlags() const {
    // A fixed-size window without a close box: it is left through "OK".
    return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::WindowMinimizeButtonHint;
}

void frmSettings::SaveOptions() {
    // The preview sizes are checked first. A rejected width such as "50" is saved, and shown, as
    // kDefaultObjectPreviewWidth.
    const int width = CheckedSize(*opWidth, kDefaultObjectPreviewWidth);
    const int height = CheckedSize(*opHeight, kDefaultObjectPreviewHeight);
    SettingsStore& store = app_.settings;
    SetPovRayPath(store, POVPath->text().toStdString());
    SetObjectPreviewSize(store, width, height);
    SetHardwarePreview(store, UseDirectX->isChecked());
    SetSandboxEnabled(store, POVSandbox->isChecked());
    // A count that is not a whole number above 0 keeps the saved limit, shown in the box again;
    // an unchanged one is not written, so the default applies until the user sets another.
    bool whole = false;
    const qlonglong copies = MostCopies->text().trimmed().toLongLong(&whole);
    // For example, "5000" differs from the stored count and is saved. "0", "2.5" or "abc" fail the
    // test, and the box shows the stored count again.
    if (whole && copies >= 1 && copies != MostPlacedCopies(store))
        SetMostPlacedCopies(store, copies);
    MostCopies->setText(QString::number(MostPlacedCopies(store)));
    // Minutes are a number of 0 or more; anything else keeps what was saved.
    bool number = false;
    const double minutes = AutosaveMinutes->text().trimmed().toDouble(&number);
    // For example, "2.5" saves 2.5 minutes and "0" saves 0, while "-1" or "soon" keep the stored
    // value. The box is then rewritten from the store through NumberToText.
    if (number && minutes >= 0) SetAutosaveMinutes(store, minutes);
    AutosaveMinutes->setText(
        QString::fromStdString(NumberToText(arbolith::AutosaveMinutes(store))));
    // Each limit box falls back to its own saved value, and all three are written together as one
    // RenderLimits.
    const RenderLimits saved = RenderLimitsOf(store);
    SetRenderLimits(store, RenderLimits{CheckedLimit(*MemoryLimit, saved.memoryMB),
                                        CheckedLimit(*FileSizeLimit, saved.fileSizeMB),
                                        CheckedLimit(*OpenFilesLimit, saved.openFiles)});
    SaveFarmOptions(store, FarmCluster->Options());
}

// Closing saves the options just as OK does.
void frmSettings::Closing() { SaveOptions(); }

} // namespace arbolith
