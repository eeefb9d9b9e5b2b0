#pragma once

#include <QString>

#include <functional>

class QWidget;

// The report explorer and designer over a repository packed from the supplied layouts, one layout open
// in the designer on each of its tabs. `shoot` renders a window under a name.
void shootReportTools(const QString& programDirectory,
                      const std::function<void(QWidget*, const QString&)>& shoot);
