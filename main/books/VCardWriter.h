#pragma once

#include "VCardPerson.h"

#include <QByteArray>
#include <QString>

namespace dw {
class Table;
}

namespace books {

// Writes people as vCard 3.0: lines folded at 75 octets (never inside a UTF-8 character), CRLF line
// ends, UTF-8 text with commas, semicolons, backslashes and line breaks escaped.
class VCardWriter
{
public:
    // One card.
    static QByteArray card(const VCardPerson& person);
    // Folds one content line (without its line end) and ends every piece with CRLF.
    static QByteArray folded(const QByteArray& line);

    // Writes the people of the table's view, in its order, to one file; returns how many. The file is
    // written beside the target under a temporary name and takes the target's place only when it is
    // whole, so a failure leaves an earlier file as it was. A row being edited is posted first (an
    // untouched new row is dropped). Throws dw::Error naming the file.
    static int exportView(dw::Table& people, const QString& path);
};

} // namespace books
