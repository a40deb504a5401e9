/*
 * Edits the scene's flight paths and the spans inside them, keeping the controls and the scene in
 * step through one flag. The constructor builds the three panels, wires the storing signals, fills
 * the lists and shows the scene again whenever its flight paths or trajectories are announced as
 * changed. Choosing a path refills the span list and shows its first span with UpdateThisForm.
 * Leaving or changing a span control calls StoreThisForm, which copies the whole form back into
 * that span and announces a field edit, while the buttons change the scene's vectors directly and
 * announce one undo step each. updating_ is raised while the code itself fills controls, so the
 * row-change and storing handlers that check it do nothing then.
 */
#include "ui/frmFlightPaths.h"

#include "animation/flight_paths.h"
#include "core/number_text.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "ui/code_choice.h"
#include "ui/named_controls.h"
#include "ui/scene_document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <string>

namespace arbolith {

namespace {

// The order matters both ways: UpdateThisForm picks the entry by the kind's position from None to
// IncrementalRotation, and StoreThisForm turns the leading number of the shown text back into a
// kind, so "2) Rotational Vibration" is read as 2.
constexpr const char* kInterference[] = {"<none>", "1) Lateral Vibration",
                                         "2) Rotational Vibration", "3) Incremental Rotation"};
// A span's WaveType is the text of the entry chosen here, and UpdateThisForm finds it again
// case-insensitively; an empty WaveType shows "Sine", the first entry.
constexpr const char* kWaves[] = {"Sine",   "Cosine",   "+Sine", "+Cosine",
                                  "Square", "Triangle", "Ramp",  "Random"};

// Makes a named, fixed-width line edit that accepts one number as it is typed.
QLineEdit* Field(QWidget* parent, const char* name, const char* text, int width) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setFixedWidth(width);
    // Typing is limited to one number; what the program puts there is never cut.
    static const QRegularExpression number("[-+]?[0-9]*\\.?[0-9]*([eE][-+]?[0-9]{0,2})?");
    // The pattern takes an optional sign, digits with at most one point, and an exponent of up to
    // two digits: "-1.5e12" can be typed, "1e123" cannot, and the empty string matches, so a field
    // can be cleared. The validator is a child of the field and goes with it.
    field->setValidator(new QRegularExpressionValidator(number, field));
    return field;
}

// A number as shown in the fields: the short form without its leading blank (0.5 shows ".5").
QString Shown(double value) {
    // SForm takes a float, so the value is narrowed to single precision before it is formatted.
    std::string text = SForm(static_cast<float>(value));
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return QString::fromStdString(text);
}

// The field's leading number through LeadingSingle, which StoreThisForm puts into the span's
// offsets and frequencies.
double Single(const QLineEdit* field) { return LeadingSingle(field->text().toStdString()); }

// The whole number in a Start or End field, before any check of its range.
double TypedFrame(const QLineEdit* field) {
    // std::round takes halves away from zero, so "12.5" gives 13 and "-0.5" gives -1. The result
    // stays a double so that StoreFrame can check the range before narrowing it.
    return std::round(LeadingDouble(field->text().toStdString()));
}

} // namespace

// BuildControls has to run before ConnectStoring and FillLists, which use the widgets it creates.
frmFlightPaths::frmFlightPaths(AppContext& app, QWidget* parent)
    : ToolWindow(app, "FlightPaths", OnClose::Destroy, parent) {
    setObjectName("frmFlightPaths");
    setWindowTitle("Define Flight Paths");
    BuildControls();
    ConnectStoring();
    FillLists();
    FollowScene(app_.document, this, {ScenePart::FlightPaths, ScenePart::Trajectories},
                [this] { ShowScene(); });
}

void frmFlightPaths::ShowScene() {
    // The fields never keep a span of another scene: the first path of this one is shown, or
    // nothing when it has none.
    FillLists();
    // Raised so that the clearing below is not taken for an edit by the handlers that check
    // updating_.
    updating_ = true;
    for (QLineEdit* field :
         {StartFrame, EndFrame, lx, ly, lz, rx, ry, rz, LatFrequency, RotFrequency})
        field->clear();
    lstTrajectories->setEditText("");
    updating_ = false;
    // FillPathList left the row at -1, so selecting row 0 is a change; its currentRowChanged runs
    // PathSelected, which fills the span list and shows the first span.
    if (lstPaths->count() > 0) lstPaths->setCurrentRow(0);
}

void frmFlightPaths::BuildControls() {
    // The panels make their controls in tab order: paths, their trajectories, the vibration.
    QGroupBox* paths = BuildPathsPanel();
    QGroupBox* span = BuildTrajectoriesPanel();
    QGroupBox* vibration = BuildVibrationPanel();
    auto* layout = new QGridLayout(this);
    layout->addWidget(paths, 0, 0);
    layout->addWidget(span, 0, 1);
    // The vibration panel spans both columns under the other two; the fixed size constraint keeps
    // the window at the layout's size.
    layout->addWidget(vibration, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Choosing another path refills the span list and shows its first span.
    connect(lstPaths, &QListWidget::currentRowChanged, this, [this] { PathSelected(); });
    // Picking a span shows it. FillSpanList raises updating_ while it refills, so its callers show
    // the span themselves.
    connect(lstPathTrajInfo, &QListWidget::currentRowChanged, this, [this] {
        if (!updating_) UpdateThisForm();
    });
    connect(AddFlightPath, &QPushButton::clicked, this, [this] { AddFlightPathClick(); });
    connect(RenameButton, &QPushButton::clicked, this, [this] { RenameButtonClick(); });
    connect(DeleteFlightPath, &QPushButton::clicked, this, [this] { DeleteFlightPathClick(); });
    connect(AddTrajectory, &QPushButton::clicked, this, [this] { AddTrajectoryClick(); });
    connect(DeleteTrajectory, &QPushButton::clicked, this, [this] { DeleteTrajectoryClick(); });
}

QGroupBox* frmFlightPaths::BuildPathsPanel() {
    lstPaths = new QListWidget(this);
    lstPaths->setObjectName("lstPaths");
    lstPaths->setFixedWidth(170);
    AddFlightPath = NamedButton(this, "AddFlightPath", "Add");
    DeleteFlightPath = NamedButton(this, "DeleteFlightPath", "Delete");
    RenameButton = NamedButton(this, "RenameButton", "...");
    RenameButton->setFixedWidth(30);

    auto* pathButtons = new QHBoxLayout;
    pathButtons->addWidget(AddFlightPath);
    pathButtons->addWidget(DeleteFlightPath);
    pathButtons->addWidget(RenameButton);
    auto* paths = new QGroupBox("Flight Paths", this);
    auto* pathsLayout = new QVBoxLayout(paths);
    pathsLayout->addWidget(lstPaths);
    pathsLayout->addLayout(pathButtons);
    return paths;
}

QGroupBox* frmFlightPaths::BuildTrajectoriesPanel() {
    lstPathTrajInfo = new QListWidget(this);
    lstPathTrajInfo->setObjectName("lstPathTrajInfo");
    lstPathTrajInfo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstPathTrajInfo->setMinimumWidth(260);
    AddTrajectory = NamedButton(this, "AddTrajectory", "Add Trajectory");
    DeleteTrajectory = NamedButton(this, "DeleteTrajectory", "Remove");
    lstTrajectories = new QComboBox(this);
    lstTrajectories->setObjectName("lstTrajectories");
    // Editable with NoInsert: a typed name becomes the span's name when StoreThisForm runs, but it
    // is not added to the list, which holds the scene's trajectories.
    lstTrajectories->setEditable(true);
    lstTrajectories->setInsertPolicy(QComboBox::NoInsert);
    StartFrame = Field(this, "StartFrame", "", 50);
    EndFrame = Field(this, "EndFrame", "", 50);
    StartFrame->setMaxLength(32767);
    EndFrame->setMaxLength(32767);

    auto* spanButtons = new QHBoxLayout;
    spanButtons->addWidget(AddTrajectory);
    spanButtons->addWidget(DeleteTrajectory);
    auto* span = new QGroupBox("Trajectories", this);
    auto* spanLayout = new QGridLayout(span);
    spanLayout->addWidget(lstPathTrajInfo, 0, 0, 1, 4);
    spanLayout->addLayout(spanButtons, 1, 0, 1, 4);
    spanLayout->addWidget(lstTrajectories, 2, 0, 1, 4);
    spanLayout->addWidget(new QLabel("Start:", span), 3, 0);
    spanLayout->addWidget(StartFrame, 3, 1);
    spanLayout->addWidget(new QLabel("End:", span), 3, 2);
    spanLayout->addWidget(EndFrame, 3, 3);
    return span;
}

QGroupBox* frmFlightPaths::BuildVibrationPanel() {
    lstInterference = new QComboBox(this);
    lstInterference->setObjectName("lstInterference");
    lstWave = new QComboBox(this);
    lstWave->setObjectName("lstWave");
    // These defaults (lateral 0, rotational 1, frequencies 1, locks checked) stay visible until
    // the first span is shown; ShowScene clears the fields.
    lx = Field(this, "lx", "0", 60);
    ly = Field(this, "ly", "0", 60);
    lz = Field(this, "lz", "0", 60);
    rx = Field(this, "rx", "1", 60);
    ry = Field(this, "ry", "1", 60);
    rz = Field(this, "rz", "1", 60);
    laxl = NamedCheck(this, "laxl", "", true);
    layl = NamedCheck(this, "layl", "", true);
    lazl = NamedCheck(this, "lazl", "", true);
    raxl = NamedCheck(this, "raxl", "", true);
    rayl = NamedCheck(this, "rayl", "", true);
    razl = NamedCheck(this, "razl", "", true);
    LatFrequency = Field(this, "LatFrequency", "1", 60);
    RotFrequency = Field(this, "RotFrequency", "1", 60);

    auto* vibration = new QGroupBox(this);
    auto* grid = new QGridLayout(vibration);
    grid->addWidget(new QLabel("Interference:", vibration), 0, 0);
    grid->addWidget(lstInterference, 0, 1, 1, 4);
    grid->addWidget(new QLabel("Wave:", vibration), 0, 5);
    grid->addWidget(lstWave, 0, 6, 1, 2);
    // Axis i puts its field in column 1 + 2i and its lock box in 2 + 2i, so the X, Y and Z
    // captions go over columns 1, 3 and 5, and the frequency takes column 7.
    int column = 1;
    for (const char* axis : {"X", "Y", "Z"}) {
        grid->addWidget(new QLabel(axis, vibration), 1, column, Qt::AlignHCenter);
        column += 2;
    }
    grid->addWidget(new QLabel("Frequency (Hz)", vibration), 1, 7);
    // One row of controls per vibration, which the loop below lays out in the same column pattern.
    const struct {
        const char* caption;
        std::array<QLineEdit*, 3> fields;
        std::array<QCheckBox*, 3> locks;
        QLineEdit* frequency;
    } rows[] = {{"Lateral: ", {lx, ly, lz}, {laxl, layl, lazl}, LatFrequency},
                {"Rotational: ", {rx, ry, rz}, {raxl, rayl, razl}, RotFrequency}};
    int row = 2;
    for (const auto& line : rows) {
        grid->addWidget(new QLabel(line.caption, vibration), row, 0);
        for (int i = 0; i < 3; ++i) {
            grid->addWidget(line.fields[static_cast<std::size_t>(i)], row, 1 + 2 * i);
            grid->addWidget(line.locks[static_cast<std::size_t>(i)], row, 2 + 2 * i);
        }
        grid->addWidget(line.frequency, row, 7);
        ++row;
    }
    return vibration;
}

void frmFlightPaths::ConnectStoring() {
    // Every span control stores the form when it is left or, for lists and boxes, changed by
    // the user; values shown by UpdateThisForm store nothing.
    auto store = [this] {
        if (!updating_) StoreThisForm();
    };
    for (QLineEdit* field :
         {StartFrame, EndFrame, lx, ly, lz, rx, ry, rz, LatFrequency, RotFrequency}) {
        connect(field, &QLineEdit::editingFinished, this, store);
    }
    // The box's own line edit stores a typed name when it is left; activated stores a name picked
    // from the list.
    connect(lstTrajectories->lineEdit(), &QLineEdit::editingFinished, this, store);
    connect(lstTrajectories, &QComboBox::activated, this, store);
    connect(lstInterference, &QComboBox::activated, this, store);
    connect(lstWave, &QComboBox::activated, this, store);
    for (QCheckBox* box : {laxl, layl, lazl, raxl, rayl, razl}) {
        connect(box, &QCheckBox::clicked, this, store);
    }
}

// Clearing and refilling the two fixed lists resets them to their first entries; FillPathList
// leaves no path selected and the span list empty.
void frmFlightPaths::FillLists() {
    FillPathList();
    FillTrajectoryNames();
    lstInterference->clear();
    for (const char* text : kInterference) lstInterference->addItem(text);
    lstWave->clear();
    for (const char* text : kWaves) lstWave->addItem(text);
}

void frmFlightPaths::FillPathList() {
    // clear and setCurrentRow(-1) can emit currentRowChanged; with updating_ raised, PathSelected
    // returns at once.
    updating_ = true;
    lstPaths->clear();
    for (const FlightPath& path : app_.scene.FlightPaths) {
        lstPaths->addItem(QString::fromStdString(path.Name));
    }
    lstPaths->setCurrentRow(-1);
    lstPathTrajInfo->clear();
    updating_ = false;
}

void frmFlightPaths::FillTrajectoryNames() {
    // clear() wipes the edit text, so the typed name is put back after the refill.
    const QString typed = lstTrajectories->currentText();
    lstTrajectories->clear();
    for (const Trajectory& trajectory : app_.scene.Trajectories) {
        lstTrajectories->addItem(QString::fromStdString(trajectory.Name));
    }
    lstTrajectories->setEditText(typed);
}

std::int32_t frmFlightPaths::CurrentPath() const {
    const int row = lstPaths->currentRow();
    // Row 0 gives path 1. A row past the scene's path count, as when the list and the scene are
    // out of step, gives 0.
    return row >= 0 && row < app_.scene.FlightPathCount() ? row + 1 : 0;
}

std::int32_t frmFlightPaths::CurrentSpan() const {
    const std::int32_t path = CurrentPath();
    const int row = lstPathTrajInfo->currentRow();
    if (path == 0 || row < 0) return 0;
    // The same 1-based scheme inside the selected path: with 3 spans, row 2 gives 3 and row 3
    // gives 0.
    return row < Element(app_.scene.FlightPaths, path).TrajectoryCount() ? row + 1 : 0;
}

void frmFlightPaths::FillSpanList(std::int32_t select) {
    updating_ = true;
    lstPathTrajInfo->clear();
    // With no path selected the list stays empty. Element is indexed from 1 here, as CurrentPath
    // is.
    if (const std::int32_t path = CurrentPath()) {
        for (const FlightPathTrajectory& span :
             Element(app_.scene.FlightPaths, path).Trajectories) {
            lstPathTrajInfo->addItem(QString::fromStdString(FormatTrajName(span)));
        }
    }
    // A select of 0 gives row -1, so nothing is selected. updating_ keeps the row change from
    // calling UpdateThisForm.
    lstPathTrajInfo->setCurrentRow(select - 1);
    updating_ = false;
}

void frmFlightPaths::PathSelected() {
    // A refill of the path list raises updating_, so it does not reach here.
    if (updating_) return;
    // The path whose span is shown is the highlighted one, also when the list only got focus.
    if (QListWidgetItem* item = lstPaths->currentItem()) item->setSelected(true);
    FillSpanList(1); // the first span, when there is one
    UpdateThisForm();
}

void frmFlightPaths::UpdateThisForm() {
    const std::int32_t path = CurrentPath();
    const std::int32_t spanIndex = CurrentSpan();
    // Without a selected span nothing is written, and the controls keep what they last showed.
    if (path == 0 || spanIndex == 0) return;
    const FlightPathTrajectory& span =
        Element(Element(app_.scene.FlightPaths, path).Trajectories, spanIndex);
    updating_ = true;
    StartFrame->setText(QString::number(span.StartPoint));
    EndFrame->setText(QString::number(span.EndPoint));
    // EntryOfKind gives the kind's entry between None and IncrementalRotation; an index outside
    // the list leaves the shown entry as it was.
    const int interference =
        EntryOfKind(span.IntType, Interference::None, Interference::IncrementalRotation);
    if (interference >= 0 && interference < lstInterference->count())
        lstInterference->setCurrentIndex(interference);
    if (span.WaveType.empty()) {
        lstWave->setCurrentIndex(0);
    } else {
        const int wave =
            lstWave->findText(QString::fromStdString(span.WaveType), Qt::MatchFixedString);
        // A wave text not in the list leaves the previous entry shown.
        if (wave >= 0) lstWave->setCurrentIndex(wave);
    }
    const std::pair<QLineEdit*, double> values[] = {
        {lx, span.PosInt.X},          {ly, span.PosInt.Y},         {lz, span.PosInt.Z},
        {rx, span.RotInt.X},          {ry, span.RotInt.Y},         {rz, span.RotInt.Z},
        {LatFrequency, span.PosFreq}, {RotFrequency, span.RotFreq}};
    // Values go through Shown, so 0.5 appears as ".5".
    for (const auto& [field, value] : values) field->setText(Shown(value));
    const std::pair<QCheckBox*, Flag> locks[] = {
        {laxl, span.PosInt.Xlock}, {layl, span.PosInt.Ylock}, {lazl, span.PosInt.Zlock},
        {raxl, span.RotInt.Xlock}, {rayl, span.RotInt.Ylock}, {razl, span.RotInt.Zlock}};
    for (const auto& [box, lock] : locks) box->setChecked(IsSet(lock));
    // The name goes in as edit text, so it shows even when no trajectory of that name is in the
    // list.
    lstTrajectories->setEditText(QString::fromStdString(span.Name));
    updating_ = false;
}

// Reads every control, not just the one that was left, so one edit rewrites the whole span from
// the form.
void frmFlightPaths::StoreThisForm() {
    const std::int32_t path = CurrentPath();
    const std::int32_t spanIndex = CurrentSpan();
    if (path == 0 || spanIndex == 0) return;
    FlightPathTrajectory& span =
        Element(Element(app_.scene.FlightPaths, path).Trajectories, spanIndex);
    // A copy taken before the writes, compared at the end to tell whether anything changed.
    const FlightPathTrajectory before = span;
    // StoreFrame may refuse a frame out of range and keep the stored one.
    StoreFrame(StartFrame, span.StartPoint);
    StoreFrame(EndFrame, span.EndPoint);
    // The entry's text starts with the interference's number.
    span.IntType = KindOfCode<Interference>(static_cast<std::int16_t>(
        std::lround(LeadingDouble(lstInterference->currentText().toStdString()))));
    // The wave is stored as the entry's text, which UpdateThisForm looks up again.
    span.WaveType = lstWave->currentText().toStdString();
    span.PosInt.X = Single(lx);
    span.PosInt.Y = Single(ly);
    span.PosInt.Z = Single(lz);
    span.RotInt.X = Single(rx);
    span.RotInt.Y = Single(ry);
    span.RotInt.Z = Single(rz);
    span.PosFreq = Single(LatFrequency);
    span.RotFreq = Single(RotFrequency);
    span.PosInt.Xlock = ToFlag(laxl->isChecked());
    span.PosInt.Ylock = ToFlag(layl->isChecked());
    span.PosInt.Zlock = ToFlag(lazl->isChecked());
    span.RotInt.Xlock = ToFlag(raxl->isChecked());
    span.RotInt.Ylock = ToFlag(rayl->isChecked());
    span.RotInt.Zlock = ToFlag(razl->isChecked());
    // This is the editable box's current text, so a typed name that is not in the list is stored
    // as it is.
    span.Name = lstTrajectories->currentText().toStdString();
    // The span's line is rewritten from the stored values; spanIndex is 1-based and the list row
    // 0-based.
    lstPathTrajInfo->item(spanIndex - 1)->setText(QString::fromStdString(FormatTrajName(span)));
    // Changes to one span merge into one undo step until another span is edited.
    if (!(span == before)) {
        app_.document.AnnounceFieldEdit(ScenePart::FlightPaths,
                                        "Span " + std::to_string(spanIndex) + " of " +
                                            Element(app_.scene.FlightPaths, path).Name,
                                        this);
    }
}

// Announces the whole FlightPaths part as changed, with this window as the source, unlike the
// per-span field edits of StoreThisForm.
void frmFlightPaths::AnnounceStep(const std::string& what) {
    app_.document.AnnouncePartChanged(ScenePart::FlightPaths, SceneEdit{what, this, false});
}

void frmFlightPaths::StoreFrame(QLineEdit* field, std::int32_t& stored) {
    const double frame = TypedFrame(field);
    if (frame == stored) return; // unchanged, also the 0 of a new span
    // The bound runs from 1 to kMaxAnimationFrames. Typing 0 over a stored 12, for example, shows
    // the message below and puts 12 back in the field.
    if (frame >= 1 && frame <= kMaxAnimationFrames) {
        stored = static_cast<std::int32_t>(frame);
        return;
    }
    app_.ui.Message("Frames run from 1 to " + std::to_string(kMaxAnimationFrames) + ".",
                    MessageIcon::Exclamation);
    // The field's signals are blocked while the stored frame is written back, so nothing connected
    // to it reacts to that text.
    const QSignalBlocker quiet(field);
    field->setText(QString::number(stored));
}

void frmFlightPaths::AddFlightPathClick() {
    SceneState& scene = app_.scene;
    // The suggested name counts the paths before this one: with two paths it offers "Flight Path
    // #2".
    const std::string name =
        app_.ui.Input("Enter the name of the new Flight Path:", "Arbolith",
                      "Flight Path #" + std::to_string(scene.FlightPathCount()));
    // An empty answer adds nothing.
    if (name.empty()) return;
    FlightPath path;
    path.Name = name;
    scene.FlightPaths.push_back(std::move(path));
    FillPathList();
    // FillPathList cleared the selection, so selecting the new last row is a change; it runs
    // PathSelected, which shows the path's empty span list.
    lstPaths->setCurrentRow(scene.FlightPathCount() - 1);
    AnnounceStep("Add Flight Path");
}

void frmFlightPaths::RenameButtonClick() {
    const std::int32_t path = CurrentPath();
    if (path == 0) return;
    FlightPath& flightPath = Element(app_.scene.FlightPaths, path);
    const std::string name = app_.ui.Input(
        "Enter the New Name for this Flight Path:", "Rename Flight Path", flightPath.Name);
    if (name.empty()) return;
    flightPath.Name = name;
    // Only the list line is renamed, so the selection and the shown span stay.
    lstPaths->item(path - 1)->setText(QString::fromStdString(name));
    AnnounceStep("Rename Flight Path");
}

void frmFlightPaths::DeleteFlightPathClick() {
    // Only a path whose span is selected can go, so that a stray click on an empty path list
    // removes nothing.
    const std::int32_t path = CurrentPath();
    if (path == 0 || CurrentSpan() == 0) return;
    // path is 1-based, hence the -1.
    app_.scene.FlightPaths.erase(app_.scene.FlightPaths.begin() + (path - 1));
    // FillLists leaves no path selected and empties the span list.
    FillLists();
    AnnounceStep("Delete Flight Path");
}

void frmFlightPaths::AddTrajectoryClick() {
    const std::int32_t path = CurrentPath();
    if (path == 0) return;
    // The shown values go into the current span before the form switches to the new one.
    StoreThisForm();
    FlightPath& flightPath = Element(app_.scene.FlightPaths, path);
    // The new span starts default-constructed at the end of the path's list.
    flightPath.Trajectories.push_back(FlightPathTrajectory{});
    // TrajectoryCount is now the new span's 1-based index, so its line is selected, and
    // UpdateThisForm then shows it.
    FillSpanList(flightPath.TrajectoryCount());
    UpdateThisForm();
    AnnounceStep("Add Trajectory to Flight Path");
}

void frmFlightPaths::DeleteTrajectoryClick() {
    // "Remove" takes the selected span away, as "Delete" does the path: only with a span
    // selected, without asking, and nothing is current afterwards but the path.
    const std::int32_t path = CurrentPath();
    const std::int32_t span = CurrentSpan();
    if (path == 0 || span == 0) return;
    auto& spans = Element(app_.scene.FlightPaths, path).Trajectories;
    spans.erase(spans.begin() + (span - 1));
    // With no line selected, CurrentSpan is 0, so StoreThisForm stores nothing until a span is
    // picked.
    FillSpanList(0);
    AnnounceStep("Remove Trajectory from Flight Path");
}

} // namespace arbolith
