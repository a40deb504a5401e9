#pragma once
// The picture area of the terrain window: a retained 257 x 257 map with movable marks drawn over
// it. Mouse events go back to the window, which decides what a click means.

#include "terrain/map_overlays.h"
#include "terrain/terrain_map.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace arbolith {

class TerrainPicture : public QWidget {
    Q_OBJECT
  public:
    explicit TerrainPicture(QWidget* parent = nullptr);

    // Replaces the picture (marks stay as they are).
    void SetPicture(const TerrainMapImage& image);
    // Paints a dot into the picture itself; it stays until the picture is replaced.
    void PaintPoint(int column, int row, Colour colour, int width);
    void SetOverlays(const MapOverlays& overlays, bool visible);
    // A picture of what is shown, marks included.
    QImage Shown() const;
    const QImage& Picture() const { return picture_; }
    const MapOverlays& Overlays() const { return overlays_; }
    bool OverlaysShown() const { return overlaysShown_; }

    std::function<void(QMouseEvent*)> MouseUp;
    std::function<void(QMouseEvent*)> MouseMove;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
    MapOverlays overlays_;
    bool overlaysShown_ = false;
};

} // namespace arbolith
