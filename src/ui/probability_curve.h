#pragma once
// The small picture beside the altitude and slope fields: what a, b, c and d mean.

#include <QWidget>

namespace arbolith {

class ProbabilityCurve : public QWidget {
  public:
    explicit ProbabilityCurve(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {120, 80}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace arbolith
