#pragma once

#include "DueReminders.h"
#include "kit/RecordWindow.h"

#include <QList>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// What falls due soon, shown once at the start after the backup reminder: warranties, coupons,
// birthdays and anniversaries with a card to send (DueReminders). Each line opens its record in the
// inventory editor, the coupon organizer or the address book. Nothing is shown when nothing is due,
// or when the user asked earlier the same day not to see it again ("Do not show again today", kept
// in dwell.ini).
class TfmReminders : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmReminders(QWidget* parent = nullptr);
    ~TfmReminders() override;

    static constexpr const char* Caption = "Reminders";
    static constexpr const char* NotTodayCaption = "Do not show again today";

    // Reads what is due from the tables and shows the window when there is anything and it is not
    // turned off for today in the dwell.ini of `programDirectory`. True when it is shown.
    bool showDue(const QString& programDirectory);
    // The lines shown, soonest first.
    void setItems(const QList<reminders::DueItem>& items);
    const QList<reminders::DueItem>& items() const { return items_; }

    QLabel* lblReminders;
    QListWidget* lbReminders;
    QCheckBox* cbNotToday;
    QPushButton *btnOpen, *btnClose;

public slots:
    // Shows the record of the chosen line in its window, positioned on it.
    void btnOpenClick();
    void lbRemindersDblClick();
    void cbNotTodayClick();
    void btnCloseClick();

public:
    void openItem(int row);

private:
    QString iniPath() const;

    QString programDirectory_;
    QList<reminders::DueItem> items_;
};

extern TfmReminders* fmReminders;
