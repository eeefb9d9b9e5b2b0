#include "ReportDesignerHost.h"

#include "EngineDataProvider.h"
#include "IniFile.h"
#include "Manuals.h"
#include "SettingsKeys.h"
#include "base/Error.h"
#include "kit/DialogService.h"

namespace dw::reports {

namespace {
const char* const Caption = "ReportBuilder";

const QSize StartSize(600, 400);

// A size that fits no screen is a damaged setting, not the user's choice.
bool plausible(const QSize& size)
{
    return size.width() >= 200 && size.height() >= 150 && size.width() <= 20000 && size.height() <= 20000;
}
} // namespace

// The designer's size lives in dwell.ini beside the main window's position, so it is the user's from
// one run to the next.
QSize ReportDesignerHost::designerSize() const
{
    namespace keys = settings;
    const IniFile ini(keys::filePath(repository_.directory()));
    const QString section = QString::fromLatin1(keys::ReportBuilder);
    const QSize stored(int(ini.readInteger(section, QString::fromLatin1(keys::Width), 0)),
                       int(ini.readInteger(section, QString::fromLatin1(keys::Height), 0)));
    return plausible(stored) ? stored : StartSize;
}

void ReportDesignerHost::setDesignerSize(const QSize& size)
{
    if (!plausible(size))
        return;
    namespace keys = settings;
    IniFile ini(keys::filePath(repository_.directory()));
    const QString section = QString::fromLatin1(keys::ReportBuilder);
    try {
        ini.writeInteger(section, QString::fromLatin1(keys::Width), size.width());
        ini.writeInteger(section, QString::fromLatin1(keys::Height), size.height());
    } catch (const Error&) {
        // A settings file that cannot be written costs only the remembered size; the designer is
        // closing and its layout is already saved or dropped, so no box interrupts that.
    }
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
    // From the program directory, as the main window's Help does, whatever the current directory.
    Manuals::open(repository_.directory(), Manuals::designerManual());
}

} // namespace dw::reports
