/*
 * Builds the vehicle editor: a navigator bar with a Close button above two tabs, basic vehicle and
 * purchase data on the first, the vehicle's history grid and entry form on the second. Controls
 * are declared as rows of dw::FormBuilder tables, kept in vehicleForms_ and historyForms_, then
 * fetched back by object name into the members, sized, and placed in labelled grid rows.
 * linkDataModule binds the vehicle navigator and forms to dsVehicle, and the history navigator,
 * grid and form to dsVehHist. The two lookup buttons open the lookup maintenance window on the
 * place and category tables, and FormCloseQuery hands the vehicle table and then the history table
 * to closeQuery.
 */
#include "scrVehEdit.h"
#include "scrCsvImport.h"

#include "dmDwell.h"
#include "scrLookupMaint.h"

#include "kit/DBDatePicker.h"
#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/DBLookupCombo.h"
#include "kit/DBMemo.h"
#include "kit/DBNavigator.h"
#include "kit/Glyphs.h"

#include "engine/DataSource.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The editor other windows open; the destructor resets it to null only while it still points at
// the window being destroyed.
TfmVehEdit* fmVehEdit = nullptr;

using dw::NavButton;
using Kind = dw::ControlKind;

namespace {

// Both navigators use this size, so their buttons match.
const QSize NavButtonSize(25, 25);
// The display format given to both date pickers, the purchase date and the history date.
constexpr const char* DateFormat = "mm/dd/yyyy";

// The navigators of this window take their glyphs from the main window's image list; the kit's own
// stand in where there is no main window.
QIcon sharedOr(int index, const QIcon& fallback)
{
    const QIcon icon = dw::glyphs::sharedImage(index);
    // A null icon from the shared list selects the kit's glyph instead.
    return icon.isNull() ? fallback : icon;
}

// The small button beside a lookup combo that opens the maintenance window of the combo's table.
QToolButton* lookupButton(const char* name, QWidget* parent)
{
    // The button takes shared image 0 or the kit's lookup glyph, and has no focus, so Tab moves
    // only between data controls.
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(sharedOr(0, dw::glyphs::lookup()));
    button->setFixedSize(21, 21);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A box wide enough for this many average characters of its font.
void fitToCharacters(QWidget* box, int characters)
{
    // Width is the font's average character width times the count plus 16 pixels; with a 7-pixel
    // average, 10 characters give 86 pixels.
    box->setFixedWidth(box->fontMetrics().averageCharWidth() * characters + 16);
}

// A box wide enough for this many capitals and digits, which vehicle IDs are made of.
void fitToCapitals(QWidget* box, int characters)
{
    // Measured on a string of X's rather than on the average width; 20 X's at 9 pixels each give
    // 196 pixels.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('X'))) + 16);
}

// Lays out the controls of a form one under the other, each with its label on the left and, where
// given, a button on its right.
QGridLayout* labelledRows(QWidget* page, const dw::FormBuilder& form, const QList<QWidget*>& besides = {})
{
    // Column 0 holds right-aligned labels, column 1 the controls and column 2 any button beside a
    // control; column 3 takes all spare width, so the first three keep their sizes on the left.
    // Rows follow the order of form.controls().
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    int row = 0;
    for (dw::DataControl* control : form.controls()) {
        QWidget* widget = control->widget();
        // A control without a label leaves column 0 of its row empty.
        if (QLabel* label = form.label(widget->objectName())) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(label, row, 0);
        }
        grid->addWidget(widget, row, 1, Qt::AlignLeft);
        // A button goes into the row whose control's object name equals its "beside" property; a
        // button naming no control of this form is never placed.
        for (QWidget* button : besides)
            if (button->property("beside").toString() == widget->objectName())
                grid->addWidget(button, row, 2, Qt::AlignLeft);
        ++row;
    }
    grid->setColumnStretch(3, 1);
    return grid;
}

} // namespace

TfmVehEdit::TfmVehEdit(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmVehEdit"));
    setWindowTitle(QStringLiteral("Vehicle Edit"));
    resize(547, 483);

    wwDBNavigator2 = new dw::DBNavigator(this);
    wwDBNavigator2->setObjectName(QStringLiteral("wwDBNavigator2"));
    wwDBNavigator2->setButtons({NavButton::First, NavButton::PriorTen, NavButton::Prior, NavButton::Next,
                                NavButton::NextTen, NavButton::Last, NavButton::Insert, NavButton::Delete,
                                NavButton::Edit, NavButton::Post, NavButton::Cancel, NavButton::Refresh});
    // The Close button takes shared image 1 or the kit's close glyph, and closes the window
    // through wwDBNavigator2ButtonClick.
    wwDBNavigator2Button = wwDBNavigator2->addCustomButton(
        QStringLiteral("wwDBNavigator2Button"), sharedOr(1, dw::glyphs::close()), QStringLiteral("Close"),
        [this] { wwDBNavigator2ButtonClick(); });
    wwDBNavigator2->setButtonSize(NavButtonSize);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildBasicPage(), QStringLiteral(" Basic Data "));
    PageControl1->addTab(buildHistoryPage(), QStringLiteral(" Vehicle History "));
    // The window opens on the Basic Data tab.
    PageControl1->setCurrentIndex(0);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(37);

    // The navigator bar sits on top, the tabs take all spare height, and the 37-pixel bottom panel
    // closes the column.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addWidget(wwDBNavigator2);
    layout->addLayout(bar);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(pnlBottom);

    // Without a data module the controls stay unbound here; linkDataModule has to be called once
    // the data module exists.
    if (dataMod)
        linkDataModule();
}

TfmVehEdit::~TfmVehEdit()
{
    // Only the global that points at this window is cleared, so a second editor's destruction
    // cannot reset another editor's pointer.
    if (fmVehEdit == this)
        fmVehEdit = nullptr;
}

QWidget* TfmVehEdit::buildBasicPage()
{
    tsBasicData = new QWidget(this);
    tsBasicData->setObjectName(QStringLiteral("tsBasicData"));

    auto* vehicleBox = new QWidget(tsBasicData);
    // vehicleForms_ gets two builders: this one for the vehicle rows and the one for the purchase
    // box; linkDataModule binds both to the vehicles.
    dw::FormBuilder& vehicle = vehicleForms_.emplace_back(vehicleBox);
    // Each row gives the label, control kind, object name, field, lookup (data source, field,
    // title) or nullptr, and hint; the Ins Policy combo names dsAccounts and its POLICY field.
    vehicle.add({
        {"Vehicle ID:", Kind::Edit, "dbeVehID", "VIN", nullptr, "Vehicle ID Number"},
        {"Description:", Kind::Edit, "dbeVehDesc", "DESC", nullptr, "Description"},
        {"Model Year:", Kind::Edit, "dbeVehYear", "YEAR", nullptr, "Year"},
        {"Make:", Kind::Edit, "dbeVehMake", "MAKE", nullptr, "Make"},
        {"Model:", Kind::Edit, "dbeVehModel", "MODEL", nullptr, "Model"},
        {"Style:", Kind::Edit, "dbeVehStyle", "STYLE", nullptr, "Style"},
        {"Color:", Kind::Edit, "dbeVehColor", "COLOR", nullptr, "Color"},
        {"Ins Policy:",
         Kind::LookupCombo,
         "dbeVehIPolicy",
         "IPOLICY",
         {"dsAccounts", "POLICY", "Insurance Policy Lookup"},
         "Insurance Policy"},
    });
    // The members are fetched by the object names in the table above; the two must agree.
    dbeVehID = vehicle.control<dw::DBEdit>(QStringLiteral("dbeVehID"));
    dbeVehDesc = vehicle.control<dw::DBEdit>(QStringLiteral("dbeVehDesc"));
    dbeVehYear = vehicle.control<dw::DBEdit>(QStringLiteral("dbeVehYear"));
    dbeVehMake = vehicle.control<dw::DBEdit>(QStringLiteral("dbeVehMake"));
    dbeVehModel = vehicle.control<dw::DBEdit>(QStringLiteral("dbeVehModel"));
    dbeVehStyle = vehicle.control<dw::DBEdit>(QStringLiteral("dbeVehStyle"));
    dbeVehColor = vehicle.control<dw::DBEdit>(QStringLiteral("dbeVehColor"));
    dbeVehIPolicy = vehicle.control<dw::DBLookupCombo>(QStringLiteral("dbeVehIPolicy"));
    fitToCapitals(dbeVehID, 20);
    fitToCharacters(dbeVehDesc, 25);
    for (QWidget* shortBox : {dbeVehYear, dbeVehModel, dbeVehStyle, dbeVehColor})
        fitToCharacters(shortBox, 10);
    fitToCharacters(dbeVehMake, 20);
    fitToCharacters(dbeVehIPolicy, 24);
    QGridLayout* vehicleRows = labelledRows(vehicleBox, vehicle);
    vehicleRows->setContentsMargins(0, 0, 0, 0);
    // Kept so Tab can run from the last vehicle control into the first purchase control, joining
    // the two builders' sequences.
    QWidget* lastVehicleControl = vehicle.lastControl();

    grpPurchase = new QGroupBox(QStringLiteral(" Purchase Data "), tsBasicData);
    grpPurchase->setObjectName(QStringLiteral("grpPurchase"));
    dw::FormBuilder& purchase = vehicleForms_.emplace_back(grpPurchase);
    purchase.add({
        {"Date:", Kind::DatePicker, "dbeVehDtPurch", "DTPURCH", nullptr, "Date Purchased"},
        {"Place:",
         Kind::LookupCombo,
         "dbeVehPlace",
         "PLACE",
         {"dsPlace", "PLACE", "Place of Purchse Lookup"},
         "Vehicle purchased from"},
        {"Cost:", Kind::Edit, "dbeVehCost", "COST", nullptr, "Original Cost"},
        {"ODE:", Kind::Edit, "dbeVehODE", "ORIGODE", nullptr, "Original ODE"},
    });
    dbeVehDtPurch = purchase.control<dw::DBDatePicker>(QStringLiteral("dbeVehDtPurch"));
    dbeVehDtPurch->setDisplayFormat(QString::fromLatin1(DateFormat));
    dbeVehPlace = purchase.control<dw::DBLookupCombo>(QStringLiteral("dbeVehPlace"));
    dbeVehCost = purchase.control<dw::DBEdit>(QStringLiteral("dbeVehCost"));
    dbeVehODE = purchase.control<dw::DBEdit>(QStringLiteral("dbeVehODE"));
    fitToCharacters(dbeVehDtPurch, 14);
    fitToCharacters(dbeVehPlace, 24);
    fitToCharacters(dbeVehCost, 14);
    fitToCharacters(dbeVehODE, 14);
    QWidget::setTabOrder(lastVehicleControl, purchase.firstControl());
    // The "beside" property must be set before labelledRows runs, so that the button lands in
    // column 2 of the Place row.
    btnPlaceLookup = lookupButton("btnPlaceLookup", grpPurchase);
    btnPlaceLookup->setProperty("beside", QStringLiteral("dbeVehPlace"));
    dw::connectGuarded(btnPlaceLookup, &QToolButton::clicked, this, &TfmVehEdit::btnPlaceLookupClick);
    labelledRows(grpPurchase, purchase, {btnPlaceLookup});

    auto* layout = new QVBoxLayout(tsBasicData);
    layout->setContentsMargins(16, 8, 16, 4);
    layout->setSpacing(6);
    layout->addWidget(vehicleBox);
    layout->addWidget(grpPurchase);
    // The stretch keeps both boxes at the top of the page when the window is taller.
    layout->addStretch();
    return tsBasicData;
}

QWidget* TfmVehEdit::buildHistoryPage()
{
    tsVehicleHistory = new QWidget(this);
    tsVehicleHistory->setObjectName(QStringLiteral("tsVehicleHistory"));

    navHistory = new dw::DBNavigator(tsVehicleHistory);
    navHistory->setObjectName(QStringLiteral("navHistory"));
    // The history navigator moves only one entry at a time; it has no first, last or ten-step
    // buttons.
    navHistory->setButtons({NavButton::Prior, NavButton::Next, NavButton::Insert, NavButton::Delete,
                            NavButton::Edit, NavButton::Post, NavButton::Cancel, NavButton::Refresh});
    // Bookmarking an entry stores it, as the post button does.
    navHistoryBookmark = navHistory->addCustomButton(
        QStringLiteral("navHistoryBookmark"), dw::glyphs::bookmark(),
        QStringLiteral("Bookmark current record"), [this] { navHistory->btnClick(NavButton::Post); });
    navHistory->setButtonSize(NavButtonSize);

    wwDBGrid1 = new dw::DBGrid(tsVehicleHistory);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    // The history grid gets the CSV import action, as the browse window's grid does.
    TfmCsvImport::addImportAction(wwDBGrid1);
    wwDBGrid1->setColumns({
        {"Category", 15, "Category"},
        {"Desc", 23, "Description of item"},
        {"Date", 10, "Date occurred"},
        {"ODE", 10, "ODE"},
        {"Cost", 10, "Total Cost"},
    });

    auto* entry = new QWidget(tsVehicleHistory);
    entry->setObjectName(QStringLiteral("pnlHistoryEntry"));
    // historyForms_ holds the one builder for the history entry panel, bound to dsVehHist in
    // linkDataModule.
    dw::FormBuilder& history = historyForms_.emplace_back(entry);
    history.add({
        {"Date:", Kind::DatePicker, "dbeVHDate", "Date", nullptr, "Date of Service"},
        {"ODE:", Kind::Edit, "dbeVHODE", "ODE", nullptr, "ODE"},
        {"Description:", Kind::Edit, "dbeVHDesc", "Desc", nullptr, "Description of item"},
        {"Cost:", Kind::Edit, "dbeVHCost", "Cost", nullptr, "Cost"},
        {"Category:",
         Kind::LookupCombo,
         "dbeVHCategory",
         "Category",
         {"dsCategory", "Category", "Category Lookup"},
         "Category"},
    });
    dbeVHDate = history.control<dw::DBDatePicker>(QStringLiteral("dbeVHDate"));
    dbeVHDate->setDisplayFormat(QString::fromLatin1(DateFormat));
    dbeVHODE = history.control<dw::DBEdit>(QStringLiteral("dbeVHODE"));
    dbeVHDesc = history.control<dw::DBEdit>(QStringLiteral("dbeVHDesc"));
    dbeVHCost = history.control<dw::DBEdit>(QStringLiteral("dbeVHCost"));
    dbeVHCategory = history.control<dw::DBLookupCombo>(QStringLiteral("dbeVHCategory"));
    fitToCharacters(dbeVHDate, 14);
    fitToCharacters(dbeVHODE, 12);
    fitToCharacters(dbeVHDesc, 25);
    fitToCharacters(dbeVHCost, 12);
    fitToCharacters(dbeVHCategory, 20);
    btnCategoryLookup = lookupButton("btnCategoryLookup", entry);
    btnCategoryLookup->setProperty("beside", QStringLiteral("dbeVHCategory"));
    dw::connectGuarded(btnCategoryLookup, &QToolButton::clicked, this, &TfmVehEdit::btnCategoryLookupClick);
    QGridLayout* entryRows = labelledRows(entry, history, {btnCategoryLookup});
    entryRows->setContentsMargins(0, 0, 0, 0);

    lblNotes = new QLabel(QStringLiteral("Additional notes or comments:"), entry);
    lblNotes->setObjectName(QStringLiteral("lblNotes"));
    lblNotes->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblNotes->setLineWidth(1);
    // The notes memo is added after labelledRows has laid out the other history controls, so it is
    // placed by hand: with five labelled rows, the label goes in row 5 and the memo in row 6, both
    // across all four columns, and the memo's row takes the spare height.
    history.add({nullptr, Kind::Memo, "dbeVHNotes", "Notes", nullptr, "Other additional notes"});
    dbeVHNotes = history.control<dw::DBMemo>(QStringLiteral("dbeVHNotes"));
    // The label is the memo's buddy, so its mnemonic moves focus to the memo.
    lblNotes->setBuddy(dbeVHNotes);
    const int notesRow = entryRows->rowCount();
    entryRows->addWidget(lblNotes, notesRow, 0, 1, 4);
    entryRows->addWidget(dbeVHNotes, notesRow + 1, 0, 1, 4);
    entryRows->setRowStretch(notesRow + 1, 1);

    // The navigator stands over the grid on the left, the entry panel on the right, each half of
    // the page wide.
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(navHistory);
    left->addWidget(wwDBGrid1, 1);
    auto* layout = new QHBoxLayout(tsVehicleHistory);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(10);
    layout->addLayout(left, 1);
    layout->addWidget(entry, 1);
    return tsVehicleHistory;
}

void TfmVehEdit::linkDataModule()
{
    // With no data module, every navigator, grid and form is bound to null.
    dw::DataSource* vehicles = dataMod ? dataMod->dsVehicle : nullptr;
    dw::DataSource* history = dataMod ? dataMod->dsVehHist : nullptr;
    wwDBNavigator2->setDataSource(vehicles);
    for (dw::FormBuilder& form : vehicleForms_)
        form.bind(vehicles, dataMod);
    navHistory->setDataSource(history);
    // The bookmark button stands for the post button, and is available when that one is.
    auto followPost = [this] {
        navHistoryBookmark->setEnabled(navHistory->button(NavButton::Post)->isEnabled());
    };
    // The bookmark button follows the history's state and data changes only when there is a
    // history source; the connection is tied to the button and ends with it.
    if (history) {
        connect(history, &dw::DataSource::stateChanged, navHistoryBookmark, followPost);
        connect(history, &dw::DataSource::dataSetChanged, navHistoryBookmark, followPost);
    }
    // Called once now, so the bookmark button starts matching the post button before any change
    // arrives.
    followPost();
    wwDBGrid1->setDataSource(history);
    for (dw::FormBuilder& form : historyForms_)
        form.bind(history, dataMod);
}

void TfmVehEdit::wwDBNavigator2ButtonClick()
{
    // The Close button on the navigator does the same as closing the window.
    close();
}

void TfmVehEdit::btnPlaceLookupClick()
{
    // Nothing opens unless both the lookup maintenance window and the data module exist.
    if (fmLookupMaint && dataMod)
        fmLookupMaint->ShowLookupTable(QStringLiteral("Place Lookup Table Maintenance"), dataMod->dsPlace);
}

void TfmVehEdit::btnCategoryLookupClick()
{
    if (fmLookupMaint && dataMod)
        fmLookupMaint->ShowLookupTable(QStringLiteral("Category Lookup Table Maintenance"),
                                       dataMod->dsCategory);
}

// The questions pair each table with its message, vehicle first; without a data module both tables
// are null.
bool TfmVehEdit::FormCloseQuery()
{
    // The history question looks at the history as the vehicle's answer left it.
    return closeQuery({{dataMod ? dataMod->tbVehicle : nullptr, QString::fromLatin1(SaveVehicleQuestion)},
                       {dataMod ? dataMod->tbVehHist : nullptr, QString::fromLatin1(SaveHistoryQuestion)}});
}
