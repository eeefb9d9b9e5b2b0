#pragma once

// The sample data's one way of putting a row into a table: fields by name, posted as a user's new row.
#include "engine/Field.h"
#include "engine/Table.h"

#include <QList>
#include <QPair>
#include <QVariant>

namespace sample {

using Values = QList<QPair<const char*, QVariant>>;

inline void add(dw::Table* table, const Values& values)
{
    table->append();
    for (const auto& [name, value] : values)
        table->fieldByName(QString::fromLatin1(name))->setValue(value);
    table->post();
}

} // namespace sample
