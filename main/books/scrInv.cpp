/*
 * Builds the household inventory browse window: a bar with Edit, Filter and Close buttons and an
 * order selector, a grid of inventory columns below it, and a filter dialog. linkDataModule binds
 * the grid, the order selector and the filter dialog to the data module's dsHomeInv source. That
 * happens in the constructor when dataMod already exists, and otherwise on the first show. The
 * grid's colour callback paints bands by screen row, and a change of top row repaints the viewport
 * so the bands are worked out again. Edit and a double-click on the grid both bring the global
 * editor window forward.
 */
#include "scrInv.h"
#include "scrCsvImport.h"

#include "scrInvEdit.h"

#include "dmDwell.h"
#include "engine/Table.h"
#include "kit/ActionGuard.h"
#include "kit/DBGrid.h"
#include "kit/FilterDialog.h"
#include "kit/Glyphs.h"
#include "kit/IndexSelector.h"
#include "kit/PictureButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Global pointer to the browse window. The destructor clears it only while it still points at the
// window being destroyed, so a newer window stored here is left alone.
TfmInv* fmInv = nullptr;

namespace {

// The grid's columns: field, width in characters, title.
const dw::GridColumn InventoryColumns[] = {
    {"InvID", 10, "Inventory ID"},       {"Status", 15, "Status"},
    {"Item", 50, "Item Description"},    {"Condition", 25, "Condition"},
    {"Category", 25, "Category"},        {"Room", 25, "Room"},
    {"Manufact", 30, "Manufacturer"},    {"Model", 20, "Model"},
    {"ModelNum", 20, "Model Number"},    {"SerialNum", 30, "Serial Number"},
    {"DatePurch", 10, "Date Purchased"}, {"PlacePurch", 30, "Place Purchased"},
    {"Quantity", 10, "Quantity"},        {"CostEA", 10, "Cost Each"},
    {"TotCost", 10, "Total Cost"},       {"ValueEA", 10, "Value Each"},
    {"TotValue", 10, "Total Value"},     {"Receipt", 5, "Receipt"},
    {"ApprValue", 10, "Appr Value"},     {"Insured", 5, "Insured"},
    {"IPolicy", 20, "Insurance Policy"}, {"Desc", 10, "Description"},
};

// Makes one bold-captioned bar button. name becomes the object name, and hint defaults to empty
// for buttons that have no tip.
dw::PictureButton* barButton(QWidget* parent, const char* name, const char* caption, const QIcon& glyph,
                             const char* hint = "")
{
    auto* button =
        new dw::PictureButton(QString::fromLatin1(caption), glyph, QString::fromLatin1(hint), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setBoldCaption(true);
    return button;
}

} // namespace

TfmInv::TfmInv(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmInv"));
    setWindowTitle(QStringLiteral("Household Inventory Browse"));
    resize(697, 454);

    auto* buttonBar = new QWidget(this);
    buttonBar->setObjectName(QStringLiteral("pnlButtons"));
    // The fixed height keeps the bar from growing when the window is resized; all extra height
    // goes to the grid, which is added with a stretch of 1.
    buttonBar->setFixedHeight(41);
    btnEdit =
        barButton(buttonBar, "btnEdit", "Edit", dw::glyphs::edit(), "Edit the currently selected record");
    btnFilter = barButton(buttonBar, "btnFilter", "Filter", dw::glyphs::filter());
    btnClose = barButton(buttonBar, "btnClose", "Close", dw::glyphs::close());

    lblOrder = new QLabel(QStringLiteral("Order"), buttonBar);
    lblOrder->setObjectName(QStringLiteral("lblOrder"));
    wwKeyCombo1 = new dw::IndexSelector(buttonBar);
    wwKeyCombo1->setObjectName(QStringLiteral("wwKeyCombo1"));
    wwKeyCombo1->setFixedWidth(121);
    lblOrder->setBuddy(wwKeyCombo1);
    auto* order = new QVBoxLayout;
    order->setContentsMargins(0, 0, 0, 0);
    order->setSpacing(1);
    order->addWidget(lblOrder);
    order->addWidget(wwKeyCombo1);

    auto* bar = new QHBoxLayout(buttonBar);
    bar->setContentsMargins(2, 0, 8, 0);
    bar->setSpacing(2);
    bar->addWidget(btnEdit);
    bar->addWidget(btnFilter);
    bar->addWidget(btnClose);
    // A 24-pixel gap sets the order selector apart from the buttons, and the trailing stretch
    // keeps everything packed to the left.
    bar->addSpacing(24);
    bar->addLayout(order);
    bar->addStretch(1);

    wwDBGrid1 = new dw::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    TfmCsvImport::addImportAction(wwDBGrid1);
    wwDBGrid1->setToolTip(QStringLiteral("Household Inventory"));
    wwDBGrid1->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Columns are added in table order, so the grid shows them left to right exactly as
    // InventoryColumns lists them.
    for (const dw::GridColumn& c : InventoryColumns)
        wwDBGrid1->addColumn(c.field, c.widthChars, c.title);
    // The lambda captures this. The grid is a child of the window, so Qt deletes it with the
    // window and the callback never outlives its target.
    wwDBGrid1->setCellColorCallback(
        [this](dw::Field* field, bool highlight, QColor& background, QFont& font) {
            wwDBGrid1CalcCellColors(field, highlight, background, font);
        });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buttonBar);
    layout->addWidget(wwDBGrid1, 1);

    filHomeInv = new dw::FilterDialog(this);
    filHomeInv->setObjectName(QStringLiteral("filHomeInv"));
    filHomeInv->setCaption(QStringLiteral("Household Inventory Filter"));
    filHomeInv->setFieldOrder(dw::FilterDialog::FieldOrder::Logical);
    filHomeInv->setDefaultMatch(dw::FilterCriterion::Match::Beginning);
    dw::FilterSettings settings;
    settings.smartFilter = true;                        // "or", "and" and "null" read in typed values
    settings.dateFormat = QStringLiteral("MM/dd/yyyy"); // month, day, year
    filHomeInv->setSettings(settings);

    dw::connectGuarded(btnEdit, &QToolButton::clicked, this, &TfmInv::btnEditClick);
    dw::connectGuarded(btnFilter, &QToolButton::clicked, this, &TfmInv::btnFilterClick);
    dw::connectGuarded(btnClose, &QToolButton::clicked, this, &TfmInv::btnCloseClick);
    dw::connectGuarded(wwDBGrid1, &QAbstractItemView::doubleClicked, this, &TfmInv::wwDBGrid1DblClick);
    connect(wwDBGrid1, &dw::DBGrid::topRowChanged, this, &TfmInv::wwDBGrid1TopRowChanged);

    // With no data module yet, binding waits for showEvent.
    if (dataMod)
        linkDataModule();
}

TfmInv::~TfmInv()
{
    if (fmInv == this)
        fmInv = nullptr;
}

void TfmInv::linkDataModule()
{
    // Without a data module every control gets a null source and linked_ stays false, so the next
    // show tries again.
    dw::DataSource* source = dataMod ? dataMod->dsHomeInv : nullptr;
    wwDBGrid1->setDataSource(source);
    wwKeyCombo1->setDataSource(source);
    filHomeInv->setDataSource(source);
    linked_ = source != nullptr;
}

void TfmInv::showEvent(QShowEvent* event)
{
    // Binding happens before the base class handles the show, so the controls already have their
    // source when the window appears.
    if (!linked_ && dataMod)
        linkDataModule();
    dw::RecordWindow::showEvent(event);
}

QColor TfmInv::bandColor(int screenRow)
{
    // Row 0 gives white, row 1 gives pale yellow (255,255,192), row 2 gives white again. A
    // negative row gives a negative remainder in C++ (-1 % 2 is -1), so it also comes out white.
    return screenRow % 2 == 1 ? QColor(255, 255, 192) : QColor(255, 255, 255);
}

void TfmInv::wwDBGrid1CalcCellColors(dw::Field*, bool highlight, QColor& background, QFont&)
{
    // The colour follows the row's place on the screen, not the item, so that the bands always start
    // white at the top of the grid.
    background = bandColor(wwDBGrid1->paintingRowIndex());
    // The band background is applied to highlighted cells as well, so their text is set black to
    // stand out against white or pale yellow.
    if (highlight)
        wwDBGrid1->setPaintingTextColor(Qt::black);
}

void TfmInv::wwDBGrid1TopRowChanged()
{
    // Bands follow the screen row, not the record. After scrolling, every visible row can change
    // colour, so the whole viewport is repainted to work them out again.
    wwDBGrid1->viewport()->update();
}

void TfmInv::btnEditClick()
{
    // Does nothing if the editor window has not been created. No record is passed; the editor
    // shows whichever record it is on.
    if (!fmInvenEdit)
        return;
    fmInvenEdit->show();
    fmInvenEdit->raise();
    fmInvenEdit->activateWindow();
}

void TfmInv::wwDBGrid1DblClick()
{
    // A double-click does exactly what the Edit button does.
    btnEditClick();
}

void TfmInv::btnFilterClick()
{
    // Runs the filter dialog against dsHomeInv, the source linkDataModule gave it.
    filHomeInv->execute();
}

void TfmInv::btnCloseClick()
{
    close();
}
