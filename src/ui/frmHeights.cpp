/*
 * Draws one trajectory's height graph in a fixed-size white picture and keeps it in step with the
 * scene. frmHeights stores the trajectory number and a copy of that trajectory when it plots, then
 * hands the computed graph to HeightGraphPicture to paint. When trajectories are announced as
 * changed, it redraws only if the stored copy no longer matches. A click on the picture is
 * converted back to graph units and reported as a message with a beep.
 */
#include "ui/frmHeights.h"

#include "core/number_text.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "ui/scene_document.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace arbolith {

HeightGraphPicture::HeightGraphPicture(QWidget* parent) : QWidget(parent) {
    setObjectName("picHeights");
    // A width of kHeightGraphSteps + 1 gives each sample 0..kHeightGraphSteps its own pixel
    // column, so sample j is drawn on column j.
    setFixedSize(kHeightGraphSteps + 1, 300);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void HeightGraphPicture::SetGraph(HeightGraph graph) {
    graph_ = std::move(graph);
    update();
}

// Inverts paintEvent's mapping: columns 0..width-1 map to samples 0..kHeightGraphSteps, row 0 to
// Top and the last row to Bottom. For example, with a height of 300, Top 100 and Bottom 0, row 299
// gives 100 - 299*100/299 = 0.
QPointF HeightGraphPicture::ToGraph(QPointF at) const {
    const double span = graph_.Top - graph_.Bottom;
    const double x = at.x() * kHeightGraphSteps / (width() - 1);
    const double y = graph_.Top - at.y() * span / (height() - 1);
    return {x, y};
}

void HeightGraphPicture::paintEvent(QPaintEvent*) {
    // An empty graph leaves only the white background. A non-empty one is indexed
    // 0..kHeightGraphSteps below, so it needs that many samples.
    if (graph_.Samples.empty()) return;
    QPainter painter(this);
    const double span = graph_.Top - graph_.Bottom;
    const auto row = [&](double value) {
        // A flat graph, where Top equals Bottom, would divide by zero; dividing by 1 instead
        // places each value at its plain offset below Top.
        return (graph_.Top - value) * (height() - 1) / (span == 0 ? 1 : span);
    };
    const double bottomRow = row(graph_.Bottom);
    // Each column gets blue water from the water level down to the ground, then green ground from
    // the bottom up, then the red path point last so that it stays on top.
    for (int j = 0; j <= kHeightGraphSteps; ++j) {
        const HeightGraphSample& s = graph_.Samples[static_cast<std::size_t>(j)];
        const double x = j * (width() - 1.0) / kHeightGraphSteps;
        if (s.Water) {
            painter.setPen(QColor(0, 0, 255));
            painter.drawLine(QPointF(x, row(graph_.Waterlevel)), QPointF(x, row(s.Ground)));
        }
        painter.setPen(QColor(0, 192, 0));
        painter.drawLine(QPointF(x, bottomRow), QPointF(x, row(s.Ground)));
        painter.setPen(QPen(QColor(255, 0, 0), 2));
        painter.drawPoint(QPointF(x, row(s.PathZ)));
    }
}

void HeightGraphPicture::mouseReleaseEvent(QMouseEvent* event) {
    // The callback is optional; the release point is converted to graph units before it is passed
    // on.
    if (Clicked) Clicked(ToGraph(event->position()));
}

frmHeights::frmHeights(AppContext& app, QWidget* parent)
    : ToolWindow(app, "Heights", OnClose::Destroy, parent) {
    setObjectName("frmHeights");
    setWindowTitle("Trajectory Height Graph");
    picHeights = new HeightGraphPicture(this);
    picHeights->Clicked = [this](QPointF at) {
        app_.ui.Message(NumberToText(at.x()) + ", " + NumberToText(at.y()));
        app_.ui.Beep();
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picHeights);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Subscribes to trajectory changes only; TrajectoryMayHaveChanged decides whether a change
    // touches the plotted trajectory.
    FollowScene(app_.document, this, {ScenePart::Trajectories},
                [this] { TrajectoryMayHaveChanged(); });
}

void frmHeights::PlotHeights(std::int32_t t) {
    trajectory_ = t;
    // Any t outside 1..TrajectoryCount, 0 included, stores an empty copy and blanks the picture,
    // while trajectory_ keeps t.
    const bool exists = t >= 1 && t <= app_.scene.TrajectoryCount();
    plotted_ = exists ? Element(app_.scene.Trajectories, t) : Trajectory{};
    picHeights->SetGraph(exists ? arbolith::PlotHeights(app_.scene, t) : HeightGraph{});
}

void frmHeights::TrajectoryMayHaveChanged() {
    // Nothing has been plotted yet.
    if (trajectory_ < 1) return;
    const bool exists = trajectory_ <= app_.scene.TrajectoryCount();
    // The trajectory's content is unchanged, so no redraw is needed.
    if (exists && Element(app_.scene.Trajectories, trajectory_) == plotted_) return;
    // The trajectory is gone and the picture is already blank.
    if (!exists && picHeights->Graph().Samples.empty()) return;
    // Either redraws the changed trajectory or, when it is gone, clears the picture through the
    // out-of-range path.
    PlotHeights(trajectory_);
}

} // namespace arbolith
