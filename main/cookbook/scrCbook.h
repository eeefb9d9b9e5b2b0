#pragma once

#include "kit/RecordWindow.h"

#include <QColor>
#include <QFont>

class QAction;
class QKeyEvent;
class QLineEdit;

namespace dw {
class DBGrid;
class Field;
class FilterDialog;
class PictureButton;
} // namespace dw

// The recipe browser: every recipe in one grid, with a tool bar to open the editor, search, mark
// recipes for printing, import Meal-Master files and print the marked ones, and a box that narrows
// the list to the recipes whose categories hold the typed text. It shares the recipe table with the
// editor, so both always stand on the same recipe, and whatever narrows the list here also limits
// what the editor moves through and what M/All and Reset touch.
class TfmCbook : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmCbook(QWidget* parent = nullptr);
    ~TfmCbook() override;

    // Binds the grid, the category box and the search dialog to the data module's recipes.
    void linkDataModule();

    static constexpr const char* PrintReport = "RecipieTagged";

    dw::PictureButton *tbClose, *tbInven, *ToolbarButton972, *ToolbarButton973, *ToolbarButton977,
        *ToolbarButton974, *ToolbarButton971, *ToolbarButton975;
    QLineEdit* DynFilterEdit1;
    dw::DBGrid* wwDBGrid1;
    dw::FilterDialog* filCbook;
    // The grid's context menu: "Export to Meal-Master…".
    QAction* ExportMealMaster1;

    // The background of a row: white on even screen rows (0 is the first visible one), pale yellow on
    // odd ones, yellow for a marked recipe wherever it stands.
    static QColor rowColor(int screenRow, bool marked);

signals:
    // The Print button: the stored report to preview.
    void printRequested(const QString& reportName);
    // The Import button: runs the Meal-Master import.
    void importRequested();

public slots:
    void tbCloseClick();
    void tbInvenClick();
    void ToolbarButton972Click(); // Search
    void ToolbarButton973Click(); // Mark
    void ToolbarButton977Click(); // M/All
    void ToolbarButton974Click(); // Reset
    void ToolbarButton971Click(); // Import
    void ToolbarButton975Click(); // Print
    void DynFilterEdit1Change();
    void ExportMealMaster1Click();
    void wwDBGrid1DblClick();
    void wwDBGrid1KeyDown(QKeyEvent* event);
    void wwDBGrid1TopRowChanged();
    // After an import added recipes: the list reads the recipes again, keeping its filters.
    void refreshAfterImport();

public:
    void wwDBGrid1CalcCellColors(dw::Field* field, bool highlight, QColor& background, QFont& font);
    // F7: the current recipe's mark turned over and posted.
    void toggleMark();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool linked_ = false;
    int tagField_ = -1;
};

extern TfmCbook* fmCbook;
