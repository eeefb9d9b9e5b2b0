#pragma once

#include <QString>

namespace cookbook {

// The code a character has in Windows-1252, the code page recipe files were written in; -1 for a
// character that code page does not hold. The five codes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for themselves.
int windows1252Code(char32_t character);

// A recipe title as the cook book shows it: every word begins with a capital, the rest is in lower
// case. A word begins after any separator (the blank, punctuation, digits and the like, judged by the
// character's Windows-1252 code), so "MOM'S APPLE PIE" becomes "Mom'S Apple Pie" and "3-BEAN SALAD"
// becomes "3-Bean Salad". Case changes follow Unicode's one-to-one mappings; a character without
// one stays as it is.
QString titleCase(const QString& text);

} // namespace cookbook
