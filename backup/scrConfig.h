#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The configuration dialog: the backup folder and the backup interval, stored in dwell.ini by OK.
// Closing it by its title bar writes nothing.
class TfmConfig : public QWidget
{
    Q_OBJECT
public:
    explicit TfmConfig(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* edBackupLoc;
    QLabel* Label2;
    QLineEdit* edBackupInterval;
    QPushButton* btnOK;

public slots:
    void btnOKClick();

protected:
    // Enter stores (OK), Esc closes without storing, as in every dialog.
    void keyPressEvent(QKeyEvent* event) override;
};

extern TfmConfig* fmConfig;
