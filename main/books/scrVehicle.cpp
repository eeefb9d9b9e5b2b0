/*
 * Builds the vehicle browse window: a top panel with Edit and Close picture buttons above a grid
 * of vehicle columns. linkDataModule binds the grid to dsVehicle; the constructor calls it only
 * when the data module already exists. Edit and a double-click on the grid both bring the global
 * vehicle editor fmVehEdit to the front, and do nothing when that editor does not exist; Close
 * closes this window.
 */
#include "scrVehicle.h"
#include "scrCsvImport.h"

#include "dmDwell.h"
#include "scrVehEdit.h"

#include "kit/DBGrid.h"
#include "kit/Glyphs.h"
#include "kit/PictureButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// The destructor resets this to null only while it still points at the window being destroyed.
TfmVehicle* fmVehicle = nullptr;

TfmVehicle::TfmVehicle(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmVehicle"));
    setWindowTitle(QStringLiteral("Vehicle Information/Maintenance"));
    resize(652, 342);

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setFixedHeight(41);
    LMDSpeedButton2 = new dw::PictureButton(QStringLiteral("Edit"), dw::glyphs::edit(),
                                            QStringLiteral("Edit the currently selected record"), pnlButtons);
    LMDSpeedButton2->setObjectName(QStringLiteral("LMDSpeedButton2"));
    LMDSpeedButton1 = new dw::PictureButton(QStringLiteral("Close"), dw::glyphs::close(), {}, pnlButtons);
    LMDSpeedButton1->setObjectName(QStringLiteral("LMDSpeedButton1"));
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(1, 0, 1, 1);
    buttons->setSpacing(1);
    // Both buttons are 40 pixels square in the 41-pixel panel, and the stretch after them keeps
    // them at the left.
    for (dw::PictureButton* button : {LMDSpeedButton2, LMDSpeedButton1}) {
        button->setFixedSize(40, 40);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    dw::connectGuarded(LMDSpeedButton2, &QToolButton::clicked, this, &TfmVehicle::LMDSpeedButton2Click);
    dw::connectGuarded(LMDSpeedButton1, &QToolButton::clicked, this, &TfmVehicle::LMDSpeedButton1Click);

    wwDBGrid1 = new dw::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    TfmCsvImport::addImportAction(wwDBGrid1);
    wwDBGrid1->setColumns({
        {"VIN", 20, "Vechicle ID"},
        {"DESC", 25, "Description of Vehicle"},
        {"YEAR", 10, "Year"},
        {"MAKE", 20, "Make"},
        {"MODEL", 10, "Model"},
        {"DTPURCH", 10, "Date Purch"},
        {"PLACE", 20, "Place of Purchase"},
        {"ORIGODE", 10, "Original ODE"},
        {"COST", 10, "Cost"},
        {"CONDITION", 15, "Condition"},
        {"COLOR", 10, "Color"},
        {"STYLE", 10, "Style"},
        {"IPOLICY", 20, "Insurance Policy"},
    });
    // A double-click on a row opens the editor, which stands on the same current vehicle.
    dw::connectGuarded(wwDBGrid1, &dw::DBGrid::doubleClicked, this, &TfmVehicle::wwDBGrid1DblClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlButtons);
    layout->addWidget(wwDBGrid1, 1);

    if (dataMod)
        linkDataModule();
}

TfmVehicle::~TfmVehicle()
{
    if (fmVehicle == this)
        fmVehicle = nullptr;
}

void TfmVehicle::linkDataModule()
{
    // With no data module the grid is bound to null and shows no rows.
    wwDBGrid1->setDataSource(dataMod ? dataMod->dsVehicle : nullptr);
}

void TfmVehicle::LMDSpeedButton2Click()
{
    // When the editor has not been created, the click does nothing.
    if (!fmVehEdit)
        return;
    // Showing, raising and activating brings the editor to the front even when it is already open
    // behind other windows.
    fmVehEdit->show();
    fmVehEdit->raise();
    fmVehEdit->activateWindow();
}

void TfmVehicle::LMDSpeedButton1Click()
{
    close();
}

void TfmVehicle::wwDBGrid1DblClick()
{
    // A double-click does exactly what the Edit button does.
    LMDSpeedButton2Click();
}
