#pragma once

#include "kit/FormBuilder.h"
#include "kit/RecordWindow.h"

#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace dw {
class DBEdit;
class DBGrid;
class DBNavigator;
class DBRichEdit;
} // namespace dw

// The recipe editor: one recipe with its ingredients and directions. It works on the recipe table
// that the browser shows, so both stand on the same recipe; the ingredients follow the current recipe
// through the data module's link. Category words are dragged from the word list into the category
// box.
class TfmCEdit : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmCEdit(QWidget* parent = nullptr);
    ~TfmCEdit() override;

    // Binds every control to the data module's recipe and ingredient tables.
    void linkDataModule();

    static constexpr const char* IngredientQuestion = "Save changes to Ingredents?";
    static constexpr const char* RecipeQuestion = "Save changes to Cook Book?";
    static constexpr const char* PrintReport = "RecipieSingle";

    // The units offered for the Measurement column, in the order shown; typing another is allowed.
    static QStringList measures();

    dw::DBNavigator* wwDBNavigator2;
    QToolButton* wwDBNavigator2Close;
    QGroupBox* gbRecipe;
    dw::DBEdit *dbeRecid, *dbeRecTitle, *dbeRecCategory, *dbeRecContrib, *dbeRecPrepTime, *dbeRecYeild,
        *fldCalories, *fldFat;
    QPushButton* BitBtn1;
    QListWidget* lbCatergories;
    QLabel* lblDragHint;
    QGroupBox* gbIngredients;
    dw::DBNavigator* wwDBNavigator1;
    dw::DBGrid* wwDBGrid1;
    dw::DBRichEdit* wwDBRichEdit1;

signals:
    // The Print button: the stored report to preview.
    void printRequested(const QString& reportName);

public slots:
    // The words the main window collected at start-up, added to the list as they come.
    void appendCategoryWords(const QStringList& words);
    // Builds the word list afresh from the distinct category texts of the whole cook book (after an
    // import brought new categories).
    void rebuildCategoryWords();

    void BitBtn1Click();
    void wwDBNavigator2CloseClick();
    // A word dropped onto the category box: the selected word of the list is added to the category.
    void dbeRecCategoryDragDrop();
    bool FormCloseQuery() override;

public:
    // The drop-down box in which a Measurement cell is edited.
    QComboBox* createMeasureBox(QWidget* parent) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRecipeGroup();
    QWidget* buildIngredientGroup();
    void ensureLinked();

    dw::FormBuilders recipeForms_;
    bool linked_ = false;
};

extern TfmCEdit* fmCEdit;
