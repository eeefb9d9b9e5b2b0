/*
 * Opens a PDF manual from the program directory in the desktop's viewer and reports either kind of
 * failure in an error box.
 */
#include "Manuals.h"

#include "kit/DialogService.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace dw::reports {

bool Manuals::open(const QString& programDirectory, const QString& fileName, QWidget* parent)
{
    // An absolute fileName replaces the directory, and cleanPath folds any ".." segments out of
    // the result.
    const QString path = QDir::cleanPath(QDir(programDirectory).absoluteFilePath(fileName));
    // The file is checked before the viewer is asked, so that a missing manual and a missing
    // viewer get different messages. The first message names the folder, the second the full path.
    if (!QFileInfo(path).isFile()) {
        DialogService::error(
            QStringLiteral("The manual \"%1\" was not found in the program directory\r\n%2\r\n"
                           "Copy %1 into that folder, or install Dwellkeeper again.")
                .arg(fileName, QDir::toNativeSeparators(QFileInfo(path).absolutePath())),
            parent);
        return false;
    }
    // A false result from openDocument is reported as no PDF viewer being available.
    if (!DialogService::instance().openDocument(QUrl::fromLocalFile(path))) {
        DialogService::error(
            QStringLiteral("The manual \"%1\" could not be opened: no program for PDF files "
                           "was found on this computer.\r\nInstall a PDF viewer, or open\r\n%2\r\n"
                           "with one yourself.")
                .arg(fileName, QDir::toNativeSeparators(path)),
            parent);
        return false;
    }
    return true;
}

} // namespace dw::reports
