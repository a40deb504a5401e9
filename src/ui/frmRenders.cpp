/*
 * Shows the launcher's jobs in a table with their phase, elapsed time, a progress bar and a Cancel
 * button, and runs the queue through a RenderQueueRunner with the number of POV-Ray processes
 * chosen. The table changes only when Refresh runs; rows are matched to jobs by the id stored in
 * the name cell, so a row keeps its widgets while it shows the same job. When the queue finishes,
 * the table is refreshed and the merge of each still that matches the scene's own name is offered.
 * A double click opens the image of a finished job.
 */
#include "ui/frmRenders.h"

#include "compositing/merge_files.h"
#include "core/scene_state.h"
#include "core/settings_store.h"
#include "core/ui.h"
#include "ui/frmMain.h"
#include "ui/frmMerge.h"
#include "ui/named_controls.h"
#include "ui/render_launcher.h"
#include "ui/render_queue_runner.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace arbolith {

frmRenders::frmRenders(AppContext& app, frmMain& main, RenderLauncher& launcher, QWidget* parent)
    : ToolWindow(app, "Renders", OnClose::Hide, parent), main_(main), launcher_(launcher),
      queue_(std::make_unique<RenderQueueRunner>(app, launcher)) {
    setObjectName("frmRenders");
    setWindowTitle("Renders");
    BuildControls();
    // The runner reports the names of the stills it rendered.
    queue_->onFinished = [this](const std::vector<std::string>& stills) {
        Refresh();
        OfferMerge(stills);
    };
    connect(RenderQueueButton, &QPushButton::clicked, this, [this] { RenderQueueClick(); });
    // Removes ended jobs from the launcher; no Refresh follows here.
    connect(ClearButton, &QPushButton::clicked, this, [this] { launcher_.RemoveEnded(); });
    Refresh();
}

// Defined here, where RenderQueueRunner is a complete type, as std::unique_ptr's deleter needs.
frmRenders::~frmRenders() = default;

void frmRenders::BuildControls() {
    RenderList = new QTableWidget(0, kColumns, this);
    RenderList->setObjectName("RenderList");
    RenderList->setHorizontalHeaderLabels({"Render", "Phase", "Elapsed", "Progress", ""});
    RenderList->verticalHeader()->hide();
    RenderList->setSelectionMode(QAbstractItemView::NoSelection);
    RenderList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RenderList->setFocusPolicy(Qt::NoFocus);
    QHeaderView* header = RenderList->horizontalHeader();
    // The Render column takes the spare width; the others keep fixed widths.
    header->setSectionResizeMode(kRender, QHeaderView::Stretch);
    RenderList->setColumnWidth(kPhase, 150);
    RenderList->setColumnWidth(kElapsed, 60);
    RenderList->setColumnWidth(kProgress, 140);
    RenderList->setColumnWidth(kCancel, 70);
    RenderList->setMinimumSize(620, 160);

    Processes = new QSpinBox(this);
    Processes->setObjectName("Processes");
    // The spin box clamps the stored setting into 1 to 64.
    Processes->setRange(1, 64);
    Processes->setValue(static_cast<int>(RenderProcesses(app_.settings)));
    Processes->setToolTip("How many POV-Ray processes render the queue at the same time");
    RenderQueueButton = NamedButton(this, "RenderQueueButton", "Render Queue");
    ClearButton = NamedButton(this, "ClearButton", "Clear Finished");
    QueueState = new QLabel(this);
    QueueState->setObjectName("QueueState");

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("POV-Ray processes:", this));
    bottom->addWidget(Processes);
    bottom->addWidget(RenderQueueButton);
    bottom->addWidget(QueueState, 1);
    bottom->addWidget(ClearButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RenderList, 1);
    layout->addLayout(bottom);
    connect(RenderList, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { RowDoubleClicked(row); });
}

void frmRenders::Refresh() {
    const auto& jobs = launcher_.Jobs();
    // Surplus rows are dropped and missing rows are added empty, to be built in the loop.
    RenderList->setRowCount(static_cast<int>(jobs.size()));
    for (int row = 0; row < static_cast<int>(jobs.size()); ++row) {
        const RenderJob& job = *jobs[static_cast<std::size_t>(row)];
        auto* name = RenderList->item(row, kRender);
        // An empty row, or one that showed another job before the list shifted, gets new cells and
        // widgets; setItem and setCellWidget replace the old ones.
        if (!name || name->data(Qt::UserRole).toInt() != job.id) {
            // A new job in this row: fresh cells and widgets.
            name = new QTableWidgetItem(QString::fromStdString(job.label));
            name->setData(Qt::UserRole, job.id);
            name->setToolTip(QString::fromStdString(job.imagePath));
            RenderList->setItem(row, kRender, name);
            RenderList->setItem(row, kPhase, new QTableWidgetItem);
            RenderList->setItem(row, kElapsed, new QTableWidgetItem);
            auto* bar = new QProgressBar(RenderList);
            bar->setObjectName("Progress");
            RenderList->setCellWidget(row, kProgress, bar);
            auto* cancel = new QPushButton("Cancel", RenderList);
            cancel->setObjectName("Cancel");
            const int id = job.id;
            // The button captures the job id, not the row, so it cancels its own job even after
            // rows move.
            connect(cancel, &QPushButton::clicked, this, [this, id] { launcher_.Cancel(id); });
            RenderList->setCellWidget(row, kCancel, cancel);
        }
        const RenderProgress& progress = job.reader.Progress();
        RenderList->item(row, kPhase)->setText(QString::fromStdString(PhaseText(progress)));
        RenderList->item(row, kElapsed)
            ->setText(QString::fromStdString(ElapsedText(job.ElapsedMs() / 1000)));
        auto* bar = static_cast<QProgressBar*>(RenderList->cellWidget(row, kProgress));
        const int value = ProgressBarValue(progress);
        // Parsing has no known end: the bar shows that it is busy.
        bar->setRange(0, value < 0 ? 0 : 100);
        if (value >= 0) bar->setValue(value);
        RenderList->cellWidget(row, kCancel)->setEnabled(job.Running());
    }
    const int running = launcher_.RunningCount();
    QueueState->setText(queue_->Active() ? "Rendering the queue" : "");
    // Enabled while some job is not running: 5 jobs with 3 running leave it on.
    ClearButton->setEnabled(static_cast<int>(jobs.size()) > running);
}

void frmRenders::RenderQueueClick() {
    // The choice is kept for the next queue, also the one started from Render Settings.
    const auto processes = static_cast<std::size_t>(Processes->value());
    // Saved before the queue starts, so the setting is in place for the run.
    SetRenderProcesses(app_.settings, processes);
    queue_->Start(processes);
    Refresh();
}

void frmRenders::RowDoubleClicked(int row) {
    const auto& jobs = launcher_.Jobs();
    if (row < 0 || row >= static_cast<int>(jobs.size())) return;
    const RenderJob& job = *jobs[static_cast<std::size_t>(row)];
    // Only a job that has stopped, reached the Done phase and left an image file on disk opens.
    if (job.Running() || job.reader.Progress().phase != RenderPhase::Done) return;
    if (!std::filesystem::exists(job.imagePath)) return;
    main_.ShowImage(job.imagePath);
}

void frmRenders::OfferMerge(const std::vector<std::string>& stills) {
    const SceneState& scene = app_.scene;
    for (const std::string& still : stills) {
        // The merge reads the passes of the scene's own name.
        if (still != scene.POVFile) continue;
        const bool bitmap = main_.Merge()->UsesBitmapBackground();
        const std::string background =
            bitmap ? BitmapBackgroundFileName(scene) : PassFileName(scene, "-R0", -1);
        // Without a background, the user is told how to provide one and no merge is offered for
        // this still.
        if (!std::filesystem::exists(background)) {
            app_.ui.Message("The four passes of " + still +
                                " have been rendered. To merge them, "
                                "put the Terragen image of the view into " +
                                background +
                                " and use Merge Images, which also offers to render the "
                                "background with POV-Ray (render type \"Background\").",
                            MessageIcon::Information);
            continue;
        }
        if (app_.ui.Ask("The four passes of " + still +
                            " have been rendered.\r\rDo you want to "
                            "merge them into the final image now?",
                        Buttons::YesNo, MessageIcon::Question, "Arbolith",
                        Answer::Yes) == Answer::Yes) {
            // The merge runs through the Merge window's own command.
            main_.Merge()->MergeFilesClick();
        }
    }
}

} // namespace arbolith
