#pragma once

#include <QString>

namespace dw::richtext {

// Formatted text is stored as an HTML document; anything else in a formatted-text field (a recipe
// imported as plain text, say) is plain text and shows as such.
bool isRichText(const QString& stored);
// The text without its formatting, for lists and searches.
QString plainText(const QString& stored);

} // namespace dw::richtext
