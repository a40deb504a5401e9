#pragma once
// "Trajectory Height Graph": the heights of a trajectory over the terrain, with the ground and
// the water under it. A click reads out the graph position under the pointer.

#include "animation/height_graph.h"
#include "core/records.h"
#include "ui/ToolWindow.h"

#include <QWidget>

#include <cstdint>
#include <functional>

namespace arbolith {

// The picture of the graph: samples 0..512 across, Bottom..Top from the lower to the upper edge.
class HeightGraphPicture : public QWidget {
    Q_OBJECT
  public:
    explicit HeightGraphPicture(QWidget* parent = nullptr);
    void SetGraph(HeightGraph graph);
    const HeightGraph& Graph() const { return graph_; }
    // Graph units of a point of the picture.
    QPointF ToGraph(QPointF at) const;
    std::function<void(QPointF graphPoint)> Clicked;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    HeightGraph graph_;
};

class frmHeights : public ToolWindow {
    Q_OBJECT
  public:
    explicit frmHeights(AppContext& app, QWidget* parent = nullptr);
    // Clears the picture and draws the graph of trajectory t (1-based).
    void PlotHeights(std::int32_t t);
    // Draws the graph again when its trajectory changed since it was drawn (operations, point
    // edits, undo) and clears it when the trajectory is gone. Runs whenever the trajectories
    // are announced as changed.
    void TrajectoryMayHaveChanged();

  private:
    HeightGraphPicture* picHeights;

    std::int32_t trajectory_ = 0; // the trajectory drawn, 1-based
    Trajectory plotted_;          // as it was when drawn
};

} // namespace arbolith
