#pragma once

#include "kit/RecordWindow.h"

class QLabel;

namespace dw {
class DBGrid;
class IndexSelector;
class PictureButton;
} // namespace dw

// The music browse window: a read-only grid of every album in the order chosen in the index selector,
// and buttons that open the music editor on the current album and close the window. Albums are
// changed only in the editor, which works on the same table object, so both show one current album.
class TfmMusic : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmMusic(QWidget* parent = nullptr);
    ~TfmMusic() override;

    // Binds the grid and the index selector to the data module's albums, at creation when the data
    // module exists already, otherwise once it has been created.
    void linkDataModule();

    QWidget* pnlButtons;
    dw::PictureButton* LMDSpeedButton2; // "Edit"
    dw::PictureButton* LMDSpeedButton1; // "Close"
    QLabel* lblOrder;
    dw::IndexSelector* wwKeyCombo1;
    dw::DBGrid* wwDBGrid1;

public slots:
    void LMDSpeedButton2Click();
    void LMDSpeedButton1Click();
    void wwDBGrid1DblClick();
};

extern TfmMusic* fmMusic;
