#pragma once

#include "engine/TableDef.h"

#include <QVariant>

#include <optional>

namespace dw::scan {

// Carries a stored value into a field of another type or width. Empty stays empty; an alpha text is
// cut to its new width. A value that the new field cannot hold (a text that is no number, a number
// outside the range of a short field) gives no result, and the caller counts it as lost.
std::optional<QVariant> convertValue(const QVariant& value, FieldType from, const FieldDef& to);

// The text of a stored value as the program shows it.
QString textOfValue(const QVariant& value, FieldType type);

} // namespace dw::scan
