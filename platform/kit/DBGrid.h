#pragma once

#include "DBGridModel.h"

#include <QAction>
#include <QHash>
#include <QTableView>

#include <functional>

namespace dw {

// A grid over one data source: a title row, no fixed columns, a narrow indicator column that marks
// the current row, and a horizontal scroll bar. Cells are edited in place; Insert appends a row and
// Ctrl+Delete deletes the current one after "Delete record?". The grid's current row and the table's
// current row follow each other. Events: doubleClicked (inherited), keyDown, rowChanged,
// topRowChanged, and the cell colour callback, during which paintingRowIndex() tells the row's place
// on the screen (0 for the first visible data row).
//
// Its context menu is the grid's list of actions (Qt::ActionsContextMenu): the grid's own "Export to
// CSV…" comes first, and a window adds its own commands after it with addAction.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    using CellColorCallback =
        std::function<void(Field* field, bool highlight, QColor& background, QFont& font)>;
    using EditorFactory = std::function<QWidget*(QWidget* parent)>;

    explicit DBGrid(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return model_->dataSource(); }
    DBGridModel* gridModel() const { return model_; }

    void addColumn(const QString& field, int widthChars, const QString& title);
    void setColumns(const QList<GridColumn>& columns);
    void clearColumns();

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return model_->isReadOnly(); }
    void setAllowInsert(bool allow) { allowInsert_ = allow; }
    void setAllowDelete(bool allow) { allowDelete_ = allow; }
    void setConfirmDelete(bool confirm) { askBeforeDelete_ = confirm; }
    void setTitleAlignment(Qt::Alignment alignment);
    void setRowSelect(bool rows);

    // A field's cells edited with a control of the window's choosing (a combo box or line edit).
    void setFieldEditor(const QString& field, EditorFactory factory);
    EditorFactory fieldEditor(const Field* field) const;

    void setCellColorCallback(CellColorCallback callback) { colorCallback_ = std::move(callback); }
    const CellColorCallback& cellColorCallback() const { return colorCallback_; }
    // The painted row's place among the visible data rows; valid inside the colour callback.
    int paintingRowIndex() const { return paintingRow_; }
    // The text colour of the painted cell; valid inside the colour callback.
    void setPaintingTextColor(const QColor& color) { paintingText_ = color; }

    // "Export to CSV…": asks for a file and writes the rows of the view to it (CsvExport).
    QAction* exportCsvAction() const { return exportCsv_; }
    void exportToCsv();

    int topRow() const;
    Field* currentField() const;
    // Pixels of a column that is this many characters wide.
    int widthForChars(int chars) const;

signals:
    void keyDown(QKeyEvent* event); // a handler that accepts the event keeps the grid from acting on it
    void rowChanged();
    void topRowChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class DBGridDelegate;

    void applyWidths();
    void commitOpenEditor();
    void beginCellEdit();
    void followTable();
    void scrolled();

    DBGridModel* model_;
    QAction* exportCsv_;
    QPointer<QWidget> openEditor_;
    QPointer<DataSource> source_;
    CellColorCallback colorCallback_;
    QHash<QString, EditorFactory> editors_;
    int paintingRow_ = -1;
    QColor paintingText_;
    bool allowInsert_ = true;
    bool allowDelete_ = true;
    bool askBeforeDelete_ = true;
    bool following_ = false;
    int lastTop_ = -1;
    qint64 lastRowId_ = -2;
};

} // namespace dw
