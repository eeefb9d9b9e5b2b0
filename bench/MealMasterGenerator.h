#pragma once

#include <QString>

// Writes a Meal-Master file of `recipes` recipes as exporters write them: a header line, title,
// categories and yield, ten ingredients on eight lines (two of them two-column lines), a section
// heading in every other recipe, four lines of directions and the end line. The same arguments give
// the same file. Returns the number of ingredients written.
qint64 writeMealMasterFile(const QString& path, int recipes, int seed = 1);
