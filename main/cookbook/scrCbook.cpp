/*
 * Builds the recipe list window: a bar of picture buttons and a category filter box above a grid
 * of the cook book table, plus a filter dialog and an export command in the grid's context menu.
 * The grid and the dialog are linked to the data source in the constructor if dataMod already
 * exists, and otherwise on the first show. linkDataModule() also keeps the index of the Tag field,
 * which the cell colour callback uses to paint marked rows. The buttons mark, unmark and toggle
 * recipes through Tag, or open the edit window. Import and print only emit importRequested and
 * printRequested.
 */
#include "scrCbook.h"

#include "scrCbookEdit.h"

#include "MealMasterExportCommand.h"

#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TransactionScope.h"
#include "kit/ActionGuard.h"
#include "kit/DBGrid.h"
#include "kit/DBNavigator.h"
#include "kit/FilterDialog.h"
#include "kit/Glyphs.h"
#include "kit/PictureButton.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

TfmCbook* fmCbook = nullptr;

namespace {

// Field name, width in characters and heading for each grid column, added in this order by the
// constructor.
const dw::GridColumn RecipeColumns[] = {
    {"RecID", 10, "Recipe ID"}, {"Title", 70, "Recipe Title"},  {"Category", 70, "Category"},
    {"Yeild", 40, "Yeild"},     {"Contrib", 40, "Contributor"}, {"PrepTime", 10, "Prep Time"},
    {"Mix", 10, "MIX"},
};

// Makes a 40 by 40 button with an 18-pixel icon and a 10-pixel bold caption at 90% letter spacing.
// The zero padding leaves the whole 40 pixels to the icon and the caption.
dw::PictureButton* barButton(QWidget* parent, const char* name, const char* caption, const QIcon& glyph,
                             const char* hint = "")
{
    auto* button =
        new dw::PictureButton(QString::fromLatin1(caption), glyph, QString::fromLatin1(hint), parent);
    button->setObjectName(QString::fromLatin1(name));
    // The longest captions ("Search", "Import") fit the 40-pixel button in a small bold type.
    QFont small = button->font();
    small.setPixelSize(10);
    small.setLetterSpacing(QFont::PercentageSpacing, 90);
    button->setFont(small);
    button->setBoldCaption(true);
    button->setFixedSize(40, 40);
    button->setIconSize(QSize(18, 18));
    button->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; }"));
    return button;
}

// Enough for the indexes on title and category of a few hundred thousand recipes.
constexpr int CategoryBoxCacheKib = 24 * 1024;

// Returns null while no data module exists, so every caller checks the result before using it.
dw::Table* recipes()
{
    return dataMod ? dataMod->tbCbook : nullptr;
}

} // namespace

TfmCbook::TfmCbook(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmCbook"));
    setWindowTitle(QStringLiteral("Recipes"));
    resize(760, 460);

    auto* buttonBar = new QWidget(this);
    buttonBar->setObjectName(QStringLiteral("Toolbar971"));
    // 44 pixels hold a 40-pixel button plus the 2-pixel top and bottom margins set on the layout
    // below.
    buttonBar->setFixedHeight(44);
    tbClose = barButton(buttonBar, "tbClose", "Close", dw::glyphs::close(), "Close and exit application");
    tbInven = barButton(buttonBar, "tbInven", "Edit", dw::glyphs::edit());
    ToolbarButton972 = barButton(buttonBar, "ToolbarButton972", "Search", dw::glyphs::search());
    ToolbarButton973 = barButton(buttonBar, "ToolbarButton973", "Mark", dw::glyphs::bookmark());
    ToolbarButton977 =
        barButton(buttonBar, "ToolbarButton977", "M/All", dw::glyphs::navigator(dw::NavButton::Post));
    ToolbarButton974 =
        barButton(buttonBar, "ToolbarButton974", "Reset", dw::glyphs::navigator(dw::NavButton::Cancel));
    ToolbarButton971 =
        barButton(buttonBar, "ToolbarButton971", "Import", dw::glyphs::navigator(dw::NavButton::Insert));
    ToolbarButton975 =
        barButton(buttonBar, "ToolbarButton975", "Print", dw::glyphs::print(), "Print Marked Recipies");

    // The category box filters as the user types: no delay, no Enter.
    DynFilterEdit1 = new QLineEdit(buttonBar);
    DynFilterEdit1->setObjectName(QStringLiteral("DynFilterEdit1"));
    DynFilterEdit1->setFixedWidth(121);

    auto* bar = new QHBoxLayout(buttonBar);
    bar->setContentsMargins(2, 2, 8, 2);
    bar->setSpacing(2);
    // The buttons are laid out in this order. The filter box follows after 12 pixels, and the
    // stretch keeps everything to the left.
    for (QWidget* w : {tbClose, tbInven, ToolbarButton972, ToolbarButton973, ToolbarButton977,
                       ToolbarButton974, ToolbarButton971, ToolbarButton975})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(DynFilterEdit1, 0, Qt::AlignVCenter);
    bar->addStretch(1);

    wwDBGrid1 = new dw::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    wwDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (const dw::GridColumn& c : RecipeColumns)
        wwDBGrid1->addColumn(c.field, c.widthChars, c.title);
    // The grid calls this for each cell it paints. The handler uses only the highlight flag and
    // the background, ignoring the field and the font.
    wwDBGrid1->setCellColorCallback(
        [this](dw::Field* field, bool highlight, QColor& background, QFont& font) {
            wwDBGrid1CalcCellColors(field, highlight, background, font);
        });

    // The grid's commands are its context menu.
    wwDBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    ExportMealMaster1 = new QAction(QString::fromUtf8(cookbook::ExportCommandCaption), wwDBGrid1);
    ExportMealMaster1->setObjectName(QStringLiteral("ExportMealMaster1"));
    wwDBGrid1->addAction(ExportMealMaster1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buttonBar);
    layout->addWidget(wwDBGrid1, 1);

    filCbook = new dw::FilterDialog(this);
    filCbook->setObjectName(QStringLiteral("filCbook"));
    filCbook->setCaption(QStringLiteral("Cook Bool Filter"));
    filCbook->setFieldOrder(dw::FilterDialog::FieldOrder::Logical);
    filCbook->setDefaultMatch(dw::FilterCriterion::Match::Beginning);
    dw::FilterSettings settings;
    settings.smartFilter = true;                        // "or", "and" and "null" read in typed values
    settings.dateFormat = QStringLiteral("MM/dd/yyyy"); // month, day, year
    filCbook->setSettings(settings);

    dw::connectGuarded(tbClose, &QToolButton::clicked, this, &TfmCbook::tbCloseClick);
    dw::connectGuarded(tbInven, &QToolButton::clicked, this, &TfmCbook::tbInvenClick);
    dw::connectGuarded(ToolbarButton972, &QToolButton::clicked, this, &TfmCbook::ToolbarButton972Click);
    dw::connectGuarded(ToolbarButton973, &QToolButton::clicked, this, &TfmCbook::ToolbarButton973Click);
    dw::connectGuarded(ToolbarButton977, &QToolButton::clicked, this, &TfmCbook::ToolbarButton977Click);
    dw::connectGuarded(ToolbarButton974, &QToolButton::clicked, this, &TfmCbook::ToolbarButton974Click);
    dw::connectGuarded(ToolbarButton971, &QToolButton::clicked, this, &TfmCbook::ToolbarButton971Click);
    dw::connectGuarded(ToolbarButton975, &QToolButton::clicked, this, &TfmCbook::ToolbarButton975Click);
    dw::connectGuarded(DynFilterEdit1, &QLineEdit::textChanged, this, &TfmCbook::DynFilterEdit1Change);
    dw::connectGuarded(wwDBGrid1, &QAbstractItemView::doubleClicked, this, &TfmCbook::wwDBGrid1DblClick);
    connect(ExportMealMaster1, &QAction::triggered, this, &TfmCbook::ExportMealMaster1Click);
    connect(wwDBGrid1, &dw::DBGrid::keyDown, this, &TfmCbook::wwDBGrid1KeyDown);
    connect(wwDBGrid1, &dw::DBGrid::topRowChanged, this, &TfmCbook::wwDBGrid1TopRowChanged);

    // Without a data module, linking is left to showEvent().
    if (dataMod)
        linkDataModule();
}

TfmCbook::~TfmCbook()
{
    if (fmCbook == this)
        fmCbook = nullptr;
}

void TfmCbook::linkDataModule()
{
    // With no data module, the grid and the dialog get a null source and linked_ stays false, so
    // the next showEvent() tries again.
    dw::DataSource* source = dataMod ? dataMod->dsCbook : nullptr;
    wwDBGrid1->setDataSource(source);
    filCbook->setDataSource(source);
    // The category box reads the whole list again at every keystroke: the recipes' indexes stay in
    // memory rather than being read from the file each time.
    if (recipes())
        recipes()->setCacheSize(CategoryBoxCacheKib);
    const dw::Field* tag = recipes() ? recipes()->findField(QStringLiteral("Tag")) : nullptr;
    // -1 when the table or its Tag field is missing, which leaves every row unmarked in the colour
    // callback.
    tagField_ = tag ? tag->index() : -1;
    linked_ = source != nullptr;
}

void TfmCbook::showEvent(QShowEvent* event)
{
    // Covers a window built while dataMod was null: the first show after the module exists links
    // it, and later shows skip this step.
    if (!linked_ && dataMod)
        linkDataModule();
    dw::RecordWindow::showEvent(event);
}

QColor TfmCbook::rowColor(int screenRow, bool marked)
{
    // Marked rows are yellow wherever they are. Unmarked rows alternate, with odd screen rows (1,
    // 3, ...) pale yellow and even ones white.
    if (marked)
        return QColor(255, 255, 0);
    return screenRow % 2 == 1 ? QColor(255, 255, 192) : QColor(255, 255, 255);
}

void TfmCbook::wwDBGrid1CalcCellColors(dw::Field*, bool highlight, QColor& background, QFont&)
{
    // The stripes follow the row's place on the screen, not the recipe; the mark follows the recipe.
    const int screenRow = wwDBGrid1->paintingRowIndex();
    bool marked = false;
    dw::Table* table = recipes();
    if (table && table->isActive() && tagField_ >= 0)
        marked = table->valueAt(wwDBGrid1->topRow() + screenRow, tagField_).toBool();
    background = rowColor(screenRow, marked);
    if (highlight)
        wwDBGrid1->setPaintingTextColor(Qt::black);
}

void TfmCbook::wwDBGrid1TopRowChanged()
{
    // Scrolling changes which recipe each screen row shows, so the whole viewport is repainted for
    // the mark colours to follow the recipes.
    wwDBGrid1->viewport()->update();
}

void TfmCbook::tbCloseClick()
{
    close();
}

void TfmCbook::tbInvenClick()
{
    // Does nothing when the edit window does not exist; otherwise it brings that window to the
    // front.
    if (!fmCEdit)
        return;
    fmCEdit->show();
    fmCEdit->raise();
    fmCEdit->activateWindow();
}

void TfmCbook::wwDBGrid1DblClick()
{
    tbInvenClick();
}

void TfmCbook::ToolbarButton972Click()
{
    filCbook->execute();
}

void TfmCbook::ToolbarButton973Click()
{
    dw::Table* table = recipes();
    // Editing an empty view would start a new, empty recipe just to mark it.
    if (!table || table->isEmpty())
        return;
    table->edit();
    // Only the current recipe is marked, and it is posted at once.
    table->fieldByName(QStringLiteral("Tag"))->setAsBoolean(true);
    table->post();
}

void TfmCbook::toggleMark()
{
    dw::Table* table = recipes();
    if (!table || table->isEmpty())
        return;
    table->edit();
    dw::Field* tag = table->fieldByName(QStringLiteral("Tag"));
    // Flips the mark of the current recipe: F7 on a marked recipe clears it, and on an unmarked
    // one sets it.
    tag->setAsBoolean(!tag->asBoolean());
    table->post();
}

void TfmCbook::wwDBGrid1KeyDown(QKeyEvent* event)
{
    if (event->key() != Qt::Key_F7)
        return;
    event->accept();
    // Any other key has already returned unaccepted, leaving it to the grid.
    dw::guarded([this] { toggleMark(); }, this);
}

// Mark all and Reset change the recipes of the current view in one statement inside one transaction:
// the marks end as posting each recipe in turn would leave them, in a fraction of the time.
void TfmCbook::ToolbarButton977Click()
{
    dw::Table* table = recipes();
    if (!table)
        return;
    {
        dw::TransactionScope scope({table});
        // Every recipe in the current view gets Tag true in a single change, which the scope
        // commits as a whole.
        table->setFieldInView(QStringLiteral("Tag"), true);
        scope.commit();
    }
    table->first();
}

void TfmCbook::ToolbarButton974Click()
{
    dw::Table* table = recipes();
    if (!table)
        return;
    {
        // Only marked recipes are changed: an empty mark stays empty.
        dw::TransactionScope scope({table});
        table->setFieldInView(QStringLiteral("Tag"), false, QStringLiteral("Tag = true"));
        scope.commit();
    }
    // After the scope ends, the table moves back to its first recipe, as in Mark all.
    table->first();
}

void TfmCbook::ToolbarButton971Click()
{
    emit importRequested();
}

void TfmCbook::ToolbarButton975Click()
{
    emit printRequested(QString::fromLatin1(PrintReport));
}

void TfmCbook::DynFilterEdit1Change()
{
    // Each change of the text filters the open table on Category holding the typed text; clearing
    // the box passes an empty text.
    if (dw::Table* table = recipes(); table && table->isActive())
        table->setContainsFilter(QStringLiteral("Category"), DynFilterEdit1->text());
}

void TfmCbook::ExportMealMaster1Click()
{
    cookbook::exportMealMaster(this);
}

void TfmCbook::refreshAfterImport()
{
    // The table is read again only if it is active, but the grid is repainted either way.
    if (dw::Table* table = recipes(); table && table->isActive())
        table->refresh();
    wwDBGrid1->viewport()->update();
}
