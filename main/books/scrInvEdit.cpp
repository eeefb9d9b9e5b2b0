/*
 * Builds the inventory editor window: a navigator bar above a picture column and five tab pages of
 * data-bound controls. Each page's labels and controls come from row specs passed to a
 * FormBuilder. Builders for item fields go into itemForms_ and the maintenance entry's builder
 * into maintForms_. linkDataModule binds the first set to dsHomeInv and the second to
 * dsHomeInvMaint, then sets pick-list columns, the navigators, the grids and the picture view.
 * Linking happens in the constructor when dataMod exists, otherwise on first show or before a
 * picture button acts. Lookup buttons open the shared lookup-maintenance window on the matching
 * table; picture buttons change tbHomeInvPic and show the picture window.
 */
#include "scrInvEdit.h"

#include "scrAccounts.h"
#include "scrInvPicture.h"
#include "scrLookupMaint.h"

#include "dmDwell.h"
#include "engine/Table.h"
#include "kit/ActionGuard.h"
#include "kit/DBCheckBox.h"
#include "kit/DBDatePicker.h"
#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/DBLookupCombo.h"
#include "kit/DBNavigator.h"
#include "kit/DBRichEdit.h"
#include "kit/Glyphs.h"
#include "kit/PictureView.h"

#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Global pointer to the editor. The destructor clears it only if it still points at the window
// being destroyed; the browse window's Edit button checks it for null.
TfmInvenEdit* fmInvenEdit = nullptr;

using Kind = dw::ControlKind;
using dw::NavButton;

namespace {

// Label, control and the lookup button beside it, one row of a page's grid.
void placeRow(QGridLayout* grid, int row, const dw::FormBuilder& form, const char* control,
              QWidget* beside = nullptr)
{
    const QString name = QString::fromLatin1(control);
    // The label column is filled only when the builder returns a label. The control is used
    // without a check, so name must be one the builder has made.
    if (QLabel* label = form.label(name))
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(form.control(name)->widget(), row, 1);
    if (beside)
        grid->addWidget(beside, row, 2, Qt::AlignLeft | Qt::AlignVCenter);
}

QGridLayout* pageGrid(QWidget* page)
{
    // Column 1, which holds the controls, takes all spare width. Labels in column 0 and lookup
    // buttons in column 2 keep their size hints.
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    return grid;
}

// A framed panel of the purchase page.
QFrame* panel(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

template <class T> T* built(const dw::FormBuilder& form, const char* name)
{
    // Looks up the control the builder made under name, typed as T, so T has to fit the Kind given
    // in that control's spec.
    return form.control<T>(QString::fromLatin1(name));
}

// The lookup tables' pick-list columns, as the editor names them.
const QList<dw::GridColumn> RoomColumns{{"ROOM", 25, "Room"}};
const QList<dw::GridColumn> StatusColumns{{"STATUS", 15, "Status"}};
const QList<dw::GridColumn> ConditionColumns{{"CONDITION", 27, "Condition"}};
// The manufacturer pick list shows the whole manufacturer row, not just the name.
const QList<dw::GridColumn> ManufacturerColumns{
    {"MANUFACT", 30, "Mfgr"},   {"ADDRESS", 30, "Address"}, {"CITY", 25, "CITY"}, {"STATE", 10, "STATE"},
    {"COUNTRY", 25, "COUNTRY"}, {"PHONE", 17, "PHONE"},     {"FAX", 17, "FAX"},   {"EMAIL", 50, "EMAIL"},
    {"HTTP", 50, "HTTP"},       {"POSTAL", 10, "POSTAL"}};
const QList<dw::GridColumn> PlaceColumns{{"PLACE", 30, "Place"}};
const QList<dw::GridColumn> PolicyColumns{{"POLICY", 20, "Policy"}, {"NAME", 40, "Name"}};
const QList<dw::GridColumn> WarrantyColumns{{"Warranty", 25, "Warranty"}, {"Desc", 50, "Desc"}};

} // namespace

TfmInvenEdit::TfmInvenEdit(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmInvenEdit"));
    setWindowTitle(QStringLiteral("Home Inventory Edit"));
    resize(780, 544);

    invNav = new dw::DBNavigator(this);
    invNav->setObjectName(QStringLiteral("invNav"));
    // The item navigator has ten-record jumps and Refresh; the maintenance navigator built later
    // has neither.
    invNav->setButtons({NavButton::First, NavButton::Prior, NavButton::PriorTen, NavButton::NextTen,
                        NavButton::Next, NavButton::Last, NavButton::Insert, NavButton::Delete,
                        NavButton::Edit, NavButton::Cancel, NavButton::Post, NavButton::Refresh});
    // The extra navigator button closes the editor through invNavButtonClick.
    invNavButton = invNav->addCustomButton(QStringLiteral("invNavButton"), dw::glyphs::close(),
                                           QStringLiteral("Close and return to browse screen"),
                                           [this] { invNavButtonClick(); });
    invNav->setButtonSize(QSize(31, 31));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Every page is built here, and that fills itemForms_ and maintForms_. This has to happen
    // before linkDataModule runs at the end of the constructor, or no controls would be bound.
    PageControl1->addTab(buildBasicPage(), QStringLiteral(" Basic Home Information "));
    PageControl1->addTab(buildDescriptionPage(), QStringLiteral("Description"));
    PageControl1->addTab(buildPurchasePage(), QStringLiteral(" Purchase/Replacement "));
    PageControl1->addTab(buildCustomPage(), QStringLiteral(" Custom Fields "));
    PageControl1->addTab(buildMaintenancePage(), QStringLiteral("Maintenance"));
    PageControl1->setCurrentIndex(0);
    // The five captions, blanks included, fit beside the picture column side by side.
    QFont tabFont = PageControl1->tabBar()->font();
    tabFont.setPixelSize(10);
    PageControl1->tabBar()->setFont(tabFont);
    PageControl1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 3px; }"));

    auto* body = new QHBoxLayout;
    body->setContentsMargins(2, 4, 2, 2);
    body->setSpacing(4);
    body->addWidget(buildPictureColumn());
    // The picture column has a fixed width of 288, so the page control takes all the spare width.
    body->addWidget(PageControl1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(invNav);
    layout->addLayout(body, 1);

    // If the data module does not exist yet, binding waits for ensureLinked.
    if (dataMod)
        linkDataModule();
}

TfmInvenEdit::~TfmInvenEdit()
{
    if (fmInvenEdit == this)
        fmInvenEdit = nullptr;
}

QToolButton* TfmInvenEdit::lookupButton(QWidget* parent, const char* name, void (TfmInvenEdit::*handler)())
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(dw::glyphs::lookup());
    // NoFocus keeps Tab from stopping on the 21x21 lookup buttons as it moves between fields.
    // handler can be any member slot that takes no arguments.
    button->setFixedSize(21, 21);
    button->setFocusPolicy(Qt::NoFocus);
    dw::connectGuarded(button, &QToolButton::clicked, this, handler);
    return button;
}

QWidget* TfmInvenEdit::buildPictureColumn()
{
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("pnlPictures"));
    column->setFixedWidth(288);

    DBImageAsp1 = new dw::PictureView(column);
    DBImageAsp1->setObjectName(QStringLiteral("DBImageAsp1"));
    // The picture view has a fixed height, so all spare height in the column goes to the picture
    // list below it.
    DBImageAsp1->setFixedHeight(241);

    wwDBGrid2 = new dw::DBGrid(column);
    wwDBGrid2->setObjectName(QStringLiteral("wwDBGrid2"));
    wwDBGrid2->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    wwDBGrid2->addColumn(QStringLiteral("Desc"), 41, QStringLiteral("Desc"));

    auto makeButton = [column](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromLatin1(caption), column);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    // Add, Edit and Delete act on the picture table, not on the inventory item.
    BitBtn2 = makeButton("BitBtn2", "Add");
    BitBtn3 = makeButton("BitBtn3", "Edit");
    BitBtn4 = makeButton("BitBtn4", "Delete");
    dw::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TfmInvenEdit::BitBtn2Click);
    dw::connectGuarded(BitBtn3, &QPushButton::clicked, this, &TfmInvenEdit::BitBtn3Click);
    dw::connectGuarded(BitBtn4, &QPushButton::clicked, this, &TfmInvenEdit::BitBtn4Click);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn4);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(DBImageAsp1);
    layout->addWidget(wwDBGrid2, 1);
    layout->addLayout(buttons);
    return column;
}

QWidget* TfmInvenEdit::buildBasicPage()
{
    tsBasic = new QWidget(this);
    tsBasic->setObjectName(QStringLiteral("tsBasic"));
    // Storing the builder in itemForms_ is what lets linkDataModule bind this page's controls to
    // dsHomeInv.
    dw::FormBuilder& form = itemForms_.emplace_back(tsBasic);
    // Each spec gives the caption, control kind, object name, the field, the lookup's source,
    // field and caption (nullptr for a plain control), and a hint.
    form.add({
        {"Inventory ID:", Kind::Edit, "dbeInvid", "INVID", nullptr, "Inventory ID (Unique)"},
        {"Item:", Kind::Edit, "dbeItem", "ITEM", nullptr, "Item Description"},
        {"Category:", Kind::LookupCombo, "fldCategory", "Category", {"dsCategory", "Category", "Lookup"}, ""},
        {"Room:", Kind::LookupCombo, "dbeRoom", "ROOM", {"dsRoom", "ROOM", "Room Lookup"}, "Room"},
        {"Status:",
         Kind::LookupCombo,
         "dbeStatus",
         "STATUS",
         {"dsStatus", "STATUS", "Status Lookup"},
         "Status"},
        {"Condition:",
         Kind::LookupCombo,
         "dbeCondition",
         "CONDITION",
         {"dsCondition", "CONDITION", "Condition Lookup"},
         "Condition of item"},
        {"Manufacturer:",
         Kind::LookupCombo,
         "dbeManufact",
         "MANUFACT",
         {"dsMfgr", "MANUFACT", "Mnufcturer Lookup"},
         "Manufacturer"},
        {"Model:", Kind::Edit, "dbeModel", "MODEL", nullptr, "Model"},
        {"Model No:", Kind::Edit, "dbeModelNum", "MODELNUM", nullptr, "Model Number"},
        {"Serial No:", Kind::Edit, "dbeSerialNum", "SERIALNUM", nullptr, "Serial Number"},
    });
    // Pointers are fetched by the object names used in the specs above, so any renamed spec must
    // be renamed here too.
    dbeInvid = built<dw::DBEdit>(form, "dbeInvid");
    dbeItem = built<dw::DBEdit>(form, "dbeItem");
    fldCategory = built<dw::DBLookupCombo>(form, "fldCategory");
    dbeRoom = built<dw::DBLookupCombo>(form, "dbeRoom");
    dbeStatus = built<dw::DBLookupCombo>(form, "dbeStatus");
    dbeCondition = built<dw::DBLookupCombo>(form, "dbeCondition");
    dbeManufact = built<dw::DBLookupCombo>(form, "dbeManufact");
    dbeModel = built<dw::DBEdit>(form, "dbeModel");
    dbeModelNum = built<dw::DBEdit>(form, "dbeModelNum");
    dbeSerialNum = built<dw::DBEdit>(form, "dbeSerialNum");
    dbeItem->setStyleSheet(QStringLiteral("QLineEdit { background-color: aqua; }"));

    // Each lookup button is parented to the page and opens the maintenance window for its table.
    btnCategory = lookupButton(tsBasic, "btnCategory", &TfmInvenEdit::btnCategoryClick);
    btnRoom = lookupButton(tsBasic, "btnRoom", &TfmInvenEdit::btnRoomClick);
    btnStatus = lookupButton(tsBasic, "btnStatus", &TfmInvenEdit::btnStatusClick);
    btnCondition = lookupButton(tsBasic, "btnCondition", &TfmInvenEdit::btnConditionClick);
    btnMfgr = lookupButton(tsBasic, "btnMfgr", &TfmInvenEdit::btnMfgrClick);

    btnPrint = new QPushButton(dw::glyphs::print(), QStringLiteral("Print"), tsBasic);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    dw::connectGuarded(btnPrint, &QPushButton::clicked, this, &TfmInvenEdit::btnPrintClick);

    QGridLayout* grid = pageGrid(tsBasic);
    int row = 0;
    placeRow(grid, row++, form, "dbeInvid");
    placeRow(grid, row++, form, "dbeItem");
    placeRow(grid, row++, form, "fldCategory", btnCategory);
    placeRow(grid, row++, form, "dbeRoom", btnRoom);
    placeRow(grid, row++, form, "dbeStatus", btnStatus);
    placeRow(grid, row++, form, "dbeCondition", btnCondition);
    // Print is placed in the control column between Condition and Manufacturer. row is advanced so
    // the rows below move down by one.
    grid->addWidget(btnPrint, row++, 1, Qt::AlignRight);
    placeRow(grid, row++, form, "dbeManufact", btnMfgr);
    placeRow(grid, row++, form, "dbeModel");
    placeRow(grid, row++, form, "dbeModelNum");
    placeRow(grid, row++, form, "dbeSerialNum");
    // The stretch on the row after the last one keeps the fields packed at the top of the page.
    grid->setRowStretch(row, 1);
    return tsBasic;
}

QWidget* TfmInvenEdit::buildDescriptionPage()
{
    tsDescription = new QWidget(this);
    tsDescription->setObjectName(QStringLiteral("tsDescription"));
    // The single rich-edit control is laid out on its own without placeRow, so no label from its
    // empty caption is placed.
    dw::FormBuilder& form = itemForms_.emplace_back(tsDescription);
    form.add({"", Kind::RichEdit, "dbeDesc", "DESC", nullptr,
              "Enter aany other descriptive information about this item (right mouse click for edit "
              "options)"});
    dbeDesc = built<dw::DBRichEdit>(form, "dbeDesc");
    dbeDesc->setEditorCaption(QStringLiteral("Edit Description"));
    dbeDesc->setDetectUrls(false);
    auto* layout = new QVBoxLayout(tsDescription);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(dbeDesc);
    return tsDescription;
}

QWidget* TfmInvenEdit::buildPurchasePage()
{
    tsPurchase = new QWidget(this);
    tsPurchase->setObjectName(QStringLiteral("tsPurchase"));
    dw::FormBuilder& form = itemForms_.emplace_back(tsPurchase);
    // Sixteen specs cover three panels: purchase details, quantity and value, and appraisal.
    form.add({
        {"Date Purch:", Kind::DatePicker, "dbeDatePurch", "DATEPURCH", nullptr, "Date item was purchased"},
        {"Place Purch:",
         Kind::LookupCombo,
         "dbePlace",
         "PLACEPURCH",
         {"dsPlace", "PLACE", "Place of Purchase Lookup"},
         "Place purchased"},
        {"Ins Policy:",
         Kind::LookupCombo,
         "dbeIpolicy",
         "IPOLICY",
         {"dsAccounts", "POLICY", "Insurance Policy Lookup"},
         "Insurance Policy"},
        {"Warranty:",
         Kind::LookupCombo,
         "fldWarranty",
         "WarrantyType",
         {"dsWarranty", "Warranty", "Lookup"},
         ""},
        {"Warranty Exp:", Kind::DatePicker, "wwDBDateTimePicker1", "WarrandyDate", nullptr, ""},
        {"Receipt", Kind::CheckBox, "DBCheckBox1", "Receipt", nullptr, ""},
        {"Insured", Kind::CheckBox, "DBCheckBox2", "Insured", nullptr, ""},
        {"Marked/Engraved", Kind::CheckBox, "DBCheckBox3", "MarkedEng", nullptr, ""},
        {"Quantity:", Kind::Edit, "dbeQuantity", "QUANTITY", nullptr, "Quantity on Hand"},
        {"Cost Each:", Kind::Edit, "dbeCostea", "COSTEA", nullptr, "Cost each you Paid"},
        {"Total Cost:", Kind::Edit, "dbeTotcost", "TOTCOST", nullptr, "Total Cost (cost times quantity)"},
        {"Value Each:", Kind::Edit, "dbeValueea", "VALUEEA", nullptr, "Value Each"},
        {"Total Value:", Kind::Edit, "dbeTotvalue", "TOTVALUE", nullptr,
         "Total Value (Quantity times Value Each)"},
        {"Appraiser:", Kind::Edit, "fldApprBy", "ApprBy", nullptr, ""},
        {"Date:", Kind::DatePicker, "fldApprDate", "ApprDate", nullptr, ""},
        {"Appr Value:", Kind::Edit, "fldApprValue", "APPRVALUE", nullptr, "Appraised Value"},
    });
    dbeDatePurch = built<dw::DBDatePicker>(form, "dbeDatePurch");
    dbePlace = built<dw::DBLookupCombo>(form, "dbePlace");
    dbeIpolicy = built<dw::DBLookupCombo>(form, "dbeIpolicy");
    fldWarranty = built<dw::DBLookupCombo>(form, "fldWarranty");
    wwDBDateTimePicker1 = built<dw::DBDatePicker>(form, "wwDBDateTimePicker1");
    DBCheckBox1 = built<dw::DBCheckBox>(form, "DBCheckBox1");
    DBCheckBox2 = built<dw::DBCheckBox>(form, "DBCheckBox2");
    DBCheckBox3 = built<dw::DBCheckBox>(form, "DBCheckBox3");
    dbeQuantity = built<dw::DBEdit>(form, "dbeQuantity");
    dbeCostea = built<dw::DBEdit>(form, "dbeCostea");
    dbeTotcost = built<dw::DBEdit>(form, "dbeTotcost");
    dbeValueea = built<dw::DBEdit>(form, "dbeValueea");
    dbeTotvalue = built<dw::DBEdit>(form, "dbeTotvalue");
    fldApprBy = built<dw::DBEdit>(form, "fldApprBy");
    fldApprDate = built<dw::DBDatePicker>(form, "fldApprDate");
    fldApprValue = built<dw::DBEdit>(form, "fldApprValue");
    dbeDatePurch->setDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    // All five money fields show two decimals; Quantity keeps its default.
    for (dw::DBEdit* amount : {dbeCostea, dbeTotcost, dbeValueea, dbeTotvalue, fldApprValue})
        amount->setDecimals(2);
    // The totals are the data module's to compute when the item is posted.
    dbeTotcost->setReadOnly(true);
    dbeTotvalue->setReadOnly(true);
    // NoFocus on top of read-only keeps Tab from stopping on the two totals.
    dbeTotcost->setFocusPolicy(Qt::NoFocus);
    dbeTotvalue->setFocusPolicy(Qt::NoFocus);

    btnPlace = lookupButton(tsPurchase, "btnPlace", &TfmInvenEdit::btnPlaceClick);
    btnPolicy = lookupButton(tsPurchase, "btnPolicy", &TfmInvenEdit::btnPolicyClick);
    btnWarranty = lookupButton(tsPurchase, "btnWarranty", &TfmInvenEdit::btnWarrantyClick);

    QFrame* purchase = panel(tsPurchase, "pnlPurchase");
    QGridLayout* purchaseGrid = pageGrid(purchase);
    purchaseGrid->setContentsMargins(8, 8, 8, 8);
    int row = 0;
    placeRow(purchaseGrid, row++, form, "dbeDatePurch");
    placeRow(purchaseGrid, row++, form, "dbePlace", btnPlace);
    placeRow(purchaseGrid, row++, form, "dbeIpolicy", btnPolicy);
    placeRow(purchaseGrid, row++, form, "fldWarranty", btnWarranty);
    placeRow(purchaseGrid, row++, form, "wwDBDateTimePicker1");
    // The check boxes are added directly instead of through placeRow, side by side in one row that
    // spans columns 1 and 2.
    auto* checks = new QHBoxLayout;
    checks->addWidget(DBCheckBox1);
    checks->addWidget(DBCheckBox2);
    checks->addWidget(DBCheckBox3);
    checks->addStretch(1);
    purchaseGrid->addLayout(checks, row++, 1, 1, 2);
    // Both date pickers are capped at 120 pixels so they don't stretch with column 1.
    for (QWidget* w : {dbeDatePurch->widget(), wwDBDateTimePicker1->widget()})
        w->setMaximumWidth(120);

    QFrame* value = panel(tsPurchase, "pnlValue");
    // This panel uses its own grid with four columns, label and control in columns 0–1 and again
    // in 2–3. Stretching columns 1 and 3 splits the spare width between the two control columns.
    auto* valueGrid = new QGridLayout(value);
    valueGrid->setContentsMargins(8, 8, 8, 8);
    valueGrid->setHorizontalSpacing(6);
    valueGrid->setVerticalSpacing(6);
    // Unlike placeRow, this places each label without a null check, so every name passed in must
    // have a label.
    auto placeAt = [&form, valueGrid](int r, int c, const char* name) {
        const QString n = QString::fromLatin1(name);
        valueGrid->addWidget(form.label(n), r, c, Qt::AlignRight | Qt::AlignVCenter);
        valueGrid->addWidget(form.control(n)->widget(), r, c + 1);
    };
    // Quantity sits alone on row 0. Each per-item amount has its total beside it, Cost on row 1
    // and Value on row 2.
    placeAt(0, 0, "dbeQuantity");
    placeAt(1, 0, "dbeCostea");
    placeAt(1, 2, "dbeTotcost");
    placeAt(2, 0, "dbeValueea");
    placeAt(2, 2, "dbeTotvalue");
    valueGrid->setColumnStretch(1, 1);
    valueGrid->setColumnStretch(3, 1);

    QFrame* appraisal = panel(tsPurchase, "pnlAppraisal");
    QGridLayout* appraisalGrid = pageGrid(appraisal);
    appraisalGrid->setContentsMargins(8, 8, 8, 8);
    row = 0;
    placeRow(appraisalGrid, row++, form, "fldApprBy");
    placeRow(appraisalGrid, row++, form, "fldApprDate");
    placeRow(appraisalGrid, row++, form, "fldApprValue");
    fldApprDate->setMaximumWidth(120);

    // The labels of the three panels line up.
    const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("Warranty Exp:")) + 4;
    // labelWidth is the text width of "Warranty Exp:" plus 4 pixels. Giving it as column 0's
    // minimum in every panel makes the controls start at the same x in each one.
    for (QGridLayout* g : {purchaseGrid, appraisalGrid})
        g->setColumnMinimumWidth(0, labelWidth);
    valueGrid->setColumnMinimumWidth(0, labelWidth);

    auto* layout = new QVBoxLayout(tsPurchase);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(purchase);
    layout->addWidget(value);
    layout->addWidget(appraisal);
    // The trailing stretch keeps the three panels at the top instead of spreading them down the
    // page.
    layout->addStretch(1);
    return tsPurchase;
}

QWidget* TfmInvenEdit::buildCustomPage()
{
    tsCustom = new QWidget(this);
    tsCustom->setObjectName(QStringLiteral("tsCustom"));
    dw::FormBuilder& form = itemForms_.emplace_back(tsCustom);
    // The labels' captions are the user's names for the fields, which the main window sets.
    form.add({
        {" ", Kind::Edit, "wwDBEdit1", "User01", nullptr, ""},
        {" ", Kind::Edit, "wwDBEdit2", "User02", nullptr, ""},
        {" ", Kind::Edit, "wwDBEdit3", "User03", nullptr, ""},
        {" ", Kind::Edit, "wwDBEdit4", "User04", nullptr, ""},
        {" ", Kind::Edit, "wwDBEdit5", "User05", nullptr, ""},
        {" ", Kind::Edit, "wwDBEdit6", "User06", nullptr, ""},
    });
    QGridLayout* grid = pageGrid(tsCustom);
    // On this page the spare width goes to column 2, which is empty, so the fixed-width edits stay
    // narrow.
    grid->setColumnStretch(1, 0);
    grid->setColumnStretch(2, 1);
    for (int i = 0; i < 6; ++i) {
        // Names run wwDBEdit1 to wwDBEdit6 to match the specs above, so the number is i + 1.
        const QByteArray name = QByteArray("wwDBEdit") + QByteArray::number(i + 1);
        wwDBEdit[i] = built<dw::DBEdit>(form, name.constData());
        lblUser[i] = form.label(QString::fromLatin1(name));
        // The number is padded to two digits, so i = 0 gives lblUser01 and i = 5 gives lblUser06.
        lblUser[i]->setObjectName(QStringLiteral("lblUser%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        // The " " caption from the spec is cleared. setCustomFieldCaptions puts in the real text
        // later.
        lblUser[i]->clear();
        lblUser[i]->setMinimumWidth(110);
        // The width is 15 average characters plus 16 pixels. With a 7-pixel average character that
        // makes 7 × 15 + 16 = 121.
        wwDBEdit[i]->setFixedWidth(wwDBEdit[i]->fontMetrics().averageCharWidth() * 15 + 16);
        placeRow(grid, i, form, name.constData());
    }
    // Row 6 comes just after the six field rows, and its stretch keeps them at the top.
    grid->setRowStretch(6, 1);
    return tsCustom;
}

QWidget* TfmInvenEdit::buildMaintenancePage()
{
    tsMaintenance = new QWidget(this);
    tsMaintenance->setObjectName(QStringLiteral("tsMaintenance"));

    maintNav = new dw::DBNavigator(tsMaintenance);
    maintNav->setObjectName(QStringLiteral("maintNav"));
    maintNav->setButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                          NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post,
                          NavButton::Cancel});
    // The fixed height stops the navigator from growing; spare height goes to the maintenance
    // grid.
    maintNav->setFixedHeight(28);

    auto* entry = new QWidget(tsMaintenance);
    entry->setObjectName(QStringLiteral("pnlMaintEntry"));
    // Maintenance fields are kept in maintForms_, apart from the item pages, because they bind to
    // dsHomeInvMaint instead of dsHomeInv.
    dw::FormBuilder& form = maintForms_.emplace_back(entry);
    form.add({
        {"Date of Maint:", Kind::DatePicker, "dbeMaintDate", "MaintDate", nullptr, ""},
        {"Cost of Maint:", Kind::Edit, "dbeMaintCost", "Cost", nullptr, ""},
        {"What was Done:", Kind::Edit, "dbeMaintWhat", "What", nullptr, ""},
        {"Who Did Maint::",
         Kind::LookupCombo,
         "wwDBLookupComboDlg1",
         "Who",
         {"dsPlace", "PLACE", "Lookup"},
         ""},
    });
    dbeMaintDate = built<dw::DBDatePicker>(form, "dbeMaintDate");
    dbeMaintCost = built<dw::DBEdit>(form, "dbeMaintCost");
    dbeMaintWhat = built<dw::DBEdit>(form, "dbeMaintWhat");
    wwDBLookupComboDlg1 = built<dw::DBLookupCombo>(form, "wwDBLookupComboDlg1");
    dbeMaintDate->setMaximumWidth(120);
    dbeMaintCost->setMaximumWidth(120);
    // The Who field looks up dsPlace, the same table as Place Purch, so this button reuses
    // btnPlaceClick.
    BitBtn1 = lookupButton(entry, "BitBtn1", &TfmInvenEdit::btnPlaceClick);
    QGridLayout* grid = pageGrid(entry);
    grid->setContentsMargins(8, 8, 8, 8);
    placeRow(grid, 0, form, "dbeMaintDate");
    placeRow(grid, 1, form, "dbeMaintCost");
    placeRow(grid, 2, form, "dbeMaintWhat");
    placeRow(grid, 3, form, "wwDBLookupComboDlg1", BitBtn1);

    wwDBGrid1 = new dw::DBGrid(tsMaintenance);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The grid lists the same four fields the entry panel edits, one maintenance record per row.
    wwDBGrid1->setColumns(
        {{"MaintDate", 10, "MaintDate"}, {"Cost", 10, "Cost"}, {"What", 40, "What"}, {"Who", 40, "Who"}});

    auto* layout = new QVBoxLayout(tsMaintenance);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(maintNav);
    layout->addWidget(entry);
    layout->addWidget(wwDBGrid1, 1);
    return tsMaintenance;
}

void TfmInvenEdit::linkDataModule()
{
    // With no data module, linked_ stays false and ensureLinked tries again later.
    if (!dataMod)
        return;
    for (dw::FormBuilder& form : itemForms_)
        form.bind(dataMod->dsHomeInv, dataMod);
    for (dw::FormBuilder& form : maintForms_)
        form.bind(dataMod->dsHomeInvMaint, dataMod);
    // Pick-list columns are set after binding, from the lists at the top of the file.
    dbeRoom->setLookupColumns(RoomColumns);
    dbeStatus->setLookupColumns(StatusColumns);
    dbeCondition->setLookupColumns(ConditionColumns);
    dbeManufact->setLookupColumns(ManufacturerColumns);
    dbePlace->setLookupColumns(PlaceColumns);
    dbeIpolicy->setLookupColumns(PolicyColumns);
    fldWarranty->setLookupColumns(WarrantyColumns);

    invNav->setDataSource(dataMod->dsHomeInv);
    maintNav->setDataSource(dataMod->dsHomeInvMaint);
    wwDBGrid1->setDataSource(dataMod->dsHomeInvMaint);
    // The picture grid and the picture view share dsHomeInvPic, so both follow the same current
    // picture record. The image is read from its Pic field.
    wwDBGrid2->setDataSource(dataMod->dsHomeInvPic);
    DBImageAsp1->setDataSource(dataMod->dsHomeInvPic);
    DBImageAsp1->setDataField(QStringLiteral("Pic"));
    // Once linked_ is set, ensureLinked no longer calls this, so the binding is done only once.
    linked_ = true;
}

void TfmInvenEdit::ensureLinked()
{
    // Lets a window made before the data module existed bind once it does. showEvent and the
    // picture buttons call it.
    if (!linked_ && dataMod)
        linkDataModule();
}

void TfmInvenEdit::showEvent(QShowEvent* event)
{
    ensureLinked();
    dw::RecordWindow::showEvent(event);
}

void TfmInvenEdit::setCustomFieldCaptions(const QStringList& captions)
{
    // captions.value(i) gives an empty string past the end of the list, so a list shorter than six
    // clears the remaining labels. Entries past the sixth are ignored.
    for (int i = 0; i < 6; ++i)
        lblUser[i]->setText(captions.value(i));
}

void TfmInvenEdit::invNavButtonClick()
{
    close();
}

void TfmInvenEdit::openLookup(const char* caption, dw::DataSource* source)
{
    // Does nothing if the lookup window doesn't exist or the source is null, as it is when dataMod
    // is missing.
    if (fmLookupMaint && source)
        fmLookupMaint->ShowLookupTable(QString::fromLatin1(caption), source);
}

void TfmInvenEdit::btnCategoryClick()
{
    openLookup("Category Lookup Table Maintenance", dataMod ? dataMod->dsCategory : nullptr);
}

void TfmInvenEdit::btnRoomClick()
{
    openLookup("Room Lookup Table Maintenance", dataMod ? dataMod->dsRoom : nullptr);
}

void TfmInvenEdit::btnStatusClick()
{
    openLookup("Status Lookup Table Maintenance", dataMod ? dataMod->dsStatus : nullptr);
}

void TfmInvenEdit::btnConditionClick()
{
    openLookup("Condition Lookup Table Maintenance", dataMod ? dataMod->dsCondition : nullptr);
}

void TfmInvenEdit::btnMfgrClick()
{
    openLookup("Manufacturer Lookup Table Maintenance", dataMod ? dataMod->dsMfgr : nullptr);
}

void TfmInvenEdit::btnPlaceClick()
{
    openLookup("Place Lookup Table Maintenance", dataMod ? dataMod->dsPlace : nullptr);
}

void TfmInvenEdit::btnWarrantyClick()
{
    openLookup("Warranty Lookup Table Maintenance", dataMod ? dataMod->dsWarranty : nullptr);
}

void TfmInvenEdit::btnPolicyClick()
{
    // The policy button brings the accounts window forward instead of the lookup window, since
    // policies come from dsAccounts.
    if (!fmAccounts)
        return;
    fmAccounts->show();
    fmAccounts->raise();
    fmAccounts->activateWindow();
}

void TfmInvenEdit::btnPrintClick()
{
    // The item sheet prints the item on screen; the main window's shared report shows it.
    emit printRequested(QStringLiteral("InventorySheet"));
}

void TfmInvenEdit::BitBtn2Click()
{
    // ensureLinked runs first so the picture grid and view follow tbHomeInvPic before the table
    // changes.
    ensureLinked();
    if (!dataMod)
        return;
    // Starts a new picture record, then brings the picture window forward so the user can fill it
    // in.
    dataMod->tbHomeInvPic->append();
    showPictureWindow();
}

void TfmInvenEdit::BitBtn3Click()
{
    ensureLinked();
    if (!dataMod)
        return;
    // On an item without pictures this starts a new one, as Add does.
    dataMod->tbHomeInvPic->edit();
    showPictureWindow();
}

void TfmInvenEdit::BitBtn4Click()
{
    // Linking first keeps the picture grid on the same table as the delete below.
    ensureLinked();
    if (!dataMod)
        return;
    // Deletes the current picture record directly; this method asks for no confirmation.
    dataMod->tbHomeInvPic->deleteRecord();
}

void TfmInvenEdit::showPictureWindow()
{
    // If the picture window has not been created, the record is still appended or put in edit
    // mode, but nothing is shown.
    if (!fmInvPicture)
        return;
    fmInvPicture->show();
    fmInvPicture->raise();
    fmInvPicture->activateWindow();
}

bool TfmInvenEdit::FormCloseQuery()
{
    // Passes closeQuery one pair, the inventory table and the save question. With no data module
    // the table passed is null.
    return closeQuery({{dataMod ? dataMod->tbHomeInv : nullptr, QString::fromLatin1(SaveQuestion)}});
}
