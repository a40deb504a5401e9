#include "ui/frmProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace arbolith {

frmProgress::frmProgress(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmProgress");
    setWindowTitle("Please wait...");
    // Other windows must not start commands while a long loop runs inside an event handler.
    setWindowModality(Qt::ApplicationModal);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressLabel = new QLabel(this);
    ProgressLabel->setObjectName("ProgressLabel");
    ProgressLabel->setWordWrap(true);
    CancelButton = new QPushButton("Abort", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);
    CancelButton->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressLabel);
    layout->addWidget(ProgressBar1);
    layout->addWidget(CancelButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    resize(300, 153);

    connect(CancelButton, &QPushButton::clicked, this, [this] {
        cancelRequested_ = true;
        hide();
    });
}

void frmProgress::ShowProgress(int percent, const QString& text, bool cancelVisible) {
    if (!isVisible()) show();
    ProgressBar1->setValue(std::clamp(percent, 0, 100));
    if (!text.isEmpty()) {
        ProgressLabel->setText(text);
        CancelButton->setVisible(cancelVisible);
        cancelRequested_ = false;
        repaint();
    }
}

} // namespace arbolith
