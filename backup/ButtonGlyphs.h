#pragma once

#include <QIcon>

// The small pictures on dwbackup's buttons, drawn rather than shipped.
namespace dwbackup {

QIcon okGlyph();     // a green tick
QIcon cancelGlyph(); // a red cross
QIcon configGlyph(); // a grey cog wheel

} // namespace dwbackup
