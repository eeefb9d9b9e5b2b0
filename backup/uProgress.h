#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of backups and restores: an overall bar, the file being worked on with its own
// bar, and Cancel. Shown only while the archiver works.
class TfrmProgress : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget* parent = nullptr);

    QProgressBar* gOverall;
    QLabel* lbFile;
    QProgressBar* gFile;
    QPushButton* btCancel;

    // Set by Cancel; stays set until the next backup or restore begins.
    bool cancelRequested = false;

public slots:
    void btCancelClick();
};

extern TfrmProgress* frmProgress;
