#pragma once

#include "report/layout/ReportData.h"
#include "report/model/Item.h"

namespace dw::report {

// The printed text of a value: numbers with a fixed count of decimals, money as "$1,234.50", dates
// as "mm/dd/yyyy", logicals as "Yes"/"No" or a check mark. Auto chooses by the field's kind.
QString valueText(const QVariant& value, ValueFormat format, int decimals, bool grouping, FieldKind kind);

} // namespace dw::report
