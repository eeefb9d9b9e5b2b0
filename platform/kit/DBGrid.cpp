/*
 * Shows a table through DBGridModel in a QTableView and keeps the view's current cell and the
 * table's current row in step. Cells are edited in place through DBGridDelegate: typing into an
 * editor puts the table into edit, and before a post the source's updateRecordRequested makes the
 * grid write and close the open editor. The delegate reads grid state directly (the colour
 * callback, painting row, text colour and open editor), so paintingRowIndex and
 * setPaintingTextColor only mean something during a paint. Keys go to keyDown handlers first, then
 * to the grid's Insert, Ctrl+Delete and Escape handling.
 */
#include "DBGrid.h"

#include "ActionGuard.h"
#include "Confirm.h"
#include "CsvExport.h"
#include "DialogService.h"
#include "base/Error.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace dw {

namespace {
// Dynamic property set on an editor once the user has typed or picked in it. setEditorData then
// leaves the editor's contents alone.
constexpr const char* TouchedProperty = "dwTouchedByUser";
}

// Paints a cell with the colours the window's callback chooses and edits it with the field's editor.
class DBGridDelegate : public QStyledItemDelegate
{
public:
    explicit DBGridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // Without a colour callback the style draws the cell as usual. With one, the callback gets the
    // normal background (the selection colour on a selected cell) and font. It may change both and
    // set a text colour through setPaintingTextColor. paintingRow_ holds the row's screen place
    // only for the call, then goes back to -1.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (grid_->colorCallback_) {
            // The callback starts from the colours the cell would have and may change them; the
            // highlighted cell too takes whatever background it is given.
            const bool highlight = opt.state.testFlag(QStyle::State_Selected);
            const QColor selection = opt.palette.color(QPalette::Highlight);
            QColor background = highlight ? selection : opt.palette.color(QPalette::Base);
            QFont font = opt.font;
            grid_->paintingRow_ = index.row() - grid_->topRow();
            grid_->paintingText_ = QColor();
            grid_->colorCallback_(grid_->model_->fieldAt(index.column()), highlight, background, font);
            QColor text = grid_->paintingText_;
            grid_->paintingRow_ = -1;
            opt.font = font;
            // With no text colour set, a selected cell that kept the selection background uses the
            // highlighted-text colour. Every other cell uses the normal text colour.
            if (!text.isValid())
                text = highlight && background == selection ? opt.palette.color(QPalette::HighlightedText)
                                                            : opt.palette.color(QPalette::Text);
            opt.backgroundBrush = background;
            // The chosen colours go into each palette role the style may paint a cell with, so a
            // selected cell also shows the callback's background. The rect is filled first as
            // well.
            opt.palette.setColor(QPalette::Highlight, background);
            opt.palette.setColor(QPalette::Text, text);
            opt.palette.setColor(QPalette::HighlightedText, text);
            painter->fillRect(opt.rect, background);
        }
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        // Because the callback may replace the selection colour, a selected cell gets a dotted
        // frame so it stays marked.
        if (opt.state.testFlag(QStyle::State_Selected) && grid_->colorCallback_) {
            painter->save();
            painter->setPen(QPen(opt.palette.color(QPalette::Dark), 1, Qt::DotLine));
            painter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

    // Uses the window's editor for the column's field when one is registered and its factory
    // returns a widget. Otherwise it uses a frameless QLineEdit, limited to the field's size for
    // Alpha fields. Either way the editor is kept in openEditor_ for commitOpenEditor. The first
    // user edit marks it touched and starts the table's edit.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        Field* f = grid_->model_->fieldAt(index.column());
        if (DBGrid::EditorFactory factory = grid_->fieldEditor(f))
            if (QWidget* editor = factory(parent)) {
                // A combo box's typing arrives through its line edit when it is editable. A pick
                // arrives through activated, which fires only on a user choice.
                auto* combo = qobject_cast<QComboBox*>(editor);
                auto* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor);
                auto touched = [grid = grid_, editor] {
                    editor->setProperty(TouchedProperty, true);
                    grid->beginCellEdit();
                };
                if (line)
                    QObject::connect(line, &QLineEdit::textEdited, grid_, touched);
                if (combo)
                    QObject::connect(combo, &QComboBox::activated, grid_, touched);
                grid_->openEditor_ = editor;
                return editor;
            }
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (f && f->type() == FieldType::Alpha)
            line->setMaxLength(f->size());
        Q_UNUSED(option);
        // Typing into a cell puts the row into edit at once, as typing into an edit box does.
        QObject::connect(line, &QLineEdit::textEdited, grid_, [grid = grid_, line] {
            line->setProperty(TouchedProperty, true);
            grid->beginCellEdit();
        });
        grid_->openEditor_ = line;
        return line;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // What the user has typed or picked stays when the row's data is shown again meanwhile.
        if (editor->property(TouchedProperty).toBool())
            return;
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentText(text);
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(text);
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    // Writes the editor's text through the model's setData, which moves the table to the row and
    // starts an edit only when the value differs.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentText());
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            model->setData(index, line->text());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    DBGrid* grid_;
};

// Selection is one cell at a time. Editing starts from a key, the platform's edit key or a click
// on a selected cell. The vertical header is a fixed strip 14 pixels wide that shows the row
// indicator, with row heights taken from the font.
DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(new DBGridModel(this))
{
    setModel(model_);
    setItemDelegate(new DBGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setStretchLastSection(false);
    QHeaderView* indicator = verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setDefaultSectionSize(fontMetrics().height() + 6);
    indicator->setMinimumSectionSize(fontMetrics().height() + 2);
    indicator->setFixedWidth(14);
    indicator->setDefaultAlignment(Qt::AlignCenter);
    indicator->setHighlightSections(false);
    // Column widths are redone after each rebuild, and the view follows every change of the
    // table's current row.
    connect(model_, &DBGridModel::columnsRebuilt, this, &DBGrid::applyWidths);
    connect(model_, &DBGridModel::currentRowChanged, this, &DBGrid::followTable);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DBGrid::scrolled);

    setContextMenuPolicy(Qt::ActionsContextMenu);
    exportCsv_ = new QAction(QStringLiteral("Export to CSV\u2026"), this);
    exportCsv_->setObjectName(QStringLiteral("actExportCsv"));
    connect(exportCsv_, &QAction::triggered, this, [this] { guarded([this] { exportToCsv(); }, this); });
    addAction(exportCsv_);
}

// Throws when there is no active table, and returns without writing when the dialog gives an empty
// path. The wait cursor is restored both when CsvExport throws, before rethrowing, and on success.
// The message then reads, for example, "1 row written to" or "12 rows written to" followed by the
// native path.
void DBGrid::exportToCsv()
{
    Table* table = model_->table();
    if (!table || !table->isActive())
        throw Error(QStringLiteral("There are no rows to export."));
    FileRequest request;
    request.caption = QStringLiteral("Export to CSV");
    request.filter = QStringLiteral("CSV files (*.csv)");
    const QString path = DialogService::saveFile(window(), request, QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    qint64 rows = 0;
    try {
        rows = CsvExport(*table).writeFile(path);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    DialogService::information(
        QStringLiteral("%1 %2 written to %3.")
            .arg(rows)
            .arg(rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"), QDir::toNativeSeparators(path)),
        window());
}

// Only the updateRecordRequested connection is the grid's own. The model makes its own connections
// to the same source.
void DBGrid::setDataSource(DataSource* source)
{
    if (source_)
        disconnect(source_, &DataSource::updateRecordRequested, this, nullptr);
    source_ = source;
    if (source_)
        connect(source_, &DataSource::updateRecordRequested, this, &DBGrid::commitOpenEditor);
    model_->setDataSource(source);
}

// Starts an edit only on an active table that is not yet editing. A failure goes through guarded,
// and the typed text stays in the editor.
void DBGrid::beginCellEdit()
{
    Table* t = model_->table();
    if (t && t->isActive() && !t->isEditing())
        guarded([t] { t->edit(); }, this);
}

void DBGrid::commitOpenEditor()
{
    // A cell still being typed into belongs to the row that is about to be posted.
    if (openEditor_ && state() == QAbstractItemView::EditingState) {
        QWidget* editor = openEditor_;
        // commitData passes the editor's text through the delegate's setModelData into the row.
        // The state check skips an editor that is no longer editing.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint); // written once, never again into another row
    }
}

void DBGrid::addColumn(const QString& field, int widthChars, const QString& title)
{
    model_->addColumn(field, widthChars, title);
}

void DBGrid::setColumns(const QList<GridColumn>& columns)
{
    model_->setColumns(columns);
}

void DBGrid::clearColumns()
{
    model_->setColumns({});
}

void DBGrid::setReadOnly(bool readOnly)
{
    model_->setReadOnly(readOnly);
}

void DBGrid::setTitleAlignment(Qt::Alignment alignment)
{
    horizontalHeader()->setDefaultAlignment(alignment);
}

void DBGrid::setRowSelect(bool rows)
{
    setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// Field names match regardless of case, since both registration and lookup use upper case. A
// second registration for the same name replaces the first.
void DBGrid::setFieldEditor(const QString& field, EditorFactory factory)
{
    editors_.insert(field.toUpper(), std::move(factory));
}

DBGrid::EditorFactory DBGrid::fieldEditor(const Field* field) const
{
    return field ? editors_.value(field->fieldName().toUpper()) : EditorFactory();
}

// Counts at least one character and adds 8 pixels of margin. For example, 10 characters at an
// average width of 7 gives 78.
int DBGrid::widthForChars(int chars) const
{
    return std::max(chars, 1) * fontMetrics().averageCharWidth() + 8;
}

void DBGrid::applyWidths()
{
    // A column is never narrower than its title.
    const QFontMetrics titles(horizontalHeader()->font());
    for (int c = 0; c < model_->columnCount(); ++c) {
        // The title's width plus 12 pixels of padding. A width of 0 from widthCharsAt is raised to
        // one character by widthForChars.
        const int title = titles.horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString()) + 12;
        horizontalHeader()->resizeSection(c, std::max(widthForChars(model_->widthCharsAt(c)), title));
    }
}

// rowAt(0) is -1 on an empty view, which is read as row 0.
int DBGrid::topRow() const
{
    const int row = rowAt(0);
    return row < 0 ? 0 : row;
}

Field* DBGrid::currentField() const
{
    return model_->fieldAt(currentIndex().isValid() ? currentIndex().column() : 0);
}

// Moves the current cell to the model's current row. It keeps the column, clamped to the last
// column, or uses the first when there is no current cell. following_ stops currentChanged from
// sending this move back to the table. rowChanged fires only when the row's identity changes: -2
// means no active table, -1 a row being inserted, and any other value is the table's row id.
void DBGrid::followTable()
{
    const int row = model_->currentRow();
    if (row >= 0 && row < model_->rowCount() && model_->columnCount() > 0) {
        const int column =
            currentIndex().isValid() ? std::min(currentIndex().column(), model_->columnCount() - 1) : 0;
        if (currentIndex().row() != row || !currentIndex().isValid()) {
            const QScopedValueRollback<bool> guard(following_, true);
            setCurrentIndex(model_->index(row, column));
        }
        scrollTo(model_->index(row, column));
    }
    Table* t = model_->table();
    const qint64 id = !t || !t->isActive() ? -2 : (t->state() == TableState::Insert ? -1 : t->currentRowId());
    if (id != lastRowId_) {
        lastRowId_ = id;
        emit rowChanged();
    }
}

// A user move to another row sets the table's record number. Rows are 0-based and RecNo is
// 1-based, so row 4 becomes RecNo 5. Moves within one row, moves the grid makes itself, and moves
// while the model changes rows are not passed on.
void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // While rows come and go the view moves its own current cell; the table's row is told afterwards.
    if (following_ || model_->isChangingRows() || !current.isValid() || current.row() == previous.row())
        return;
    const int row = current.row();
    if (row == model_->currentRow())
        return;
    Table* t = model_->table();
    if (!t || !t->isActive())
        return;
    // If setRecNo fails, the view is put back on the row the table still has.
    const bool moved = guarded([&] { t->setRecNo(row + 1); }, this);
    if (!moved)
        followTable();
}

// Acts only when the first visible row changes. Scroll bar values that land on the same top row
// are ignored.
void DBGrid::scrolled()
{
    const int top = topRow();
    if (top == lastTop_)
        return;
    lastTop_ = top;
    // The colours follow the screen position, so every visible row may change colour.
    if (colorCallback_)
        viewport()->update();
    emit topRowChanged();
}

// The event reaches keyDown unaccepted. Insert without modifiers appends and Ctrl+Delete deletes,
// both only on an active, writable table and when allowed; a delete first asks unless confirmation
// is turned off. Escape cancels an edit or insert in progress. Other keys go to QTableView.
void DBGrid::keyPressEvent(QKeyEvent* event)
{
    event->setAccepted(false);
    emit keyDown(event);
    if (event->isAccepted())
        return;
    // Accepted again so that the keys the grid handles go no further. QTableView decides for the
    // rest.
    event->accept();
    Table* t = model_->table();
    const bool active = t && t->isActive() && !isReadOnly();
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && active && allowInsert_) {
        guarded([t] { t->append(); }, this);
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier && active &&
        allowDelete_) {
        guarded(
            [this, t] {
                if (!askBeforeDelete_ || confirmDelete(this))
                    t->deleteRecord();
            },
            this);
        return;
    }
    if (event->key() == Qt::Key_Escape && t && t->isActive() && t->isEditing()) {
        guarded([t] { t->cancel(); }, this);
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace dw
