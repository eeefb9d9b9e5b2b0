#pragma once

#include "DBEdit.h"
#include "DBGridModel.h"

class QFrame;
class QLabel;
class QTableView;

namespace dw {

// An edit box on one field with a button that drops down a pick list of a lookup table: a grid with
// titles, whole-row selection and at most 209 pixels high, captioned with the dialog caption. Picking
// a row writes that row's lookup field into the bound field. The box shows whatever the field holds,
// also a text that no lookup row has, and free typing is stored as typed. The clear key (Ctrl+Delete)
// does not empty the field unless allowed.
class DBLookupCombo : public DBEdit
{
    Q_OBJECT
public:
    static constexpr int MaxDropDownHeight = 209;

    explicit DBLookupCombo(QWidget* parent = nullptr);

    // shownFields empty: the lookup table's own column layout. Throws dw::Error naming the window, the
    // combo and the field when the lookup table has no such lookup field.
    void setLookup(DataSource* lookupSource, const QString& lookupField, const QStringList& shownFields = {});
    // Columns of the pick list with widths and titles, replacing the shown fields.
    void setLookupColumns(const QList<GridColumn>& columns);
    DataSource* lookupSource() const { return model_->dataSource(); }
    QString lookupField() const { return lookupField_; }
    // Empty when the lookup source has a table with the lookup field; otherwise why not.
    QString lookupBindingError() const;

    void setDialogCaption(const QString& caption);
    QString dialogCaption() const { return caption_; }
    void setAutoDropDown(bool on) { autoDropDown_ = on; }
    void setAllowClearKey(bool allow) { allowClearKey_ = allow; }

    void showDropDown();
    void hideDropDown();
    bool isDroppedDown() const;
    QTableView* dropDownGrid() const { return view_; }
    QFrame* dropDown() const { return popup_; }

    // Takes a row of the pick list (0-based in the lookup table's order) as the user's choice.
    void chooseRow(int row);
    // Selects the first pick-list row whose lookup value begins with the text; -1 when none does.
    int locate(const QString& text, bool exact = false);

signals:
    void closeUp(bool chosen);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPopup();
    void typed();
    void fitPopup();
    Field* lookupFieldObject() const;

    DBGridModel* model_;
    QString lookupField_;
    QString caption_;
    bool autoDropDown_ = false;
    bool allowClearKey_ = false;
    QFrame* popup_ = nullptr;
    QLabel* captionLabel_ = nullptr;
    QTableView* view_ = nullptr;
};

} // namespace dw
