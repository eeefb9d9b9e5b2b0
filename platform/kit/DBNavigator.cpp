/*
 * Builds a bar of record-navigation and editing buttons for a data source's table. setButtons
 * creates the standard buttons and keeps custom ones after them, and relayout places them all in a
 * grid. updateButtons enables each standard button from the table's state, position and count
 * whenever the data source signals a change. A click runs btnClick through guarded: it calls the
 * optional hook, performs the table action and then emits clicked.
 */
#include "DBNavigator.h"

#include "ActionGuard.h"
#include "Confirm.h"
#include "Glyphs.h"
#include "engine/DataSource.h"
#include "engine/Messages.h"
#include "engine/Table.h"

#include <QGridLayout>
#include <QToolButton>

namespace dw {

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent), layout_(new QGridLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    connect(this, &QObject::objectNameChanged, this, &DBNavigator::renameButtons);
}

// Tooltip text for each standard button.
QString DBNavigator::hint(NavButton kind)
{
    switch (kind) {
    case NavButton::First:
        return QStringLiteral("Move to first record");
    case NavButton::Prior:
        return QStringLiteral("Move to prior record");
    case NavButton::Next:
        return QStringLiteral("Move to next record");
    case NavButton::Last:
        return QStringLiteral("Move to last record");
    case NavButton::PriorTen:
        return QStringLiteral("Move backward 10 records");
    case NavButton::NextTen:
        return QStringLiteral("Move forward 10 records");
    case NavButton::Insert:
        return QStringLiteral("Insert new record");
    case NavButton::Delete:
        return QStringLiteral("Delete current record");
    case NavButton::Edit:
        return QStringLiteral("Edit current record");
    case NavButton::Post:
        return QStringLiteral("Post changes of current record");
    case NavButton::Cancel:
        return QStringLiteral("Cancel changes made to current record");
    case NavButton::Refresh:
        return QStringLiteral("Refresh the contents of the dataset");
    }
    return {};
}

// Suffix added to the navigator's object name to name each standard button.
QString DBNavigator::kindName(NavButton kind)
{
    switch (kind) {
    case NavButton::First:
        return QStringLiteral("First");
    case NavButton::Prior:
        return QStringLiteral("Prior");
    case NavButton::Next:
        return QStringLiteral("Next");
    case NavButton::Last:
        return QStringLiteral("Last");
    case NavButton::PriorTen:
        return QStringLiteral("PriorTen");
    case NavButton::NextTen:
        return QStringLiteral("NextTen");
    case NavButton::Insert:
        return QStringLiteral("Insert");
    case NavButton::Delete:
        return QStringLiteral("Delete");
    case NavButton::Edit:
        return QStringLiteral("Edit");
    case NavButton::Post:
        return QStringLiteral("Post");
    case NavButton::Cancel:
        return QStringLiteral("Cancel");
    case NavButton::Refresh:
        return QStringLiteral("Refresh");
    }
    return {};
}

void DBNavigator::setDataSource(DataSource* source)
{
    if (source_ == source)
        return;
    // Drops every connection from the old source to this navigator before switching.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::stateChanged, this, &DBNavigator::updateButtons);
        connect(source_, &DataSource::dataSetChanged, this, &DBNavigator::updateButtons);
        connect(source_, &DataSource::recordMoved, this, &DBNavigator::updateButtons);
        connect(source_, &DataSource::dataSetAssigned, this, &DBNavigator::updateButtons);
    }
    // Runs at once, also when the source becomes null, which turns off every standard button.
    updateButtons();
}

QToolButton* DBNavigator::makeButton(const QIcon& icon, const QString& hint)
{
    auto* b = new QToolButton(this);
    b->setIcon(icon);
    b->setToolTip(hint);
    // Buttons never take focus, so a click leaves keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(16, 16));
    return b;
}

void DBNavigator::setButtons(const QList<NavButton>& kinds)
{
    QList<Entry> customs;
    // Standard buttons are deleted and rebuilt from kinds. Custom buttons survive and are moved
    // after the new standard ones, in their own order.
    for (const Entry& e : entries_) {
        if (e.custom)
            customs << e;
        else
            delete e.button;
    }
    entries_.clear();
    for (NavButton kind : kinds) {
        Entry e;
        e.kind = kind;
        e.button = makeButton(glyphs::navigator(kind), hint(kind));
        const bool moves = kind == NavButton::Prior || kind == NavButton::Next ||
                           kind == NavButton::PriorTen || kind == NavButton::NextTen;
        // Holding a one- or ten-record move button repeats it after RepeatDelay, every
        // RepeatInterval.
        if (moves) {
            e.button->setAutoRepeat(true);
            e.button->setAutoRepeatDelay(RepeatDelay);
            e.button->setAutoRepeatInterval(RepeatInterval);
        }
        connect(e.button, &QToolButton::clicked, this, [this, kind] { pressed(kind); });
        entries_ << e;
    }
    entries_ << customs;
    renameButtons();
    relayout();
    updateButtons();
}

QList<NavButton> DBNavigator::buttons() const
{
    QList<NavButton> out;
    for (const Entry& e : entries_)
        if (!e.custom)
            out << e.kind;
    return out;
}

QToolButton* DBNavigator::button(NavButton kind) const
{
    for (const Entry& e : entries_)
        if (!e.custom && e.kind == kind)
            return e.button;
    return nullptr;
}

QToolButton* DBNavigator::addCustomButton(const QString& objectName, const QIcon& icon, const QString& hint,
                                          std::function<void()> onClick)
{
    Entry e;
    e.custom = true;
    e.button = makeButton(icon, hint);
    e.button->setObjectName(objectName);
    connect(e.button, &QToolButton::clicked, this, [this, onClick] {
        // A null onClick makes the button do nothing; otherwise the callback runs inside guarded.
        if (onClick)
            guarded(onClick, this);
    });
    // Custom buttons are appended, and they are never renamed or enabled by this class.
    entries_ << e;
    relayout();
    return e.button;
}

void DBNavigator::setButtonSize(const QSize& size)
{
    buttonSize_ = size;
    relayout();
}

void DBNavigator::setColumnCount(int columns)
{
    // Negative counts become 0, which relayout treats as a single row.
    columns_ = std::max(0, columns);
    relayout();
}

void DBNavigator::relayout()
{
    // Removes only the layout items; the buttons stay alive and are added again below.
    while (layout_->count() > 0)
        delete layout_->takeAt(0);
    int i = 0;
    for (const Entry& e : entries_) {
        QToolButton* b = e.button;
        // With a valid size the buttons are fixed; otherwise they grow to share the space, at
        // least 22 px square.
        if (buttonSize_.isValid()) {
            b->setFixedSize(buttonSize_);
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        } else {
            b->setMinimumSize(22, 22);
            b->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        }
        // Row-major placement: with 4 columns the sixth button (i = 5) goes to row 1, column 1;
        // with 0 columns every button stays on row 0.
        const int row = columns_ > 0 ? i / columns_ : 0;
        const int column = columns_ > 0 ? i % columns_ : i;
        layout_->addWidget(b, row, column);
        ++i;
    }
    if (buttonSize_.isValid())
        layout_->setColumnStretch(columns_ > 0 ? columns_ : i, 1);
}

void DBNavigator::renameButtons()
{
    for (const Entry& e : entries_)
        if (!e.custom)
            e.button->setObjectName(objectName() + kindName(e.kind));
}

void DBNavigator::updateButtons()
{
    Table* t = source_ ? source_->dataSet() : nullptr;
    // A disabled data source counts as inactive.
    const bool active = t && t->isActive() && source_->isEnabled();
    bool editing = false, inserting = false, empty = true;
    int position = 0, count = 0;
    if (active) {
        try {
            editing = t->isEditing();
            inserting = t->state() == TableState::Insert;
            count = t->recordCount();
            position = t->recNo();
            // A table with no records is not empty while a new record is being inserted.
            empty = count == 0 && !inserting;
        } catch (const Error&) {
            // An Error while reading the state treats the table as empty: the moves and Delete go
            // off, while Insert and Refresh stay on.
            empty = true;
        }
    }
    // For example, at position 1 of 5 the back buttons are off and the forward ones on, and at 5
    // of 5 it is the reverse; while inserting, both are on.
    const bool canBack = active && !empty && (inserting || position > 1);
    const bool canForward = active && !empty && (inserting || position < count);
    for (const Entry& e : entries_) {
        if (e.custom)
            continue;
        bool on = false;
        switch (e.kind) {
        case NavButton::First:
        case NavButton::Prior:
        case NavButton::PriorTen:
            on = canBack;
            break;
        case NavButton::Next:
        case NavButton::Last:
        case NavButton::NextTen:
            on = canForward;
            break;
        case NavButton::Insert:
        case NavButton::Refresh:
            on = active;
            break;
        case NavButton::Delete:
            on = active && !empty;
            break;
        case NavButton::Edit:
            on = active && !editing;
            break;
        case NavButton::Post:
        case NavButton::Cancel:
            on = active && editing;
            break;
        }
        e.button->setEnabled(on);
    }
}

void DBNavigator::pressed(NavButton kind)
{
    guarded([this, kind] { btnClick(kind); }, this);
}

void DBNavigator::btnClick(NavButton kind)
{
    // The hook runs first, even when there is no table.
    if (beforeAction_)
        beforeAction_(kind);
    Table* t = source_ ? source_->dataSet() : nullptr;
    if (!t)
        throw Error(QString::fromLatin1(msg::ClosedDataset));
    switch (kind) {
    case NavButton::First:
        t->first();
        break;
    case NavButton::Prior:
        t->prior();
        break;
    case NavButton::Next:
        t->next();
        break;
    case NavButton::Last:
        t->last();
        break;
    case NavButton::PriorTen:
        t->moveBy(-10);
        break;
    case NavButton::NextTen:
        t->moveBy(10);
        break;
    case NavButton::Insert:
        t->insert();
        break;
    case NavButton::Delete:
        // Declining the confirmation returns before deleting and without emitting clicked.
        if (askBeforeDelete_ && !confirmDelete(this))
            return;
        t->deleteRecord();
        break;
    case NavButton::Edit:
        t->edit();
        break;
    case NavButton::Post:
        t->post();
        break;
    case NavButton::Cancel:
        t->cancel();
        break;
    case NavButton::Refresh:
        t->refresh();
        break;
    }
    // Reached only when the action returned normally, so a throwing table call emits no clicked.
    emit clicked(kind);
}

} // namespace dw
