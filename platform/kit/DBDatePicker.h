#pragma once

#include "DBEdit.h"

#include <QDate>

class QCalendarWidget;
class QFrame;

namespace dw {

// A date box on one field with a drop-down calendar. The text is read in the display format (the
// short date format unless a window sets one, e.g. "mm/dd/yyyy"); a year typed with two digits is
// taken from 1950 to 2049. An empty box stores an empty date; a picked date is stored at once.
class DBDatePicker : public DBEdit
{
    Q_OBJECT
public:
    explicit DBDatePicker(QWidget* parent = nullptr);

    // The format as the windows write it ("mm/dd/yyyy": month, day, four-digit year; see qtDateFormat).
    void setDisplayFormat(const QString& format);
    // In Qt's letters; the short date format when none is set.
    QString displayFormat() const;

    // Reads a typed date in the given format, also with a two-digit year (1950..2049) and without
    // leading zeros. Invalid when the text is not a date; empty text gives an invalid date too.
    static QDate parseDate(const QString& text, const QString& format);

    void showCalendar();
    void hideCalendar();
    QCalendarWidget* calendar() const { return calendar_; }

protected:
    QString textFromField(Field* field) const override;
    void writeText(Field* field, const QString& text) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void datePicked(const QDate& date);

    QString format_;
    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
};

} // namespace dw
