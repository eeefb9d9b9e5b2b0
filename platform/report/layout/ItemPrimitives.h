#pragma once

#include "report/layout/Document.h"
#include "report/layout/TextMeasure.h"
#include "report/model/Item.h"

class QImageReader;

namespace dw::report {

Primitive textRun(Micrometres x, Micrometres y, Micrometres w, Micrometres h, const QString& text, int style);

// The primitives that show an item's content, relative to its band's top left: lines of text, runs
// of formatted text, pictures scaled into their box.
class ItemPrimitives
{
public:
    ItemPrimitives(TextMeasure& measure, Document& document);

    // Formatted text is stored as an HTML document; anything else is plain text.
    static bool isRichText(const QString& stored);

    // Lines of text in the item's box, one line unless the item wraps or grows; returns the height
    // the lines take.
    Micrometres lines(QList<Primitive>& out, const Item& item, int style, const QString& text, bool grow);
    // Formatted text broken into lines at the item's width, a run for each change of format; returns
    // the height it takes.
    Micrometres richText(QList<Primitive>& out, const Item& item, const QString& html);
    // A picture scaled into the item's box keeping its aspect; `stored` is the document's picture
    // when the layout holds it, else -1 and the bytes are stored at printing size.
    void picture(QList<Primitive>& out, const Item& item, const QByteArray& bytes, int stored);

private:
    static QByteArray printable(const QByteArray& bytes, QImageReader& reader, QSize printed);

    TextMeasure& measure_;
    Document& doc_;
};

} // namespace dw::report
