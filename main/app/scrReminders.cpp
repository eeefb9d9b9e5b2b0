/*
 * Shows the rows that reminders::dueItems reports as due, each opening its record in the window
 * that edits it. showDue is the entry point: it needs the data module, skips the day when the
 * ini's NotShownOn entry holds today's date, fills the list through setItems and brings the window
 * forward. items_ and the list rows are kept in the same order, so a list row number is also an
 * index into items_. The check box writes or clears today's date in the same ini, and Open or a
 * double-click hands the current row to openItem.
 */
#include "scrReminders.h"

#include "IniFile.h"
#include "SettingsKeys.h"
#include "base/Clock.h"
#include "dmDwell.h"
#include "engine/Table.h"
#include "kit/ActionGuard.h"
#include "kit/DialogService.h"
#include "scrAddr.h"
#include "scrCoupon.h"
#include "scrInvEdit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfmReminders* fmReminders = nullptr;

namespace {

QString todayText()
{
    // The stored NotShownOn entry and today are compared as plain strings, so both sides must come
    // from this one ISO form.
    return dw::Clock::today().toString(Qt::ISODate);
}

} // namespace

TfmReminders::TfmReminders(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmReminders"));
    setWindowTitle(QString::fromLatin1(Caption));
    resize(560, 300);

    lblReminders =
        new QLabel(QStringLiteral("These dates need your attention (double-click a line to open it):"), this);
    lblReminders->setObjectName(QStringLiteral("lblReminders"));
    lbReminders = new QListWidget(this);
    lbReminders->setObjectName(QStringLiteral("lbReminders"));
    cbNotToday = new QCheckBox(QString::fromLatin1(NotTodayCaption), this);
    cbNotToday->setObjectName(QStringLiteral("cbNotToday"));
    btnOpen = new QPushButton(QStringLiteral("Open"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    setDefaultButton(btnOpen);
    setCancelButton(btnClose);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbNotToday);
    buttons->addStretch(1);
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblReminders);
    layout->addWidget(lbReminders, 1);
    layout->addLayout(buttons);

    dw::connectGuarded(btnOpen, &QPushButton::clicked, this, &TfmReminders::btnOpenClick);
    dw::connectGuarded(btnClose, &QPushButton::clicked, this, &TfmReminders::btnCloseClick);
    dw::connectGuarded(cbNotToday, &QCheckBox::clicked, this, &TfmReminders::cbNotTodayClick);
    dw::connectGuarded(lbReminders, &QListWidget::itemDoubleClicked, this,
                       &TfmReminders::lbRemindersDblClick);
}

TfmReminders::~TfmReminders()
{
    // Clears the global only when it names this window, so destroying some other instance leaves
    // the registered one in place.
    if (fmReminders == this)
        fmReminders = nullptr;
}

QString TfmReminders::iniPath() const
{
    return dw::settings::filePath(programDirectory_);
}

bool TfmReminders::showDue(const QString& programDirectory)
{
    // Kept before any early return because iniPath, which cbNotTodayClick also uses, builds on it.
    programDirectory_ = programDirectory;
    if (!dataMod)
        return false;
    namespace keys = dw::settings;
    const dw::IniFile ini(iniPath());
    // Only today's date stops the showing; an earlier date or an empty value no longer matches, so
    // the choice lapses by itself on the next day.
    if (ini.readText(QString::fromLatin1(keys::Reminders), QString::fromLatin1(keys::NotShownOn),
                     QString()) == todayText())
        return false;
    const QList<reminders::DueItem> due =
        reminders::dueItems(dataMod->tbHomeInv->directory(), dw::Clock::today());
    if (due.isEmpty())
        return false;
    setItems(due);
    // Each showing starts with the box cleared; its signals are blocked while it is reset, so the
    // ini is written only when the user clicks it.
    const QSignalBlocker quiet(cbNotToday);
    cbNotToday->setChecked(false);
    show();
    raise();
    activateWindow();
    return true;
}

void TfmReminders::setItems(const QList<reminders::DueItem>& items)
{
    // The rows are copied and listed in the order given, which keeps row n of the list and
    // items_[n] the same reminder.
    items_ = items;
    lbReminders->clear();
    for (const reminders::DueItem& item : items_)
        lbReminders->addItem(reminders::describe(item));
    // Selecting the first row lets Open work before the user picks a line.
    if (!items_.isEmpty())
        lbReminders->setCurrentRow(0);
}

void TfmReminders::btnOpenClick()
{
    openItem(lbReminders->currentRow());
}

void TfmReminders::lbRemindersDblClick()
{
    openItem(lbReminders->currentRow());
}

void TfmReminders::cbNotTodayClick()
{
    namespace keys = dw::settings;
    dw::IniFile ini(iniPath());
    // Checked writes today's date; unchecked writes an empty value, which never equals todayText,
    // so showDue shows the window again.
    ini.writeText(QString::fromLatin1(keys::Reminders), QString::fromLatin1(keys::NotShownOn),
                  cbNotToday->isChecked() ? todayText() : QString());
}

void TfmReminders::btnCloseClick()
{
    close();
}

void TfmReminders::openItem(int row)
{
    // currentRow is -1 when nothing is selected; that and any row past items_ do nothing.
    if (row < 0 || row >= items_.size() || !dataMod)
        return;
    const reminders::DueItem& item = items_.at(row);
    dw::Table* table = nullptr;
    QWidget* window = nullptr;
    QString keyField;
    QString book;
    switch (item.kind) {
    case reminders::Kind::Warranty:
        table = dataMod->tbHomeInv;
        window = fmInvenEdit;
        keyField = QStringLiteral("InvID");
        book = QStringLiteral("inventory");
        break;
    case reminders::Kind::Coupon:
        table = dataMod->tbCoupon;
        window = fmCoupon;
        keyField = QStringLiteral("CouponID");
        book = QStringLiteral("coupon organizer");
        break;
    case reminders::Kind::Birthday:
    case reminders::Kind::Anniversary:
        table = dataMod->tbAddr;
        window = fmAddr;
        keyField = QStringLiteral("Index");
        book = QStringLiteral("address book");
        break;
    }
    // The target window is a global that may not exist yet; then nothing opens.
    if (!table || !window)
        return;
    // locate positions the table on the row whose key field holds item.key; when it fails the user
    // is told, with the book's wording from the switch, and nothing opens.
    if (!table->locate(keyField, item.key)) {
        dw::DialogService::information(
            QStringLiteral("%1 is not in the %2 as it is shown now: it was deleted, or a filter hides it.")
                .arg(item.name.isEmpty() ? QStringLiteral("The record") : item.name, book),
            this);
        return;
    }
    // A date in the address book is on the page that holds the important dates.
    if (window == fmAddr && fmAddr->PageControl1 && fmAddr->tsAdditionalData)
        fmAddr->PageControl1->setCurrentWidget(fmAddr->tsAdditionalData);
    // Show, raise and activate together bring the window to the front even when it is already open
    // behind others.
    window->show();
    window->raise();
    window->activateWindow();
}
