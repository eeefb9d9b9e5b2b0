#pragma once

#include "engine/TableDef.h"
#include "report/layout/ReportData.h"

#include <QString>
#include <QVariant>

#include <optional>

// How the fields of the program's tables look to a report layout.
namespace dw::reports {

// The kind of a stored field: alpha Text (with its width), number Number, money Money, short Integer,
// date Date, logical Logical, memo Memo, blob Blob; the formatted texts that the rich-text editor
// writes (into memo or blob fields) RichText; the repository's time stamps DateTime.
report::FieldKind fieldKind(const QString& tableName, const FieldDef& field);
report::FieldInfo fieldInfo(const QString& tableName, const FieldDef& field);

// A stored value as a layout reads it: rich text as a QString even where a blob holds it, time stamps
// as QDateTime; everything else as the engine reads it (null when empty).
QVariant reportValue(report::FieldKind kind, const QVariant& stored);

// The kind's name as the data dictionary writes it ("Text", "Number", …) and back; an unknown name
// gives std::nullopt.
QString kindName(report::FieldKind kind);
std::optional<report::FieldKind> kindFromName(const QString& name);

} // namespace dw::reports
