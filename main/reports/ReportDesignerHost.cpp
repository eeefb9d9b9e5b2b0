#include "ReportDesignerHost.h"

#include "EngineDataProvider.h"
#include "kit/DialogService.h"

#include <QDir>
#include <QUrl>

namespace dw::reports {

namespace {
const char* const Caption = "ReportBuilder";

QSize& designerSizeOfTheRun()
{
    static QSize size(600, 400);
    return size;
}
} // namespace

QSize ReportDesignerHost::designerSize() const
{
    return designerSizeOfTheRun();
}

void ReportDesignerHost::setDesignerSize(const QSize& size)
{
    designerSizeOfTheRun() = size;
}

ReportDesignerHost::ReportDesignerHost(ReportRepository& repository, const TdataMod* module)
    : repository_(repository), module_(module), store_(repository), dictionary_(repository.directory())
{
}

report::DesignerHost::Choice ReportDesignerHost::ask(QWidget* parent, const QString& text, bool withCancel)
{
    Buttons buttons = Button::Yes | Button::No;
    if (withCancel)
        buttons |= Button::Cancel;
    switch (DialogService::ask(text, buttons, Answer::Yes, parent, QString::fromLatin1(Caption))) {
    case Answer::Yes:
        return Choice::Yes;
    case Answer::No:
        return Choice::No;
    default:
        // A closed box is a No where there is no Cancel.
        return withCancel ? Choice::Cancel : Choice::No;
    }
}

void ReportDesignerHost::showError(QWidget* parent, const QString& text)
{
    DialogService::error(text, parent);
}

int ReportDesignerHost::runModal(QDialog& dialog)
{
    return DialogService::instance().runModal(dialog);
}

std::shared_ptr<report::ReportDataProvider> ReportDesignerHost::dataProvider()
{
    return std::make_shared<EngineDataProvider>(repository_.directory(), module_);
}

void ReportDesignerHost::openManual()
{
    // As the main window's Help does: the bare name, found in the current directory.
    DialogService::instance().openDocument(
        QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("ReportManager.pdf"))));
}

} // namespace dw::reports
