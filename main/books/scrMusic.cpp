/*
 * Builds the music browse window: a 41-pixel button bar with Edit and Close picture buttons and an
 * "Order" index selector, above a read-only grid of album columns. The grid and the selector are
 * bound to the data module's albums source by linkDataModule, which the constructor calls only
 * when dataMod already exists. Edit and a double-click on a row both bring the shared music editor
 * forward, and do nothing while no editor exists. Close closes the window, and the destructor
 * clears the global fmMusic only when it still points at this window.
 */
#include "scrMusic.h"
#include "scrCsvImport.h"

#include "dmDwell.h"
#include "scrMusicEdit.h"

#include "kit/DBGrid.h"
#include "kit/Glyphs.h"
#include "kit/IndexSelector.h"
#include "kit/PictureButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Global instance pointer, null until set elsewhere and reset to null by this window's destructor.
TfmMusic* fmMusic = nullptr;

TfmMusic::TfmMusic(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmMusic"));
    setWindowTitle(QStringLiteral("Music/CD/Tapes"));
    resize(696, 480);

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setFixedHeight(41);
    LMDSpeedButton2 = new dw::PictureButton(QStringLiteral("Edit"), dw::glyphs::edit(),
                                            QStringLiteral("Edit the currently selected record"), pnlButtons);
    LMDSpeedButton2->setObjectName(QStringLiteral("LMDSpeedButton2"));
    LMDSpeedButton1 = new dw::PictureButton(QStringLiteral("Close"), dw::glyphs::close(), {}, pnlButtons);
    LMDSpeedButton1->setObjectName(QStringLiteral("LMDSpeedButton1"));
    dw::connectGuarded(LMDSpeedButton2, &QToolButton::clicked, this, &TfmMusic::LMDSpeedButton2Click);
    dw::connectGuarded(LMDSpeedButton1, &QToolButton::clicked, this, &TfmMusic::LMDSpeedButton1Click);

    lblOrder = new QLabel(QStringLiteral("Order"), pnlButtons);
    lblOrder->setObjectName(QStringLiteral("lblOrder"));
    wwKeyCombo1 = new dw::IndexSelector(pnlButtons);
    wwKeyCombo1->setObjectName(QStringLiteral("wwKeyCombo1"));
    wwKeyCombo1->setFixedWidth(121);
    lblOrder->setBuddy(wwKeyCombo1);
    auto* order = new QVBoxLayout;
    order->setContentsMargins(0, 0, 0, 0);
    order->setSpacing(1);
    order->addWidget(lblOrder);
    order->addWidget(wwKeyCombo1);

    auto* bar = new QHBoxLayout(pnlButtons);
    bar->setContentsMargins(1, 0, 8, 1);
    bar->setSpacing(1);
    // Both buttons get the same 40x40 size; with the bar's one-pixel bottom margin that fills the
    // panel's fixed 41-pixel height exactly.
    for (dw::PictureButton* button : {LMDSpeedButton2, LMDSpeedButton1}) {
        button->setFixedSize(40, 40);
        bar->addWidget(button);
    }
    // A 24-pixel gap separates the buttons from the order selector, and the trailing stretch keeps
    // the whole group at the left edge.
    bar->addSpacing(24);
    bar->addLayout(order);
    bar->addStretch(1);

    // Albums are changed in the editor only: nothing is typed, inserted or deleted here.
    wwDBGrid1 = new dw::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    TfmCsvImport::addImportAction(wwDBGrid1);
    wwDBGrid1->setReadOnly(true);
    wwDBGrid1->setAllowInsert(false);
    wwDBGrid1->setAllowDelete(false);
    wwDBGrid1->setColumns({
        {"AlbumID", 8, "AlbumID"},
        {"Title", 40, "Title"},
        {"Artist", 40, "Artist"},
        {"Media", 10, "Media"},
        {"DatePurch", 10, "DatePurch"},
        {"Cost", 10, "Cost"},
        {"AlbumLabel", 20, "AlbumLabel"},
        {"AlbumCatalogNo", 20, "AlbumCatalogNo"},
        {"YearReleased", 10, "YearReleased"},
        {"Location", 15, "Location"},
    });
    // A double-click goes through the same handler as the Edit button.
    dw::connectGuarded(wwDBGrid1, &QAbstractItemView::doubleClicked, this, &TfmMusic::wwDBGrid1DblClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlButtons);
    layout->addWidget(wwDBGrid1, 1);

    // Without a data module yet, binding is put off until linkDataModule is called again.
    if (dataMod)
        linkDataModule();
}

TfmMusic::~TfmMusic()
{
    // The check keeps a second, unregistered instance from clearing the pointer to the registered
    // one.
    if (fmMusic == this)
        fmMusic = nullptr;
}

void TfmMusic::linkDataModule()
{
    // With no data module, null is passed to both the grid and the selector.
    dw::DataSource* albums = dataMod ? dataMod->dsMusic : nullptr;
    wwDBGrid1->setDataSource(albums);
    wwKeyCombo1->setDataSource(albums);
}

void TfmMusic::LMDSpeedButton2Click()
{
    // Nothing happens until the editor window has been created.
    if (!fmMusicEdit)
        return;
    // Showing, raising and activating in turn brings an editor that is hidden or behind other
    // windows to the front.
    fmMusicEdit->show();
    fmMusicEdit->raise();
    fmMusicEdit->activateWindow();
}

void TfmMusic::LMDSpeedButton1Click()
{
    close();
}

void TfmMusic::wwDBGrid1DblClick()
{
    LMDSpeedButton2Click();
}
