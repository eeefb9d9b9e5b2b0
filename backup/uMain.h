#pragma once

#include "archive/Archiver.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The main window of dwbackup: proposes the day's archive name, backs up, and leads to the restore
// window and the configuration dialog. It owns the archiver that both backups and restores use.
class TfmMain : public QWidget
{
    Q_OBJECT
public:
    explicit TfmMain(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* edFileName;
    QLineEdit* lvBackupPath; // hidden: the backup folder
    QPushButton* bnStart;
    QPushButton* BitBtn1;
    QPushButton* BitBtn3;
    QPushButton* BitBtn2;

    dw::Archiver Archiver;

    // The archiver's progress, shown in the progress window; the cancel request is handed back.
    void ArchiverOverallProgress(double percent, dw::ArchivePhase phase, bool& cancel);
    void ArchiverFileProgress(const QString& entryName, double percent, bool& cancel);

    // Called when a backup or restore has returned: an exit asked for meanwhile happens now.
    void closeIfAsked();

public slots:
    void FormActivate();
    void bnStartClick();
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn2Click();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool closeAsked_ = false;
    bool settingsProblemShown_ = false;
};

extern TfmMain* fmMain;
