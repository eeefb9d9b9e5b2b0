#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

#include <utility>

class QDialog;
class QUrl;
class QWidget;

namespace dw {

enum class MessageKind { Plain, Information, Warning, Error, Confirmation };

enum class Answer { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore };

enum class Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8, Abort = 0x10, Retry = 0x20, Ignore = 0x40 };
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

struct MessageRequest
{
    MessageRequest() = default;
    MessageRequest(MessageKind kind, QString caption, QString text, Buttons buttons = Button::Ok,
                   Answer defaultAnswer = Answer::None, QString detail = {})
        : kind(kind), caption(std::move(caption)), text(std::move(text)), buttons(buttons),
          defaultAnswer(defaultAnswer), detail(std::move(detail))
    {
    }

    MessageKind kind = MessageKind::Information;
    QString caption;
    QString text;
    Buttons buttons = Button::Ok;
    Answer defaultAnswer = Answer::None;
    // A long account (a list of files, say) shown on request in a scrollable box below the text, so
    // that the box itself never grows past the screen.
    QString detail;
};

struct FileRequest
{
    enum class Mode { Open, Save, Directory } mode = Mode::Open;
    QString caption;
    QString directory;
    QString filter; // "Bitmaps (*.bmp);;All files (*)"
};

// Every message box, question, file dialog and modal window of the programs goes through here, and
// so does handing a document to the desktop. The programs show real dialogs; tests install a scripted
// service that records what is shown and answers from a queue.
class DialogService
{
public:
    virtual ~DialogService() = default;

    virtual Answer message(QWidget* parent, const MessageRequest& request) = 0;
    // The chosen path, or empty when the user cancelled.
    virtual QString file(QWidget* parent, const FileRequest& request) = 0;
    // Runs a window of the program's own modally; its result code (QDialog::Accepted, Rejected or
    // what it gives to done()).
    virtual int runModal(QDialog& dialog) = 0;
    // Has the desktop's default viewer show a document. False when the desktop could not hand it to
    // a viewer (none installed, none for the kind of file), so that the caller can say so; a viewer
    // that starts and then fails to read the file is the viewer's business.
    virtual bool openDocument(const QUrl& url) = 0;

    static DialogService& instance();
    // Installs a service (not owned); nullptr returns to the real dialogs.
    static void install(DialogService* service);

    // The caption of error boxes and plain messages: the application's title.
    static QString applicationTitle();
    static void setApplicationTitle(const QString& title);

    // Conveniences over message().
    static void showMessage(const QString& text, QWidget* parent = nullptr); // plain box, OK
    static void information(const QString& text, QWidget* parent = nullptr);
    static void warning(const QString& text, QWidget* parent = nullptr);
    static void error(const QString& text, QWidget* parent = nullptr);
    static Answer ask(const QString& text, Buttons buttons, Answer defaultAnswer = Answer::None,
                      QWidget* parent = nullptr, const QString& caption = {});
    // A save dialog over file(): a name chosen without an extension gets `extension` (".csv"), and
    // since the dialog asked about replacing the name as typed, not this one, an existing file of that
    // name is replaced only when the user says so. Empty when the user cancelled or declined.
    static QString saveFile(QWidget* parent, const FileRequest& request, const QString& extension);
};

// The real dialogs of Qt.
class QtDialogService : public DialogService
{
public:
    Answer message(QWidget* parent, const MessageRequest& request) override;
    QString file(QWidget* parent, const FileRequest& request) override;
    int runModal(QDialog& dialog) override;
    bool openDocument(const QUrl& url) override;
};

} // namespace dw
