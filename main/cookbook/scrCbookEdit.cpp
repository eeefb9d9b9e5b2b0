/*
 * Builds the recipe editor: a navigator over the recipes, a group of field edits for one recipe
 * beside a list of category words, an ingredient grid with its own navigator, and a rich-text box
 * for the directions. The constructor creates every control unbound. linkDataModule then binds the
 * recipe controls to dsCbook and the ingredient controls to dsCbooki, either at once when dataMod
 * already exists or later through ensureLinked when the window is shown or a word is dropped. The
 * word list is filled from outside by appendCategoryWords or rebuilt by rebuildCategoryWords. A
 * drop on the category box adds the selected word to the Category field. Closing asks about
 * ingredient changes first, then recipe changes.
 */
#include "scrCbookEdit.h"

#include "CategoryList.h"

#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "kit/ActionGuard.h"
#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/DBNavigator.h"
#include "kit/DBRichEdit.h"
#include "kit/Glyphs.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The shared instance; the destructor resets it to null only while it still points at the window
// being destroyed, so another instance assigned here is left alone.
TfmCEdit* fmCEdit = nullptr;

using Kind = dw::ControlKind;
using dw::NavButton;

namespace {

// The custom editor named in a table's control settings ("MEASURE;CustomEdit;cbMeasure") for a field.
QString customEditedField(const dw::Table* table, const QString& control)
{
    // Each setting is split on ';'. It counts only with exactly three parts, a second part of
    // "CustomEdit" and a third part equal to the control name, both compared ignoring case; the
    // first match wins. Example: "MEASURE;CustomEdit;cbMeasure" asked for "cbMeasure" gives
    // "MEASURE", while "MEASURE;CustomEdit" has only two parts and is skipped.
    for (const QString& setting : table->controlType()) {
        const QStringList parts = setting.split(QLatin1Char(';'));
        if (parts.size() == 3 && parts[1].compare(QLatin1String("CustomEdit"), Qt::CaseInsensitive) == 0 &&
            parts[2].compare(control, Qt::CaseInsensitive) == 0)
            return parts[0];
    }
    // No matching setting gives an empty string, which linkDataModule reads as "no custom editor
    // for this control".
    return {};
}

// Fetches a control that the form builder created, by the object name given in its spec row; it is
// used right after form.add to fill the typed member pointers.
template <class T> T* built(const dw::FormBuilder& form, const char* name)
{
    return form.control<T>(QString::fromLatin1(name));
}

} // namespace

TfmCEdit::TfmCEdit(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmCEdit"));
    setWindowTitle(QStringLiteral("Recipe Entry/Edit"));
    resize(640, 640);

    wwDBNavigator2 = new dw::DBNavigator(this);
    wwDBNavigator2->setObjectName(QStringLiteral("wwDBNavigator2"));
    wwDBNavigator2->setButtons({NavButton::Prior, NavButton::Next, NavButton::Insert, NavButton::Delete,
                                NavButton::Edit, NavButton::Post, NavButton::Cancel, NavButton::Refresh});
    // The close glyph is added after the standard buttons; its handler runs inside dw::guarded
    // with this window passed along.
    wwDBNavigator2Close = wwDBNavigator2->addCustomButton(
        QStringLiteral("wwDBNavigator2Close"), dw::glyphs::close(), QStringLiteral("Exit this screen"),
        [this] { dw::guarded([this] { wwDBNavigator2CloseClick(); }, this); });
    wwDBNavigator2->setFixedHeight(30);

    wwDBRichEdit1 = new dw::DBRichEdit(this);
    wwDBRichEdit1->setObjectName(QStringLiteral("wwDBRichEdit1"));
    wwDBRichEdit1->setToolTip(
        QStringLiteral("Enter recipe instructions (press right mouse for editing option)"));
    wwDBRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(10);
    wwDBRichEdit1->setFont(arial);
    // Setting the document's default font as well as the widget font makes text without a font of
    // its own show in 10-point Arial.
    wwDBRichEdit1->document()->setDefaultFont(arial);
    wwDBRichEdit1->setEditorCaption(QStringLiteral("Edit Recipe Directions"));
    wwDBRichEdit1->setPrintMargins(QMarginsF(1, 1, 1, 1));
    wwDBRichEdit1->setDetectUrls(false);
    // "Mix" is the blob field of cbook.DB, so the directions are stored with the recipe row and
    // not in the ingredient table.
    wwDBRichEdit1->setDataField(QStringLiteral("Mix"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(wwDBNavigator2);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(4, 0, 4, 4);
    body->setSpacing(4);
    // Stretch factors 0, 3 and 2: the recipe group keeps its natural height, and of any spare
    // height the ingredients get three fifths and the directions two fifths.
    body->addWidget(buildRecipeGroup());
    body->addWidget(buildIngredientGroup(), 3);
    body->addWidget(wwDBRichEdit1, 2);
    layout->addLayout(body, 1);

    // Without a data module yet, the controls stay unbound until showEvent or a drop calls
    // ensureLinked.
    if (dataMod)
        linkDataModule();
}

TfmCEdit::~TfmCEdit()
{
    if (fmCEdit == this)
        fmCEdit = nullptr;
}

QWidget* TfmCEdit::buildRecipeGroup()
{
    gbRecipe = new QGroupBox(QStringLiteral(" Recipe "), this);
    gbRecipe->setObjectName(QStringLiteral("gbRecipe"));
    // The builder is kept in recipeForms_ so that linkDataModule can bind its controls once the
    // data module exists.
    dw::FormBuilder& form = recipeForms_.emplace_back(gbRecipe);
    // Each row gives the label text, the control kind and the object name that built looks up
    // below, along with the field names.
    form.add({
        {"Recipie ID:", Kind::Edit, "dbeRecid", "RECID", nullptr, "RECID"},
        {"Title:", Kind::Edit, "dbeRecTitle", "TITLE", nullptr, "TITLE"},
        {"Category:", Kind::Edit, "dbeRecCategory", "CATEGORY", nullptr, "CATEGORY"},
        {"Contributor:", Kind::Edit, "dbeRecContrib", "CONTRIB", nullptr, "CONTRIB"},
        {"Prep Time:", Kind::Edit, "dbeRecPrepTime", "PREPTIME", nullptr, "PREPTIME"},
        {"Yieild:", Kind::Edit, "dbeRecYeild", "YEILD", nullptr, "YEILD"},
        {"Calories:", Kind::Edit, "fldCalories", "Calories", nullptr, "Calories"},
        {"Fat:", Kind::Edit, "fldFat", "Fat", nullptr, "Fat"},
    });
    dbeRecid = built<dw::DBEdit>(form, "dbeRecid");
    dbeRecTitle = built<dw::DBEdit>(form, "dbeRecTitle");
    dbeRecCategory = built<dw::DBEdit>(form, "dbeRecCategory");
    dbeRecContrib = built<dw::DBEdit>(form, "dbeRecContrib");
    dbeRecPrepTime = built<dw::DBEdit>(form, "dbeRecPrepTime");
    dbeRecYeild = built<dw::DBEdit>(form, "dbeRecYeild");
    fldCalories = built<dw::DBEdit>(form, "fldCalories");
    fldFat = built<dw::DBEdit>(form, "fldFat");

    // The category box takes a drop from anywhere; what is added is the word selected in the list.
    dbeRecCategory->setAcceptDrops(true);
    // With the filter installed, eventFilter sees the drag and drop events before the edit does.
    dbeRecCategory->installEventFilter(this);

    BitBtn1 = new QPushButton(dw::glyphs::print(), QStringLiteral("Print"), gbRecipe);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Print out this Recipe"));
    dw::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TfmCEdit::BitBtn1Click);

    // The list is only a drag source; the drop handler reads its current item, not the dragged
    // data.
    lbCatergories = new QListWidget(gbRecipe);
    lbCatergories->setObjectName(QStringLiteral("lbCatergories"));
    lbCatergories->setSelectionMode(QAbstractItemView::SingleSelection);
    lbCatergories->setDragEnabled(true);
    lbCatergories->setDragDropMode(QAbstractItemView::DragOnly);
    lbCatergories->setFixedWidth(150);

    lblDragHint =
        new QLabel(QStringLiteral("Drag Categories from this list into the Category Field"), gbRecipe);
    lblDragHint->setObjectName(QStringLiteral("lblDragHint"));
    lblDragHint->setWordWrap(true);
    lblDragHint->setFixedWidth(90);

    auto* grid = new QGridLayout(gbRecipe);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int row = 0;
    // One grid row per control, in the order form.controls() yields them; with the eight controls
    // above, row ends at 8.
    for (dw::DataControl* control : form.controls()) {
        QLabel* label = form.label(control->widget()->objectName());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        grid->addWidget(control->widget(), row, 1);
        ++row;
    }
    // These fields hold short values, so they are capped at 90 pixels while the others take the
    // stretching column 1.
    for (dw::DBEdit* narrow : {dbeRecid, dbeRecPrepTime, fldCalories, fldFat})
        narrow->setMaximumWidth(90);
    grid->setColumnStretch(1, 1);
    grid->addWidget(BitBtn1, 0, 2, 1, 2, Qt::AlignRight);
    // The list and the hint span from row 1 over row - 1 rows, so with eight controls they cover
    // rows 1 to 7, below the Print button.
    grid->addWidget(lbCatergories, 1, 2, row - 1, 1);
    grid->addWidget(lblDragHint, 1, 3, row - 1, 1, Qt::AlignTop);
    return gbRecipe;
}

QWidget* TfmCEdit::buildIngredientGroup()
{
    gbIngredients = new QGroupBox(QStringLiteral(" Ingredients "), this);
    gbIngredients->setObjectName(QStringLiteral("gbIngredients"));
    QFont bold = gbIngredients->font();
    bold.setBold(true);
    // A bold group font makes the title bold, but children inherit it, so the grid and its header
    // are set back to plain below.
    gbIngredients->setFont(bold);

    wwDBNavigator1 = new dw::DBNavigator(gbIngredients);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    wwDBNavigator1->setButtons({NavButton::First, NavButton::Last, NavButton::Insert, NavButton::Delete,
                                NavButton::Edit, NavButton::Post, NavButton::Cancel, NavButton::Refresh});
    wwDBNavigator1->setColumnCount(2);
    wwDBNavigator1->setButtonSize(QSize(24, 24));

    wwDBGrid1 = new dw::DBGrid(gbIngredients);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setToolTip(QStringLiteral("Ingredents"));
    wwDBGrid1->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont plain = wwDBGrid1->font();
    plain.setBold(false);
    wwDBGrid1->setFont(plain);
    wwDBGrid1->horizontalHeader()->setFont(plain);
    // Each column gives the field, a width and the heading; the Measurement column is the one
    // linkDataModule may give a drop-down editor.
    wwDBGrid1->setColumns({{"IngredNo", 8, "Ingred No"},
                           {"Group", 20, "Group"},
                           {"QTY", 8, "Quantity"},
                           {"MEASURE", 12, "Measurement"},
                           {"INGRED", 80, "Ingredient's"}});

    auto* layout = new QHBoxLayout(gbIngredients);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(wwDBNavigator1, 0, Qt::AlignTop);
    layout->addWidget(wwDBGrid1, 1);
    return gbIngredients;
}

QStringList TfmCEdit::measures()
{
    return {QStringLiteral("Small"),       QStringLiteral("Medium"),     QStringLiteral("Large"),
            QStringLiteral("Can"),         QStringLiteral("Package"),    QStringLiteral("Per Serving"),
            QStringLiteral("Pinch"),       QStringLiteral("Drip"),       QStringLiteral("Dash"),
            QStringLiteral("Carton"),      QStringLiteral("Bunch"),      QStringLiteral("Slice"),
            QStringLiteral("Each"),        QStringLiteral("Teaspoon"),   QStringLiteral("Tablespoon"),
            QStringLiteral("Fluid Ounce"), QStringLiteral("Pint"),       QStringLiteral("Quart"),
            QStringLiteral("Gallon"),      QStringLiteral("Ounce"),      QStringLiteral("Pound"),
            QStringLiteral("Liter"),       QStringLiteral("Milliliter"), QStringLiteral("Cubic Centimeter"),
            QStringLiteral("Centiliter"),  QStringLiteral("Deciliter"),  QStringLiteral("Centigram"),
            QStringLiteral("Decigram"),    QStringLiteral("Gram"),       QStringLiteral("Kilogram"),
            QStringLiteral("Clove")};
}

// The object name "cbMeasure" is the control name that linkDataModule looks for in the ingredient
// table's control settings.
QComboBox* TfmCEdit::createMeasureBox(QWidget* parent) const
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cbMeasure"));
    box->setEditable(true); // a unit not in the list is typed
    // NoInsert: a unit typed by hand goes into the cell only and is not added to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(8);
    box->addItems(measures()); // in the order given, not sorted
    return box;
}

void TfmCEdit::linkDataModule()
{
    // Without a data module nothing is bound and linked_ stays false, so ensureLinked tries again
    // later.
    if (!dataMod)
        return;
    for (dw::FormBuilder& form : recipeForms_)
        form.bind(dataMod->dsCbook, dataMod);
    wwDBRichEdit1->setDataSource(dataMod->dsCbook);
    wwDBNavigator2->setDataSource(dataMod->dsCbook);
    // The ingredient controls use their own source; following the current recipe is left to the
    // data module.
    wwDBNavigator1->setDataSource(dataMod->dsCbooki);
    wwDBGrid1->setDataSource(dataMod->dsCbooki);
    // The data module names the drop-down box that edits a field of the ingredients.
    const QString measureField = customEditedField(dataMod->tbCbooki, QStringLiteral("cbMeasure"));
    if (!measureField.isEmpty())
        wwDBGrid1->setFieldEditor(measureField, [this](QWidget* parent) { return createMeasureBox(parent); });
    // Marks the binding done so ensureLinked never binds a second time; a direct call to
    // linkDataModule still binds again.
    linked_ = true;
}

void TfmCEdit::ensureLinked()
{
    if (!linked_ && dataMod)
        linkDataModule();
}

void TfmCEdit::showEvent(QShowEvent* event)
{
    // Binding comes before the base showEvent, so the controls already show data when the window
    // first appears.
    ensureLinked();
    dw::RecordWindow::showEvent(event);
}

void TfmCEdit::appendCategoryWords(const QStringList& words)
{
    // Adds the words as given: nothing is cleared, sorted or checked for duplicates.
    lbCatergories->addItems(words);
}

void TfmCEdit::rebuildCategoryWords()
{
    // A closed recipe table leaves the current list as it is.
    if (!dataMod || !dataMod->tbCbook->isActive())
        return;
    // Recipes share a few category texts: each distinct text of the whole cook book, whatever the
    // browser shows, is split once by the rule of the start-up scan.
    CategoryList words;
    // AllRows takes the texts of every recipe, not only those left by the browser's filter, so
    // filtering the list never shrinks the word list.
    const QVariantList texts =
        dataMod->tbCbook->distinctValues(QStringLiteral("Category"), dw::RowScope::AllRows);
    for (const QVariant& text : texts)
        words.addAll(CategoryList::split(text.toString()));
    // Clearing first drops whatever appendCategoryWords put there, so the list holds only the
    // words from this scan.
    lbCatergories->clear();
    lbCatergories->addItems(words.items());
}

bool TfmCEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbeRecCategory) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            // Accepting DragEnter and DragMove as a copy lets a drag from any source end on the
            // box; returning true keeps the edit's own handling from inserting the dragged text.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // The drop is accepted before the handler runs, so the drag source sees a copy even
            // when the handler changes nothing.
            dw::guarded([this] { dbeRecCategoryDragDrop(); }, this);
            return true;
        }
        default:
            break;
        }
    }
    return dw::RecordWindow::eventFilter(watched, event);
}

void TfmCEdit::dbeRecCategoryDragDrop()
{
    ensureLinked();
    QListWidgetItem* item = lbCatergories->currentItem();
    // Nothing happens when there is no data module, no current item in the list, or a current item
    // that is not selected.
    if (!dataMod || !item || !item->isSelected())
        return;
    dw::Table* recipes = dataMod->tbCbook;
    // The recipe table goes into edit mode before the box's pending text is written to the field
    // and the word is appended.
    recipes->edit();
    // What the user typed into the box and has not handed to the field yet comes first.
    dbeRecCategory->updateRecord();
    dw::Field* category = recipes->fieldByName(QStringLiteral("Category"));
    const QString now = category->asString();
    // The field cuts the text to its width.
    category->setAsString(now.isEmpty() ? item->text() : now + QStringLiteral(", ") + item->text());
}

void TfmCEdit::BitBtn1Click()
{
    // Only the report name "RecipieSingle" is sent; whoever receives the signal does the printing.
    emit printRequested(QString::fromLatin1(PrintReport));
}

void TfmCEdit::wwDBNavigator2CloseClick()
{
    close();
}

bool TfmCEdit::FormCloseQuery()
{
    // Ingredients are asked about before the recipe. Without a data module both tables are passed
    // as null.
    return closeQuery({{dataMod ? dataMod->tbCbooki : nullptr, QString::fromLatin1(IngredientQuestion)},
                       {dataMod ? dataMod->tbCbook : nullptr, QString::fromLatin1(RecipeQuestion)}},
                      CloseDecision::LastAnswer);
}
