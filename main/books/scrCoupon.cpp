/*
 * Builds the coupon organizer: a navigator with an added close button, a grid of the coupon fields
 * that also offers CSV import, and a fixed-height entry panel laid out from FormBuilder rows. The
 * constructor binds everything to the data module's coupon source when dataMod already exists;
 * otherwise linkDataModule has to be called once it does. Closing asks through FormCloseQuery,
 * which passes the coupon table and SaveQuestion to closeQuery. The global fmCoupon is cleared by
 * the destructor only while it still points at the window being destroyed.
 */
#include "scrCoupon.h"
#include "scrCsvImport.h"

#include "dmDwell.h"

#include "kit/DBDatePicker.h"
#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/DBNavigator.h"
#include "kit/Glyphs.h"

#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

// The open organizer, if any.
TfmCoupon* fmCoupon = nullptr;

using dw::NavButton;
using Kind = dw::ControlKind;

TfmCoupon::TfmCoupon(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmCoupon"));
    setWindowTitle(QStringLiteral("Coupon Organizer"));
    resize(696, 439);

    wwDBNavigator1 = new dw::DBNavigator(this);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    wwDBNavigator1->setButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post,
                                NavButton::Cancel, NavButton::Refresh});
    wwDBNavigator1Close = wwDBNavigator1->addCustomButton(
        QStringLiteral("wwDBNavigator1Close"), dw::glyphs::sharedImage(1, dw::glyphs::close()),
        QStringLiteral("Close this screen"), [this] { wwDBNavigator1CloseClick(); });
    wwDBNavigator1->setFixedHeight(41);

    // The coupon number is the data module's and stays out of sight.
    wwDBGrid1 = new dw::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    // The import action looks up its table from the grid's data source when it is chosen, so it
    // can be added here before the grid is bound.
    TfmCsvImport::addImportAction(wwDBGrid1);
    wwDBGrid1->setColumns({
        {"CouponItem", 30, "CouponItem"},
        {"Manufacturer", 30, "Manufacturer"},
        {"Store", 30, "Store"},
        {"Department", 30, "Department"},
        {"ExpireDate", 10, "ExpireDate"},
        {"Value", 10, "Value"},
        {"Quantity", 10, "Quantity"},
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(wwDBNavigator1);
    layout->addWidget(wwDBGrid1, 1);
    layout->addWidget(buildEntryPanel());

    // Without a data module the controls stay unbound until linkDataModule runs.
    if (dataMod)
        linkDataModule();
}

TfmCoupon::~TfmCoupon()
{
    // Checked first so that destroying some other instance leaves the pointer to the current
    // window in place.
    if (fmCoupon == this)
        fmCoupon = nullptr;
}

QWidget* TfmCoupon::buildEntryPanel()
{
    pnlEntry = new QWidget(this);
    pnlEntry->setObjectName(QStringLiteral("pnlEntry"));
    pnlEntry->setFixedHeight(165);
    // forms_ is a list, so this reference stays valid if more forms are added later.
    dw::FormBuilder& coupon = forms_.emplace_back(pnlEntry);
    coupon.add({
        {"Coupon:", Kind::Edit, "wwDBEdit1", "CouponItem", nullptr, ""},
        {"Manufacturer:", Kind::Edit, "wwDBEdit2", "Manufacturer", nullptr, ""},
        {"Quantity:", Kind::Edit, "wwDBEdit3", "Quantity", nullptr, ""},
        {"Store:", Kind::Edit, "wwDBEdit5", "Store", nullptr, ""},
        {"Department:", Kind::Edit, "wwDBEdit6", "Department", nullptr, ""},
        {"Exspire Date:", Kind::DatePicker, "wwDBDateTimePicker1", "ExpireDate", nullptr, ""},
        {"Value::", Kind::Edit, "wwDBEdit4", "Value", nullptr, ""},
    });
    // Fetched by the object names given in the row list above, so renaming a row means renaming it
    // here too.
    wwDBEdit1 = coupon.control<dw::DBEdit>(QStringLiteral("wwDBEdit1"));
    wwDBEdit2 = coupon.control<dw::DBEdit>(QStringLiteral("wwDBEdit2"));
    wwDBEdit3 = coupon.control<dw::DBEdit>(QStringLiteral("wwDBEdit3"));
    wwDBEdit5 = coupon.control<dw::DBEdit>(QStringLiteral("wwDBEdit5"));
    wwDBEdit6 = coupon.control<dw::DBEdit>(QStringLiteral("wwDBEdit6"));
    wwDBDateTimePicker1 = coupon.control<dw::DBDatePicker>(QStringLiteral("wwDBDateTimePicker1"));
    wwDBEdit4 = coupon.control<dw::DBEdit>(QStringLiteral("wwDBEdit4"));
    wwDBEdit4->setDecimals(2);
    // With an average character width of 7 pixels, Quantity and Value get 7 * 12 + 16 = 100 pixels
    // and the date picker 7 * 14 + 16 = 114.
    const int charWidth = wwDBEdit3->fontMetrics().averageCharWidth();
    wwDBEdit3->setFixedWidth(charWidth * 12 + 16);
    wwDBDateTimePicker1->setFixedWidth(charWidth * 14 + 16);
    wwDBEdit4->setFixedWidth(charWidth * 12 + 16);

    auto* grid = new QGridLayout(pnlEntry);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int row = 0;
    // The first five rows start at column 0 and the date and value rows at column 3; column 2,
    // where no row starts, is kept at least 24 pixels wide as a gap between the two halves.
    for (const char* name : {"wwDBEdit1", "wwDBEdit2", "wwDBEdit3", "wwDBEdit5", "wwDBEdit6"})
        coupon.placeRow(grid, row++, 0, QString::fromLatin1(name));
    coupon.placeRow(grid, 0, 3, QStringLiteral("wwDBDateTimePicker1"));
    coupon.placeRow(grid, 1, 3, QStringLiteral("wwDBEdit4"));
    // Keeps the fixed-width boxes at the left edge of their stretching cells.
    for (QWidget* box : {wwDBEdit3->widget(), wwDBDateTimePicker1->widget(), wwDBEdit4->widget()})
        grid->setAlignment(box, Qt::AlignLeft);
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(4, 2);
    // Row 5, below the last placed row, takes the spare height of the fixed 165-pixel panel, so
    // the rows stay packed at the top.
    grid->setRowStretch(5, 1);
    return pnlEntry;
}

void TfmCoupon::linkDataModule()
{
    // Without a data module every control is given a null source.
    dw::DataSource* coupons = dataMod ? dataMod->dsCoupon : nullptr;
    wwDBNavigator1->setDataSource(coupons);
    wwDBGrid1->setDataSource(coupons);
    for (dw::FormBuilder& form : forms_)
        form.bind(coupons, dataMod);
}

void TfmCoupon::wwDBNavigator1CloseClick()
{
    close();
}

bool TfmCoupon::FormCloseQuery()
{
    // With no data module the table passed along is null.
    return closeQuery({{dataMod ? dataMod->tbCoupon : nullptr, QString::fromLatin1(SaveQuestion)}});
}
