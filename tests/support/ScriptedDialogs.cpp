#include "ScriptedDialogs.h"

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
    return request.defaultAnswer != Answer::None ? request.defaultAnswer : Answer::Ok;
}

QString ScriptedDialogs::file(QWidget*, const FileRequest& request)
{
    fileRequests_.append(request);
    return files_.isEmpty() ? QString() : files_.dequeue();
}

} // namespace dw::test
