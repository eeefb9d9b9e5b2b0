#pragma once

#include <QString>

class QWidget;

namespace dw::reports {

// The two manuals that lie in the program directory beside DWELL: the user manual behind the main
// window's Help and the report designer's manual behind the designer's Help.
class Manuals
{
public:
    static QString userManual() { return QStringLiteral("dwell.pdf"); }
    static QString designerManual() { return QStringLiteral("ReportManager.pdf"); }

    // Hands the manual `fileName` in `programDirectory` to the desktop's PDF viewer. A missing file,
    // or a desktop without a viewer for it, is said in an error box naming the file and what to do,
    // since the desktop itself says nothing; false then.
    static bool open(const QString& programDirectory, const QString& fileName, QWidget* parent = nullptr);
};

} // namespace dw::reports
