#pragma once

#include "kit/RecordWindow.h"

namespace dw {
class DBGrid;
class PictureButton;
} // namespace dw

// The vehicle book's browse window: a grid of every vehicle, editable in place (the vehicle's
// condition is entered only here), and buttons that open the vehicle editor on the current vehicle
// and close the window. The editor works on the same table object, so both show one current vehicle.
class TfmVehicle : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmVehicle(QWidget* parent = nullptr);
    ~TfmVehicle() override;

    // Binds the grid to the data module's vehicles, at creation when the data module exists already,
    // otherwise once it has been created.
    void linkDataModule();

    QWidget* pnlButtons;
    dw::PictureButton* LMDSpeedButton2; // "Edit"
    dw::PictureButton* LMDSpeedButton1; // "Close"
    dw::DBGrid* wwDBGrid1;

public slots:
    void LMDSpeedButton2Click();
    void LMDSpeedButton1Click();
    void wwDBGrid1DblClick();
};

extern TfmVehicle* fmVehicle;
