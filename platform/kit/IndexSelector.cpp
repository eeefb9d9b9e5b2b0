/*
 * Keeps a read-only combo in step with the indexes of the table behind a data source: fill lists
 * them, showCurrent selects the table's current one, and picked switches the table when the user
 * chooses. The filling_ flag is set while the contents or the selection are changed from code, so
 * those changes are not taken as picks. Assigning the source a new table refills the list; a
 * change of the table's data only reselects.
 */
#include "IndexSelector.h"

#include "ActionGuard.h"
#include "engine/Field.h"

#include <QScopedValueRollback>

namespace dw {

IndexSelector::IndexSelector(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, &IndexSelector::picked);
}

void IndexSelector::setDataSource(DataSource* source)
{
    // Drops every connection from the old source to this combo, so a replaced source can no longer
    // refill or reselect it.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::dataSetAssigned, this, &IndexSelector::fill);
        connect(source_, &DataSource::dataSetChanged, this, &IndexSelector::showCurrent);
    }
    fill();
}

void IndexSelector::fill()
{
    const QScopedValueRollback<bool> guard(filling_, true);
    clear();
    Table* t = source_ ? source_->dataSet() : nullptr;
    if (!t)
        return;
    for (const IndexDef& index : t->indexes()) {
        if (index.fields.isEmpty())
            continue;
        // Index field numbers count from 1, hence the minus one; indexes without fields were
        // skipped above.
        const Field* first = t->field(index.fields.first() - 1);
        addItem(first->displayLabel(), index.name);
    }
    showCurrent();
}

QStringList IndexSelector::indexNames() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemData(i).toString();
    return out;
}

void IndexSelector::showCurrent()
{
    Table* t = source_ ? source_->dataSet() : nullptr;
    if (!t)
        return;
    const QScopedValueRollback<bool> guard(filling_, true);
    const IndexDef& current = t->currentIndex();
    int at = -1;
    // Names are compared case-insensitively, and a current index without fields never matches, so
    // at stays -1 and no item is shown as selected.
    for (int i = 0; i < count() && at < 0; ++i)
        if (itemData(i).toString().compare(current.name, Qt::CaseInsensitive) == 0 &&
            !current.fields.isEmpty())
            at = i;
    setCurrentIndex(at);
}

void IndexSelector::picked(int row)
{
    Table* t = source_ ? source_->dataSet() : nullptr;
    if (filling_ || !t || row < 0)
        return;
    const QString name = itemData(row).toString();
    // When guarded returns false the switch did not take place, and the combo is set back to the
    // table's actual index.
    if (!guarded([&] { t->setIndexName(name); }, this))
        showCurrent();
}

} // namespace dw
