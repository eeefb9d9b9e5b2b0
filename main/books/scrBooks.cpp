/*
 * Builds the book-collection window: a navigator with a close button, a grid of every book column,
 * and a fixed-height panel with basic, value and abstract pages. Controls are made by FormBuilders
 * kept in forms_, fetched back by object name and placed with placeRow into grid layouts.
 * linkDataModule then binds them all, the navigator and the grid to the books source. Four buttons
 * beside the lookup combos run menu commands of the main window, and a button above the abstract
 * opens its full editor. Closing asks about the books table.
 */
#include "scrBooks.h"
#include "scrCsvImport.h"

#include "dmDwell.h"

#include "kit/DBDatePicker.h"
#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/DBLookupCombo.h"
#include "kit/DBNavigator.h"
#include "kit/DBRichEdit.h"
#include "kit/Glyphs.h"
#include "kit/LookupButton.h"
#include "kit/WindowCommand.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Global handle to the window; the destructor clears it when the window it names goes away.
TfmBooks* fmBooks = nullptr;

using dw::NavButton;
using Kind = dw::ControlKind;

namespace {

// The grid's columns, each titled with its field name: field, width in characters, title.
const QList<dw::GridColumn> BookColumns{
    {"Title", 63, "Title"},
    {"ISBN", 20, "ISBN"},
    {"Publisher", 40, "Publisher"},
    {"Pubdate", 10, "Pubdate"},
    {"Type", 10, "Type"},
    {"Author", 30, "Author"},
    {"Subject", 40, "Subject"},
    {"Category", 25, "Category"},
    {"Copyright", 10, "Copyright"},
    {"Issue", 10, "Issue"},
    {"Volume", 10, "Volume"},
    {"Edition", 20, "Edition"},
    {"Pages", 10, "Pages"},
    {"Condition", 15, "Condition"},
    {"Rating", 10, "Rating"},
    {"Editor", 30, "Editor"},
    {"Cost", 10, "Cost"},
    {"DateAcquired", 10, "DateAcquired"},
    {"AcqFrom", 30, "AcqFrom"},
    {"CurrentValue", 10, "CurrentValue"},
    {"CurrValDate", 10, "CurrValDate"},
    {"Rcost", 10, "Rcost"},
    {"Abstract", 10, "Abstract"},
    {"Location", 25, "Location"},
    {"OnLoanTo", 25, "OnLoanTo"},
};

// Shorthand for form.control<T> with a Latin-1 object name, so each fetch below fits on one line.
template <class T> T* built(const dw::FormBuilder& form, const char* name)
{
    return form.control<T>(QString::fromLatin1(name));
}

// Grid with equal margins and fixed spacing. With a null parent the layout is unowned until it is
// added to another layout, as the title and author grid is.
QGridLayout* rowsGrid(QWidget* parent, int margin)
{
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    return grid;
}

// A box wide enough for this many average characters of its font.
void fitToCharacters(QWidget* box, int characters)
{
    // For example, at an average character width of 7 px, 6 characters give 7*6+16 = 58 px.
    box->setFixedWidth(box->fontMetrics().averageCharWidth() * characters + 16);
}

} // namespace

TfmBooks::TfmBooks(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmBooks"));
    setWindowTitle(QStringLiteral("Book Collection"));
    resize(696, 480);

    wwDBNavigator1 = new dw::DBNavigator(this);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    wwDBNavigator1->setButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post,
                                NavButton::Cancel, NavButton::Refresh});
    // The close glyph goes through dw::glyphs::sharedImage with index 1.
    wwDBNavigator1Button = wwDBNavigator1->addCustomButton(
        QStringLiteral("wwDBNavigator1Button"), dw::glyphs::sharedImage(1, dw::glyphs::close()),
        QStringLiteral("Close this screen"), [this] { wwDBNavigator1ButtonClick(); });
    wwDBNavigator1->setFixedHeight(41);

    wwDBGrid1 = new dw::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    TfmCsvImport::addImportAction(wwDBGrid1);
    wwDBGrid1->setColumns(BookColumns);

    pnlPages = new QWidget(this);
    pnlPages->setObjectName(QStringLiteral("pnlPages"));
    // The pages panel is fixed at 282 px; the grid, the only widget with a stretch, takes the
    // rest.
    pnlPages->setFixedHeight(282);
    PageControl1 = new QTabWidget(pnlPages);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildBasicPage(), QStringLiteral(" Basic "));
    PageControl1->addTab(buildValuePage(), QStringLiteral(" Value "));
    PageControl1->addTab(buildAbstractPage(), QStringLiteral(" Abstract "));
    PageControl1->setCurrentIndex(0);
    auto* pages = new QVBoxLayout(pnlPages);
    pages->setContentsMargins(2, 2, 2, 2);
    pages->addWidget(PageControl1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(wwDBNavigator1);
    layout->addWidget(wwDBGrid1, 1);
    layout->addWidget(pnlPages);

    if (dataMod)
        linkDataModule();
}

TfmBooks::~TfmBooks()
{
    if (fmBooks == this)
        fmBooks = nullptr;
}

// Makes a lookup button with the given object name under parent and wires its click to the given
// member slot of this window.
QToolButton* TfmBooks::lookupButton(QWidget* parent, const char* name, void (TfmBooks::*handler)())
{
    QToolButton* button = dw::createLookupButton(QString::fromLatin1(name), parent);
    dw::connectGuarded(button, &QToolButton::clicked, this, handler);
    return button;
}

QWidget* TfmBooks::buildBasicPage()
{
    tsBasic = new QWidget(this);
    tsBasic->setObjectName(QStringLiteral("tsBasic"));

    dw::FormBuilder& book = forms_.emplace_back(tsBasic);
    // The hints are empty strings here, not null as in other windows.
    book.add({
        {"Title:", Kind::Edit, "fldTitle", "Title", nullptr, ""},
        {"Author:", Kind::Edit, "fldAuthor", "Author", nullptr, ""},
    });
    fldTitle = built<dw::DBEdit>(book, "fldTitle");
    fldAuthor = built<dw::DBEdit>(book, "fldAuthor");

    grpGeneral = new QGroupBox(QStringLiteral(" General "), tsBasic);
    grpGeneral->setObjectName(QStringLiteral("grpGeneral"));
    dw::FormBuilder& general = forms_.emplace_back(grpGeneral);
    // The combo entries carry a three-part lookup spec that begins with a data-source name; bind
    // later receives the data module along with the books source.
    general.add({
        {"Subject:", Kind::Edit, "fldSubject", "Subject", nullptr, ""},
        {"Category:", Kind::LookupCombo, "fldCategory", "Category", {"dsCategory", "Category", "Lookup"}, ""},
        {"Book Type:", Kind::LookupCombo, "fldType", "Type", {"dsBookType", "BookType", "Lookup"}, ""},
        {"Pages:", Kind::Edit, "fldPages", "Pages", nullptr, ""},
    });
    fldSubject = built<dw::DBEdit>(general, "fldSubject");
    fldCategory = built<dw::DBLookupCombo>(general, "fldCategory");
    fldType = built<dw::DBLookupCombo>(general, "fldType");
    fldPages = built<dw::DBEdit>(general, "fldPages");
    btnCategory = lookupButton(grpGeneral, "btnCategory", &TfmBooks::btnCategoryClick);
    btnBookType = lookupButton(grpGeneral, "btnBookType", &TfmBooks::btnBookTypeClick);
    fitToCharacters(fldPages, 6);
    // placeRow puts a row's label and control, and the optional button, into the grid. Column 1,
    // which gets the stretch, is where the controls widen.
    QGridLayout* generalRows = rowsGrid(grpGeneral, 6);
    general.placeRow(generalRows, 0, 0, QStringLiteral("fldSubject"));
    general.placeRow(generalRows, 1, 0, QStringLiteral("fldCategory"), btnCategory);
    general.placeRow(generalRows, 2, 0, QStringLiteral("fldType"), btnBookType);
    general.placeRow(generalRows, 3, 0, QStringLiteral("fldPages"));
    // Pages has a fixed width, so aligning it left keeps it from centring in the stretched column.
    generalRows->setAlignment(fldPages, Qt::AlignLeft);
    generalRows->setColumnStretch(1, 1);
    generalRows->setRowStretch(4, 1);
    // Tab goes from the author field into the General group, and from there on into the
    // Publication group.
    QWidget::setTabOrder(book.lastControl(), general.firstControl());

    grpPublication = new QGroupBox(QStringLiteral(" Publication Information "), tsBasic);
    grpPublication->setObjectName(QStringLiteral("grpPublication"));
    dw::FormBuilder& publication = forms_.emplace_back(grpPublication);
    publication.add({
        {"Editor:", Kind::Edit, "fldEditor", "Editor", nullptr, ""},
        {"Publisher:", Kind::Edit, "fldPublisher", "Publisher", nullptr, ""},
        {"ISBN Number:", Kind::Edit, "fldISBN", "ISBN", nullptr, ""},
        {"Issue:", Kind::Edit, "fldIssue", "Issue", nullptr, ""},
        {"Edition:", Kind::Edit, "fldedition", "Edition", nullptr, ""},
    });
    fldEditor = built<dw::DBEdit>(publication, "fldEditor");
    fldPublisher = built<dw::DBEdit>(publication, "fldPublisher");
    fldISBN = built<dw::DBEdit>(publication, "fldISBN");
    fldIssue = built<dw::DBEdit>(publication, "fldIssue");
    fldedition = built<dw::DBEdit>(publication, "fldedition");
    QGridLayout* publicationRows = rowsGrid(grpPublication, 6);
    int row = 0;
    // row++ places the five entries on rows 0 to 4 in list order.
    for (const char* name : {"fldEditor", "fldPublisher", "fldISBN", "fldIssue", "fldedition"})
        publication.placeRow(publicationRows, row++, 0, QString::fromLatin1(name));
    publicationRows->setColumnStretch(1, 1);
    QWidget::setTabOrder(general.lastControl(), publication.firstControl());

    // Unparented here and added to the page layout below.
    QGridLayout* top = rowsGrid(nullptr, 0);
    book.placeRow(top, 0, 0, QStringLiteral("fldTitle"));
    book.placeRow(top, 1, 0, QStringLiteral("fldAuthor"));
    top->setColumnStretch(1, 1);
    auto* groups = new QHBoxLayout;
    groups->setSpacing(8);
    groups->addWidget(grpGeneral, 1);
    groups->addWidget(grpPublication, 1);
    auto* layout = new QVBoxLayout(tsBasic);
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addLayout(groups, 1);
    return tsBasic;
}

QWidget* TfmBooks::buildValuePage()
{
    tsValue = new QWidget(this);
    tsValue->setObjectName(QStringLiteral("tsValue"));
    dw::FormBuilder& value = forms_.emplace_back(tsValue);
    value.add({
        {"Cost:", Kind::Edit, "fldCost", "Cost", nullptr, ""},
        {"Replace Cost:", Kind::Edit, "fldRCost", "Rcost", nullptr, ""},
        {"Current Value:", Kind::Edit, "fldCurrentvalue", "CurrentValue", nullptr, ""},
        {"Value Date:", Kind::DatePicker, "fldCurvaldate", "CurrValDate", nullptr, ""},
        {"Acquired From:", Kind::LookupCombo, "fldAcqFrom", "AcqFrom", {"dsPlace", "PLACE", "Lookup"}, ""},
        {"Date Purchased:", Kind::DatePicker, "fldDateAcquired", "DateAcquired", nullptr, ""},
        {"Condition:",
         Kind::LookupCombo,
         "fldCondition",
         "Condition",
         {"dsCondition", "CONDITION", "Lookup"},
         ""},
        {"On Loan To:", Kind::Edit, "fldOnLoanTo", "OnLoanTo", nullptr, ""},
    });
    fldCost = built<dw::DBEdit>(value, "fldCost");
    fldRCost = built<dw::DBEdit>(value, "fldRCost");
    fldCurrentvalue = built<dw::DBEdit>(value, "fldCurrentvalue");
    fldCurvaldate = built<dw::DBDatePicker>(value, "fldCurvaldate");
    fldAcqFrom = built<dw::DBLookupCombo>(value, "fldAcqFrom");
    fldDateAcquired = built<dw::DBDatePicker>(value, "fldDateAcquired");
    fldCondition = built<dw::DBLookupCombo>(value, "fldCondition");
    fldOnLoanTo = built<dw::DBEdit>(value, "fldOnLoanTo");
    // The three amounts show two decimals and share a 12-character width.
    for (dw::DBEdit* amount : {fldCost, fldRCost, fldCurrentvalue}) {
        amount->setDecimals(2);
        fitToCharacters(amount, 12);
    }
    fitToCharacters(fldCurvaldate, 14);
    fitToCharacters(fldDateAcquired, 14);
    btnPlace = lookupButton(tsValue, "btnPlace", &TfmBooks::btnPlaceClick);
    btnCondition = lookupButton(tsValue, "btnCondition", &TfmBooks::btnConditionClick);

    // Value on the left, where the book came from and where it is now on the right.
    QGridLayout* grid = rowsGrid(tsValue, 12);
    grid->setVerticalSpacing(8);
    value.placeRow(grid, 0, 0, QStringLiteral("fldCost"));
    value.placeRow(grid, 1, 0, QStringLiteral("fldRCost"));
    value.placeRow(grid, 2, 0, QStringLiteral("fldCurrentvalue"));
    value.placeRow(grid, 3, 0, QStringLiteral("fldCurvaldate"));
    value.placeRow(grid, 0, 3, QStringLiteral("fldAcqFrom"), btnPlace);
    value.placeRow(grid, 1, 3, QStringLiteral("fldDateAcquired"));
    value.placeRow(grid, 2, 3, QStringLiteral("fldCondition"), btnCondition);
    value.placeRow(grid, 3, 3, QStringLiteral("fldOnLoanTo"));
    // These boxes have fixed widths, so they are aligned left instead of centring in their
    // stretched columns.
    for (QWidget* box : {fldCost->widget(), fldRCost->widget(), fldCurrentvalue->widget(),
                         fldCurvaldate->widget(), fldDateAcquired->widget()})
        grid->setAlignment(box, Qt::AlignLeft);
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 2);
    grid->setRowStretch(4, 1);
    return tsValue;
}

QWidget* TfmBooks::buildAbstractPage()
{
    tsAbstract = new QWidget(this);
    tsAbstract->setObjectName(QStringLiteral("tsAbstract"));

    auto* bar = new QWidget(tsAbstract);
    bar->setObjectName(QStringLiteral("pnlAbstractBar"));
    BitBtn1 = new QPushButton(dw::glyphs::edit(), QStringLiteral("Edit Abstract"), bar);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    dw::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TfmBooks::BitBtn1Click);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    barLayout->addWidget(BitBtn1);
    barLayout->addStretch(1);

    dw::FormBuilder& abstract = forms_.emplace_back(tsAbstract);
    abstract.add({nullptr, Kind::RichEdit, "fldAbstract", "Abstract", nullptr, ""});
    fldAbstract = built<dw::DBRichEdit>(abstract, "fldAbstract");
    // URL detection is switched off for the abstract.
    fldAbstract->setDetectUrls(false);
    fldAbstract->setEditorCaption(QStringLiteral("Edit Book Abstract"));

    auto* layout = new QVBoxLayout(tsAbstract);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(fldAbstract, 1);
    return tsAbstract;
}

void TfmBooks::linkDataModule()
{
    // A null source when there is no data module unbinds every control instead of failing.
    dw::DataSource* books = dataMod ? dataMod->dsBooks : nullptr;
    wwDBNavigator1->setDataSource(books);
    wwDBGrid1->setDataSource(books);
    for (dw::FormBuilder& form : forms_)
        form.bind(books, dataMod);
}

void TfmBooks::wwDBNavigator1ButtonClick()
{
    close();
}

// The lookup buttons run the main window's menu commands themselves, so the menu's captions apply.

void TfmBooks::btnCategoryClick()
{
    dw::triggerCommand(QStringLiteral("mnCategoryLookupTable"));
}

void TfmBooks::btnBookTypeClick()
{
    dw::triggerCommand(QStringLiteral("mnBookTypeLookupTable"));
}

void TfmBooks::btnPlaceClick()
{
    dw::triggerCommand(QStringLiteral("mnPlaceofPurchaseLookupTable"));
}

void TfmBooks::btnConditionClick()
{
    dw::triggerCommand(QStringLiteral("mnConditionLookupTable"));
}

void TfmBooks::BitBtn1Click()
{
    // Opens the full editor, captioned "Edit Book Abstract" by buildAbstractPage.
    fldAbstract->openFullEditor();
}

bool TfmBooks::FormCloseQuery()
{
    // A null table is passed when there is no data module; the result decides whether the window
    // may close.
    return closeQuery({{dataMod ? dataMod->tbBooks : nullptr, QString::fromLatin1(SaveQuestion)}});
}
