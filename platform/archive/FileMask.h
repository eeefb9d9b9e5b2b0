#pragma once

#include <QString>
#include <QStringList>

namespace dw {

// A file-name mask such as "homeinv*.*": '*' stands for any run of characters (none included), '?' for
// exactly one; letters match without regard to case, as file names do for the programs.
bool matchesMask(const QString& fileName, const QString& mask);
bool matchesAnyMask(const QString& fileName, const QStringList& masks);

} // namespace dw
