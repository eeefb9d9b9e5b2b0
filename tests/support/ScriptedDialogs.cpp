/*
 * Implements the scripted dialog service: each call first records its request in a list that
 * clear() empties, then dequeues the test's next reply, with a fixed fallback once that queue has
 * run dry.
 */
#include "ScriptedDialogs.h"

#include <QDialog>

namespace dw::test {

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const MessageRequest& m : messages_)
        out << m.text;
    return out;
}

Answer ScriptedDialogs::message(QWidget*, const MessageRequest& request)
{
    messages_.append(request);
    if (!answers_.isEmpty())
        return answers_.dequeue();
    // With no queued answer this is the request's own default, or Ok when that default is None.
    return request.defaultAnswer != Answer::None ? request.defaultAnswer : Answer::Ok;
}

QString ScriptedDialogs::file(QWidget*, const FileRequest& request)
{
    fileRequests_.append(request);
    return files_.isEmpty() ? QString() : files_.dequeue();
}

int ScriptedDialogs::runModal(QDialog& dialog)
{
    modals_.append({dialog.objectName(), dialog.windowTitle()});
    if (modalQueue_.isEmpty())
        return QDialog::Rejected;
    QueuedModal next = modalQueue_.dequeue();
    if (next.fill)
        next.fill(dialog);
    // A queued result wins over whatever `fill` left in the dialog.
    return next.result.value_or(dialog.result());
}

bool ScriptedDialogs::openDocument(const QUrl& url)
{
    documents_.append(url);
    return !viewerFails_;
}

} // namespace dw::test
