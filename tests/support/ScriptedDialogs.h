#pragma once

#include "kit/DialogService.h"

#include <QList>
#include <QQueue>
#include <QUrl>

#include <functional>
#include <optional>

namespace dw::test {

// Answers every dialog from queues that the test fills and records what was shown. When a queue is
// empty a message gets its default answer (or OK), a file dialog gets "cancelled" and a modal window
// is rejected. Documents handed to the desktop are recorded, and opened unless setViewerFails says not.
class ScriptedDialogs : public DialogService
{
public:
    ScriptedDialogs() { DialogService::install(this); }
    ~ScriptedDialogs() override { DialogService::install(nullptr); }

    void setNextAnswer(Answer answer) { answers_.enqueue(answer); }
    void setNextFile(const QString& path) { files_.enqueue(path); }
    // Whether the desktop has a viewer for the documents handed to it (it has, unless told otherwise):
    // without one, openDocument records the document and answers that it could not be opened.
    void setViewerFails(bool fails) { viewerFails_ = fails; }

    // What the next modal window does: `fill` (if any) runs on it first, as the user would fill it
    // in, and then `result` is returned; without a result, the window's own result after `fill`
    // (so a `fill` that presses OK gets whatever OK gives).
    using ModalAction = std::function<void(QDialog&)>;
    void setNextModal(int result, ModalAction fill = {}) { modalQueue_.enqueue({result, std::move(fill)}); }
    void setNextModal(ModalAction fill) { modalQueue_.enqueue({std::nullopt, std::move(fill)}); }

    // A modal window as it was run: its object name and its title.
    struct Modal
    {
        QString objectName;
        QString title;
    };
    const QList<Modal>& modals() const { return modals_; }
    const QList<QUrl>& openedDocuments() const { return documents_; }

    const QList<MessageRequest>& messages() const { return messages_; }
    const QList<FileRequest>& fileRequests() const { return fileRequests_; }
    QStringList texts() const;
    QString lastText() const { return messages_.isEmpty() ? QString() : messages_.last().text; }
    void clear()
    {
        messages_.clear();
        fileRequests_.clear();
        modals_.clear();
        documents_.clear();
    }

    Answer message(QWidget* parent, const MessageRequest& request) override;
    QString file(QWidget* parent, const FileRequest& request) override;
    int runModal(QDialog& dialog) override;
    bool openDocument(const QUrl& url) override;

private:
    struct QueuedModal
    {
        std::optional<int> result;
        ModalAction fill;
    };

    QQueue<Answer> answers_;
    QQueue<QString> files_;
    QList<MessageRequest> messages_;
    QList<FileRequest> fileRequests_;
    QQueue<QueuedModal> modalQueue_;
    QList<Modal> modals_;
    QList<QUrl> documents_;
    bool viewerFails_ = false;
};

} // namespace dw::test
