/*
 * Matches file names against '*' and '?' masks after case folding both sides. matchesAnyMask is
 * false for an empty list.
 */
#include "FileMask.h"

namespace dw {

bool matchesMask(const QString& fileName, const QString& mask)
{
    const QString name = fileName.toCaseFolded();
    const QString pattern = mask.toCaseFolded();
    // Greedy matching that backtracks only to the last '*': linear for the masks people write.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc*" matches "abc".
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool matchesAnyMask(const QString& fileName, const QStringList& masks)
{
    for (const QString& mask : masks)
        if (matchesMask(fileName, mask))
            return true;
    return false;
}

} // namespace dw
