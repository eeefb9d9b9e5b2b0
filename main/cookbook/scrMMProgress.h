#pragma once

#include "base/ProgressThrottle.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of the recipe import, which the main window also borrows while it collects
// the recipe categories at start-up. Its user sets the caption, the label, the bar's maximum and
// position. Long work runs on the user-interface thread, so the window repaints itself, but at most
// once every few tens of milliseconds, never once per row.
class TfmMMProgress : public QWidget
{
    Q_OBJECT
public:
    explicit TfmMMProgress(QWidget* parent = nullptr);
    ~TfmMMProgress() override;

    // Moves the bar; the bar and the label are repainted when the last repaint is old enough.
    void setPosition(int position);
    // Repaints bar and label now with the latest position.
    void repaintProgress();

    QLabel* lbImport;
    QProgressBar* pbImport;
    QPushButton* btnClose;

public slots:
    void btnCloseClick();

private:
    dw::ProgressThrottle repaint_;
    int position_ = 0;
};

extern TfmMMProgress* fmMMProgress;
