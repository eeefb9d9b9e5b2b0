#pragma once

#include <QString>

namespace dw {

// Entry names come from archives, which are outside input: only a bare file name may ever become a file.

// The last part of an entry name, after any '/' or '\' (what a mask is matched against).
QString entryFileName(const QString& entryName);

// Why the entry name cannot be written as a file of the base directory, or empty when it is a bare name.
QString entryNameProblem(const QString& entryName);

} // namespace dw
