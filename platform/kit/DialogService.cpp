/*
 * Routes every dialog through one DialogService. instance() returns the installed service if there
 * is one, otherwise a QtDialogService built on first use. The static helpers build a
 * MessageRequest or FileRequest and hand it to that instance. QtDialogService turns requests into
 * QMessageBox and QFileDialog calls, mapping the Button flags and Answer values to Qt's standard
 * buttons and back. The application title is kept in a function-local static and captions every
 * helper message that has no caption of its own.
 */
#include "DialogService.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace dw {

namespace {
// Function-local statics exist before their first use, whatever order static initialisation runs
// in.
DialogService*& installed()
{
    static DialogService* service = nullptr;
    return service;
}
QString& title()
{
    static QString text = QStringLiteral("Dwellkeeper");
    return text;
}

// Maps one flag to its Qt button; the return after the switch covers a value outside the enum.
QMessageBox::StandardButton standardButton(Button b)
{
    switch (b) {
    case Button::Ok:
        return QMessageBox::Ok;
    case Button::Cancel:
        return QMessageBox::Cancel;
    case Button::Yes:
        return QMessageBox::Yes;
    case Button::No:
        return QMessageBox::No;
    case Button::Abort:
        return QMessageBox::Abort;
    case Button::Retry:
        return QMessageBox::Retry;
    case Button::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::NoButton;
}

QMessageBox::StandardButton standardButton(Answer a)
{
    switch (a) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Abort:
        return QMessageBox::Abort;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Ignore:
        return QMessageBox::Ignore;
    case Answer::None:
        break;
    }
    return QMessageBox::NoButton;
}

// Any other result counts as Cancel, so message() never returns None.
Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    default:
        return Answer::Cancel;
    }
}
} // namespace

DialogService& DialogService::instance()
{
    // The Qt service is built on the first call even while a test service is installed;
    // install(nullptr) falls back to it.
    static QtDialogService real;
    return installed() ? *installed() : real;
}

void DialogService::install(DialogService* service)
{
    installed() = service;
}

QString DialogService::applicationTitle()
{
    return title();
}

void DialogService::setApplicationTitle(const QString& text)
{
    title() = text;
}

void DialogService::showMessage(const QString& text, QWidget* parent)
{
    instance().message(parent, {MessageKind::Plain, applicationTitle(), text, Button::Ok, Answer::Ok});
}

void DialogService::information(const QString& text, QWidget* parent)
{
    instance().message(parent, {MessageKind::Information, applicationTitle(), text, Button::Ok, Answer::Ok});
}

void DialogService::warning(const QString& text, QWidget* parent)
{
    instance().message(parent, {MessageKind::Warning, applicationTitle(), text, Button::Ok, Answer::Ok});
}

void DialogService::error(const QString& text, QWidget* parent)
{
    instance().message(parent, {MessageKind::Error, applicationTitle(), text, Button::Ok, Answer::Ok});
}

QString DialogService::saveFile(QWidget* parent, const FileRequest& request, const QString& extension)
{
    FileRequest save = request;
    save.mode = FileRequest::Mode::Save;
    QString path = instance().file(parent, save);
    // An empty path means the user cancelled, and a name with any suffix is kept as typed. With
    // ".csv", "report" becomes "report.csv", while "report.old" stays as it is because its suffix
    // is "old".
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    path += extension;
    // No is the default, so pressing Enter keeps the existing file; any answer other than Yes
    // returns empty.
    if (QFileInfo::exists(path) && ask(QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                           .arg(QDir::toNativeSeparators(path)),
                                       Button::Yes | Button::No, Answer::No, parent) != Answer::Yes)
        return {};
    return path;
}

Answer DialogService::ask(const QString& text, Buttons buttons, Answer defaultAnswer, QWidget* parent,
                          const QString& caption)
{
    // An empty caption falls back to the application title.
    return instance().message(parent,
                              {MessageKind::Confirmation, caption.isEmpty() ? applicationTitle() : caption,
                               text, buttons, defaultAnswer});
}

Answer QtDialogService::message(QWidget* parent, const MessageRequest& request)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.kind) {
    case MessageKind::Plain:
        icon = QMessageBox::NoIcon;
        break;
    case MessageKind::Information:
        icon = QMessageBox::Information;
        break;
    case MessageKind::Warning:
        icon = QMessageBox::Warning;
        break;
    case MessageKind::Error:
        icon = QMessageBox::Critical;
        break;
    case MessageKind::Confirmation:
        icon = QMessageBox::Question;
        break;
    }
    QMessageBox box(icon, request.caption, request.text, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    // A button is added only for each flag that is set, and each flag maps to its Qt button
    // through standardButton.
    for (Button b :
         {Button::Yes, Button::No, Button::Ok, Button::Cancel, Button::Abort, Button::Retry, Button::Ignore})
        if (request.buttons.testFlag(b))
            box.addButton(standardButton(b));
    // Answer::None leaves the choice of default button to Qt.
    if (request.defaultAnswer != Answer::None)
        box.setDefaultButton(standardButton(request.defaultAnswer));
    if (!request.detail.isEmpty())
        box.setDetailedText(request.detail);
    // exec() returns the value of the clicked standard button, which answerOf maps back to an
    // Answer.
    return answerOf(box.exec());
}

QString QtDialogService::file(QWidget* parent, const FileRequest& request)
{
    switch (request.mode) {
    case FileRequest::Mode::Open:
        return QFileDialog::getOpenFileName(parent, request.caption, request.directory, request.filter);
    case FileRequest::Mode::Save:
        return QFileDialog::getSaveFileName(parent, request.caption, request.directory, request.filter);
    case FileRequest::Mode::Directory:
        // Directory mode takes no filter.
        return QFileDialog::getExistingDirectory(parent, request.caption, request.directory);
    }
    return {};
}

int QtDialogService::runModal(QDialog& dialog)
{
    return dialog.exec();
}

bool QtDialogService::openDocument(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace dw
