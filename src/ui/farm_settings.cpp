/*
 * A group box lets the user choose to render the queue on a cluster: its check box turns cluster
 * rendering on or off, and two line edits hold the partition and any extra sbatch arguments. The
 * constructor fills the controls from a FarmOptions, and Options reads them back into a new one.
 */
#include "ui/farm_settings.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace arbolith {

FarmSettings::FarmSettings(const FarmOptions& options, QWidget* parent)
    : QGroupBox("Render the queue on a Slurm cluster", parent) {
    setObjectName("FarmCluster");
    setCheckable(true);
    setChecked(options.Enabled);
    setToolTip("The program folder and arbolith-cli must be visible at the same paths on every "
               "node of the cluster");
    FarmPartition = new QLineEdit(QString::fromStdString(options.Partition), this);
    FarmPartition->setObjectName("FarmPartition");
    FarmPartition->setPlaceholderText("the cluster's default");
    FarmArguments = new QLineEdit(QString::fromStdString(options.ExtraArguments), this);
    FarmArguments->setObjectName("FarmArguments");
    FarmArguments->setPlaceholderText("e.g. --time=60 --mem=2G");
    auto* layout = new QFormLayout(this);
    layout->addRow(new QLabel("Partition:", this), FarmPartition);
    layout->addRow(new QLabel("Extra sbatch arguments:", this), FarmArguments);
}

FarmOptions FarmSettings::Options() const {
    FarmOptions options;
    options.Enabled = isChecked();
    // Trimming turns a field of only spaces into an empty string, the same as leaving the field
    // blank.
    options.Partition = FarmPartition->text().trimmed().toStdString();
    options.ExtraArguments = FarmArguments->text().trimmed().toStdString();
    return options;
}

} // namespace arbolith
