#pragma once

#include "kit/DialogService.h"

#include <QList>
#include <QQueue>

namespace dw::test {

// Answers every dialog from queues that the test fills and records what was shown. When a queue is
// empty a message gets its default answer (or OK) and a file dialog gets "cancelled".
class ScriptedDialogs : public DialogService
{
public:
    ScriptedDialogs() { DialogService::install(this); }
    ~ScriptedDialogs() override { DialogService::install(nullptr); }

    void setNextAnswer(Answer answer) { answers_.enqueue(answer); }
    void setNextFile(const QString& path) { files_.enqueue(path); }

    const QList<MessageRequest>& messages() const { return messages_; }
    const QList<FileRequest>& fileRequests() const { return fileRequests_; }
    QStringList texts() const;
    QString lastText() const { return messages_.isEmpty() ? QString() : messages_.last().text; }
    void clear()
    {
        messages_.clear();
        fileRequests_.clear();
    }

    Answer message(QWidget* parent, const MessageRequest& request) override;
    QString file(QWidget* parent, const FileRequest& request) override;

private:
    QQueue<Answer> answers_;
    QQueue<QString> files_;
    QList<MessageRequest> messages_;
    QList<FileRequest> fileRequests_;
};

} // namespace dw::test
