/*
 * Turns laid-out pages into readable text, one primitive a line, for tests to compare. all() heads
 * each page with its 1-based number and appends page(), which writes a kind letter and the box,
 * plus quoted text for text primitives, with page numbers filled in by text().
 */
#include "report/layout/PrimitiveDump.h"

namespace dw::report {

QString PrimitiveDump::text(const Document& document, const Primitive& p, int index)
{
    if (!p.pattern)
        return p.text;
    // The index is zero-based, so %1 becomes index + 1: the third page (index 2) of a five-page
    // document turns "%1 of %2" into "3 of 5".
    QString t = p.text;
    return t.replace(QLatin1String("%1"), QString::number(index + 1))
        .replace(QLatin1String("%2"), QString::number(document.pageCount()));
}

QString PrimitiveDump::page(const Document& document, int index, bool textOnly)
{
    QString out;
    const Page page = document.page(index);
    for (const Primitive& p : page.primitives) {
        if (textOnly && p.kind != PrimitiveKind::Text)
            continue;
        // The letters follow PrimitiveKind's declaration order, so the enum's value indexes them
        // directly; a new kind needs a letter here.
        static const char* const kinds = "TLRI";
        out += QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(QLatin1Char(kinds[static_cast<int>(p.kind)]))
                   .arg(p.x)
                   .arg(p.y)
                   .arg(p.w)
                   .arg(p.h);
        if (p.kind == PrimitiveKind::Text)
            out += QStringLiteral(" \"%1\"").arg(text(document, p, index));
        out += QLatin1Char('\n');
    }
    return out;
}

QString PrimitiveDump::all(const Document& document, bool textOnly)
{
    QString out;
    for (int i = 0; i < document.pageCount(); ++i)
        out += QStringLiteral("page %1\n").arg(i + 1) + page(document, i, textOnly);
    return out;
}

} // namespace dw::report
