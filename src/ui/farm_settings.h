#pragma once
// The Options window's group "Render the queue on a Slurm cluster": when checked, Send All To
// Queue and Render Selected Frame(s) submit their INI files to the cluster instead of leaving
// them in the local queue.

#include "farm/farm_options.h"

#include <QGroupBox>

class QLineEdit;

namespace arbolith {

class FarmSettings : public QGroupBox {
    Q_OBJECT
  public:
    explicit FarmSettings(const FarmOptions& options, QWidget* parent = nullptr);
    FarmOptions Options() const;

    QLineEdit* FarmPartition;
    QLineEdit* FarmArguments;
};

} // namespace arbolith
