#pragma once

#include "kit/RecordWindow.h"

namespace dw {
class DataSource;
class DBGrid;
class DBNavigator;
} // namespace dw

// The one window that maintains the eleven lookup tables, bound to one table at a time by its caller:
// a navigator (insert, delete, edit, post, cancel and close) over a grid of the table's rows. Insert
// opens the lookup edit window on a new row. Closing only hides the window; the binding stays until
// the next caller re-binds it.
class TfmLookupMaint : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmLookupMaint(QWidget* parent = nullptr);
    ~TfmLookupMaint() override;

    // What every caller does: caption the window, bind the navigator and the grid to the lookup
    // table's data source and show the window (brought forward, re-bound in place, when it is already
    // open). A row of the previous table that is being inserted or edited stays so in its table.
    void ShowLookupTable(const QString& caption, dw::DataSource* source);

    dw::DBNavigator* dbNav;
    dw::DBGrid* dbGrid;

public slots:
    void dbNavInsertClick();
    void dbNavButtonClick();
};

extern TfmLookupMaint* fmLookupMaint;
