/*
 * Implements the dialog service that never blocks. Each request is logged to the error stream and
 * answered at once, so a screenshot run never waits for input.
 */
#include "QuietDialogs.h"

#include <QDialog>
#include <QTextStream>
#include <QUrl>

dw::Answer QuietDialogs::message(QWidget*, const dw::MessageRequest& request)
{
    QTextStream(stderr) << "message: "
                        << QString(request.text).replace(QLatin1Char('\n'), QLatin1String(" / ")) << Qt::endl;
    return request.defaultAnswer != dw::Answer::None ? request.defaultAnswer : dw::Answer::Ok;
}

QString QuietDialogs::file(QWidget*, const dw::FileRequest&)
{
    return {};
}

int QuietDialogs::runModal(QDialog& dialog)
{
    QTextStream(stderr) << "modal window: " << dialog.windowTitle() << Qt::endl;
    // Callers read Rejected as a window the user cancelled, so the code after runModal takes its
    // cancel path.
    return QDialog::Rejected;
}

bool QuietDialogs::openDocument(const QUrl& url)
{
    QTextStream(stderr) << "document: " << url.toString() << Qt::endl;
    // True is returned although nothing is opened, so callers carry on as if the document had
    // opened.
    return true;
}
