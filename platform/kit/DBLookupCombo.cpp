/*
 * Lets an edit box take its value from a lookup table through a drop-down grid. A read-only
 * DBGridModel over the lookup source feeds a QTableView inside a popup frame. The popup is built
 * on the first drop-down and reused after that, and fitPopup sizes it to the columns and rows each
 * time it opens. locate finds rows by scanning the text of the lookup field. A chosen row's lookup
 * value goes into the box through pickText, and then closeUp(true) is emitted. Keys typed in the
 * grid are sent back to the box, whose textEdited handler keeps the list following the text.
 */
#include "DBLookupCombo.h"

#include "ActionGuard.h"
#include "FieldLink.h"
#include "Glyphs.h"
#include "base/Error.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace dw {

DBLookupCombo::DBLookupCombo(QWidget* parent) : DBEdit(parent), model_(new DBGridModel(this))
{
    // The pick list is never edited through the model, and its indicator marks the row picked in
    // the list rather than the lookup table's current row.
    model_->setReadOnly(true);
    model_->setIndicatorFollowsTable(false);
    QAction* drop = addAction(glyphs::dropDown(), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("dropDownButton"));
    // The trailing button toggles, so a second press closes the open list.
    connect(drop, &QAction::triggered, this, [this] {
        if (isDroppedDown())
            hideDropDown();
        else
            showDropDown();
    });
    // textEdited comes only from the user's typing and not from setText, so showing the field's
    // value never opens or moves the list.
    connect(this, &QLineEdit::textEdited, this, &DBLookupCombo::typed);
}

void DBLookupCombo::setLookup(DataSource* lookupSource, const QString& lookupField,
                              const QStringList& shownFields)
{
    lookupField_ = lookupField;
    QList<GridColumn> columns;
    for (const QString& name : shownFields)
        columns << GridColumn{name, 0, QString()};
    model_->setColumns(columns);
    model_->setDataSource(lookupSource);
    // No exception is thrown when the source is null or has no table yet; lookupBindingError still
    // reports those cases.
    if (lookupSource && lookupSource->dataSet() && !lookupFieldObject())
        throw Error(lookupBindingError());
}

QString DBLookupCombo::lookupBindingError() const
{
    if (!lookupSource() || !lookupSource()->dataSet())
        return QStringLiteral("%1: no lookup table").arg(FieldLink::controlPath(this));
    if (!lookupFieldObject())
        return FieldLink::missingFieldText(this, lookupField_, lookupSource()->dataSet());
    return {};
}

void DBLookupCombo::setLookupColumns(const QList<GridColumn>& columns)
{
    model_->setColumns(columns);
}

void DBLookupCombo::setDialogCaption(const QString& caption)
{
    caption_ = caption;
    // The label exists only after the popup has been built; before that the caption is only
    // stored, and buildPopup uses it.
    if (captionLabel_) {
        captionLabel_->setText(caption_);
        captionLabel_->setVisible(!caption_.isEmpty());
    }
}

Field* DBLookupCombo::lookupFieldObject() const
{
    // Resolved by name on every call against the model's current table, so it follows a change of
    // lookup source; null when there is no table or no such field.
    Table* t = model_->table();
    return t ? t->findField(lookupField_) : nullptr;
}

void DBLookupCombo::buildPopup()
{
    // view_ and captionLabel_ stay null until this first runs, which is why locate and
    // setDialogCaption check them.
    if (popup_)
        return;
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setObjectName(QStringLiteral("lookupDropDown"));
    popup_->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    captionLabel_ = new QLabel(caption_, popup_);
    captionLabel_->setContentsMargins(4, 1, 4, 1);
    captionLabel_->setAutoFillBackground(true);
    QPalette titlePalette = captionLabel_->palette();
    // The caption bar uses the highlight colours for its background and its text.
    titlePalette.setColor(QPalette::Window, titlePalette.color(QPalette::Highlight));
    titlePalette.setColor(QPalette::WindowText, titlePalette.color(QPalette::HighlightedText));
    captionLabel_->setPalette(titlePalette);
    captionLabel_->setVisible(!caption_.isEmpty());
    layout->addWidget(captionLabel_);

    view_ = new QTableView(popup_);
    view_->setObjectName(QStringLiteral("lookupGrid"));
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setShowGrid(true);
    view_->setWordWrap(false);
    view_->setCornerButtonEnabled(false);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QPalette white = view_->palette();
    white.setColor(QPalette::Base, Qt::white);
    view_->setPalette(white);
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    view_->verticalHeader()->setFixedWidth(12); // the row indicator
    view_->installEventFilter(this);
    layout->addWidget(view_);
    connect(view_, &QTableView::clicked, this, [this](const QModelIndex& index) { chooseRow(index.row()); });
    // Moving the grid's current row by keys moves the indicator with it, since the model's
    // indicator does not follow the table here.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { model_->setIndicatorRow(current.row()); });
}

void DBLookupCombo::fitPopup()
{
    int width = view_->verticalHeader()->width() + 2 * view_->frameWidth();
    for (int c = 0; c < model_->columnCount(); ++c) {
        // Each column is its width in characters (at least 1) times the average character width,
        // plus 8 px; for example 10 characters at 7 px give 78 px.
        const int px = std::max(model_->widthCharsAt(c), 1) * fontMetrics().averageCharWidth() + 8;
        view_->horizontalHeader()->resizeSection(c, px);
        width += px;
    }
    const int rows = model_->rowCount();
    const int captionHeight = captionLabel_->isVisible() ? captionLabel_->sizeHint().height() : 0;
    // Height for all rows; for example a 22 px header, 20 rows of 18 px and frames of 1 px give 22
    // + 360 + 2 + 2 = 386, which is capped at 209, so the scroll bar's width is added below.
    const int wanted = captionHeight + view_->horizontalHeader()->sizeHint().height() +
                       rows * view_->verticalHeader()->defaultSectionSize() + 2 * view_->frameWidth() + 2;
    const int height = std::min(wanted, MaxDropDownHeight);
    if (wanted > MaxDropDownHeight)
        width += view_->verticalScrollBar()->sizeHint().width();
    // At least as wide as the box itself and never wider than the screen's available area.
    width = std::max(width + 2, this->width());
    if (const QScreen* s = screen())
        width = std::min(width, s->availableGeometry().width());
    popup_->setFixedSize(width, height);
}

void DBLookupCombo::showDropDown()
{
    if (isReadOnly())
        return;
    buildPopup();
    fitPopup();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // When the list would run past the bottom of the screen, it opens above the box instead.
        if (at.y() + popup_->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        // Keeps the popup inside the screen horizontally; the inner max keeps the clamp range
        // valid when the popup is wider than the area.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup_->width())));
    }
    popup_->move(at);
    popup_->show();
    view_->setFocus();
    // Opening selects the row whose text exactly matches the box, ignoring case; when no row does,
    // nothing is selected and no indicator shows.
    if (locate(text(), true) < 0) {
        view_->clearSelection();
        model_->setIndicatorRow(-1);
    }
}

void DBLookupCombo::hideDropDown()
{
    if (popup_ && popup_->isVisible()) {
        popup_->hide();
        // Only a real close emits closeUp(false); hiding a list that is already hidden emits
        // nothing.
        emit closeUp(false);
    }
}

bool DBLookupCombo::isDroppedDown() const
{
    return popup_ && popup_->isVisible();
}

int DBLookupCombo::locate(const QString& text, bool exact)
{
    Field* f = lookupFieldObject();
    Table* t = model_->table();
    // No field, no table, an inactive table or empty text finds nothing.
    if (!f || !t || !t->isActive() || text.isEmpty())
        return -1;
    int found = -1;
    try {
        const int count = t->recordCount();
        // Scans rows in table order and stops at the first match on the field's display text: the
        // whole text when exact, otherwise a prefix, ignoring case in both.
        for (int row = 0; row < count && found < 0; ++row) {
            const QString value = f->textOf(t->valueAt(row, f->index()));
            if (exact ? value.compare(text, Qt::CaseInsensitive) == 0
                      : value.startsWith(text, Qt::CaseInsensitive))
                found = row;
        }
    } catch (const Error&) {
        // An Error while reading rows counts as not found and leaves the selection as it was.
        return -1;
    }
    // The selection follows only once the grid exists; before the first drop-down the row is still
    // returned.
    if (found >= 0 && view_) {
        view_->selectRow(found);
        model_->setIndicatorRow(found);
        view_->scrollTo(model_->index(found, 0));
    }
    return found;
}

void DBLookupCombo::chooseRow(int row)
{
    Field* f = lookupFieldObject();
    Table* t = model_->table();
    if (!f || !t || !t->isActive())
        return;
    QString value;
    // The value is read before the popup closes. A failure inside guarded, or a negative row,
    // closes the list without changing the text or emitting closeUp.
    const bool ok = guarded([&] { value = f->textOf(t->valueAt(row, f->index())); }, this);
    if (popup_)
        popup_->hide();
    if (!ok || row < 0)
        return;
    pickText(value);
    emit closeUp(true);
}

void DBLookupCombo::typed()
{
    // With auto drop-down, the first non-empty typing opens the list; emptying the box does not.
    if (autoDropDown_ && !isDroppedDown() && !text().isEmpty())
        showDropDown();
    if (isDroppedDown()) {
        // Prefix search, so each keystroke moves to the first row that starts with the text.
        locate(text());
        // Typing goes on in the box while the list follows it.
        if (autoDropDown_)
            setFocus();
    }
}

void DBLookupCombo::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Delete with no other modifier is the clear key. It is swallowed even when clearing is
    // not allowed, so the base edit never sees it.
    const bool clearKey = event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier;
    if (clearKey) {
        // Clears only when beginUserChange agrees, and the empty text is written at once through
        // updateRecord inside guarded.
        if (allowClearKey_ && !isReadOnly() && beginUserChange()) {
            setText(QString());
            guarded([this] { updateRecord(); }, this);
        }
        event->accept();
        return;
    }
    // Alt+Down or F4 opens the list.
    if ((event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier)) ||
        event->key() == Qt::Key_F4) {
        showDropDown();
        event->accept();
        return;
    }
    DBEdit::keyPressEvent(event);
}

bool DBLookupCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return or Enter with no current row passes -1, which closes the list without a
            // choice.
            chooseRow(view_->currentIndex().isValid() ? view_->currentIndex().row() : -1);
            return true;
        case Qt::Key_Escape:
            hideDropDown();
            // Escape closes the list with closeUp(false) and keeps the box's text.
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Tab:
            // Navigation keys stay with the grid.
            return false;
        default:
            if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace) {
                // Typing while the list is open goes to the box, and the list follows it.
                QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
                // Printable keys and Backspace are sent again to the box as a new event, so the
                // box edits its text and textEdited drives typed and locate; the grid never
                // receives them.
                QApplication::sendEvent(this, &copy);
                return true;
            }
        }
    }
    return DBEdit::eventFilter(watched, event);
}

} // namespace dw
