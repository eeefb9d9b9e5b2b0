/*
 * Tells formatted text from plain text by how it opens, and strips the formatting for display.
 */
#include "RichText.h"

#include <QTextDocumentFragment>

namespace dw::richtext {

bool isRichText(const QString& stored)
{
    // Only the first 64 characters after leading white space are examined, and the tag test
    // ignores case.
    const QStringView head = QStringView(stored).trimmed().left(64);
    return head.startsWith(QLatin1String("<!DOCTYPE HTML"), Qt::CaseInsensitive) ||
           head.startsWith(QLatin1String("<html"), Qt::CaseInsensitive);
}

QString plainText(const QString& stored)
{
    return isRichText(stored) ? QTextDocumentFragment::fromHtml(stored).toPlainText() : stored;
}

} // namespace dw::richtext
