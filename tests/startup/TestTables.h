#pragma once

#include "engine/TableDef.h"

namespace dw::test {

// Two small tables of our own: one with a key and a secondary index, one without a key.
inline TableDef pantryDef()
{
    TableDef def;
    def.name = QStringLiteral("Pantry.DB");
    def.languageDriver = AsciiDriver;
    def.fields = {{"Id", FieldType::Number, 1},
                  {"Item", FieldType::Alpha, 20},
                  {"Count", FieldType::Short, 1},
                  {"Bought", FieldType::Date, 1},
                  {"Notes", FieldType::Memo, 10}};
    def.indexes = {{QString(), 0, {1}}, {QStringLiteral("byItem"), 256, {2}}};
    return def;
}

inline TableDef notesDef()
{
    TableDef def;
    def.name = QStringLiteral("notes.db");
    def.languageDriver = WinUsDriver;
    def.fields = {{"Text", FieldType::Alpha, 40}, {"Done", FieldType::Logical, 1}};
    return def;
}

} // namespace dw::test
