/*
 * Turns a date field into editable text and back. textFromField shows the field's date in the
 * display format, and writeText parses typed text through parseDate and stores the date or throws.
 * The calendar popup hands a picked date to DBEdit's pickText, so it is stored at once. The popup
 * frame and calendar are built on first use and kept as children of the box. Parsing tries the
 * display format and looser variants of it, then ISO, then the clock's own parser.
 */
#include "DBDatePicker.h"

#include "DateFormat.h"
#include "Glyphs.h"
#include "base/Clock.h"
#include "base/Error.h"
#include "engine/Field.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace dw {

namespace {
constexpr int PivotYear = 1950;

// Builds the formats parseDate tries, in order: the display format, the same with a two-digit
// year, and, for all-numeric formats, both again with single-letter day and month. For example,
// "MM/dd/yyyy" gives "MM/dd/yyyy", "MM/dd/yy", "M/d/yyyy" and "M/d/yy". removeDuplicates drops
// repeats, as when the format has no "yyyy" and shortYear equals format.
QStringList candidateFormats(const QString& format)
{
    QString shortYear = format;
    if (shortYear.contains(QLatin1String("yyyy")))
        shortYear.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    QStringList out{format, shortYear};
    // Typed without leading zeros; a format with month or weekday names has none to drop.
    if (!format.contains(QLatin1String("MMM")) && !format.contains(QLatin1String("ddd"))) {
        QString loose = format;
        loose.replace(QLatin1String("MM"), QLatin1String("M"))
            .replace(QLatin1String("dd"), QLatin1String("d"));
        QString looseShort = shortYear;
        looseShort.replace(QLatin1String("MM"), QLatin1String("M"))
            .replace(QLatin1String("dd"), QLatin1String("d"));
        out << loose << looseShort;
    }
    out.removeDuplicates();
    return out;
}
} // namespace

DBDatePicker::DBDatePicker(QWidget* parent) : DBEdit(parent)
{
    QAction* drop = addAction(glyphs::dropDown(), QLineEdit::TrailingPosition);
    drop->setToolTip(tr("Show the calendar"));
    connect(drop, &QAction::triggered, this, &DBDatePicker::showCalendar);
}

// Converts the window's letters to Qt's through qtDateFormat and redisplays at once, so the
// current date shows in the new format.
void DBDatePicker::setDisplayFormat(const QString& format)
{
    format_ = qtDateFormat(format);
    showField();
}

QString DBDatePicker::displayFormat() const
{
    return format_.isEmpty() ? Clock::shortDateFormat() : format_;
}

// The first candidate that yields a valid date wins. A candidate without "yyyy" read a two-digit
// year, and years below PivotYear gain 100. So "03/04/49" gives 2049 and "03/04/50" stays 1950.
QDate DBDatePicker::parseDate(const QString& text, const QString& format)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    for (const QString& candidate : candidateFormats(format)) {
        QDate date = QDate::fromString(trimmed, candidate);
        if (!date.isValid())
            continue;
        if (!candidate.contains(QLatin1String("yyyy")) && date.year() < PivotYear)
            date = date.addYears(100); // Qt reads "yy" as 19yy
        return date;
    }
    // When no candidate matches, an ISO year-month-day text is tried, then Clock::parseDate as the
    // last resort. That last result is returned as is, valid or not.
    const QDate iso = QDate::fromString(trimmed, Qt::ISODate);
    return iso.isValid() ? iso : Clock::parseDate(trimmed);
}

QString DBDatePicker::textFromField(Field* field) const
{
    const QDate date = field->asDate();
    return date.isValid() ? date.toString(displayFormat()) : QString();
}

// Blank text clears the field instead of failing. Text that nothing reads throws before the field
// is touched, which leaves DBEdit's change pending.
void DBDatePicker::writeText(Field* field, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        field->clear();
        return;
    }
    const QDate date = parseDate(text, displayFormat());
    if (!date.isValid())
        throw Error(QStringLiteral("'%1' is not a valid date").arg(text.trimmed()));
    field->setAsDate(date);
}

// Does nothing on a read-only box. The Qt::Popup frame opens below the box at its left edge. It
// selects the typed date, or today when the text does not parse.
void DBDatePicker::showCalendar()
{
    if (isReadOnly())
        return;
    if (!popup_) {
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setFrameShape(QFrame::Box);
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(1, 1, 1, 1);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setGridVisible(true);
        layout->addWidget(calendar_);
        // Both a single click and activation (Enter or double click) pick the date.
        connect(calendar_, &QCalendarWidget::clicked, this, &DBDatePicker::datePicked);
        connect(calendar_, &QCalendarWidget::activated, this, &DBDatePicker::datePicked);
    }
    const QDate shown = parseDate(text(), displayFormat());
    calendar_->setSelectedDate(shown.isValid() ? shown : Clock::today());
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    calendar_->setFocus();
}

void DBDatePicker::hideCalendar()
{
    if (popup_)
        popup_->hide();
}

// Hides the popup first, then passes the formatted date to pickText, which writes it to the field
// at once. An invalid date is ignored.
void DBDatePicker::datePicked(const QDate& date)
{
    hideCalendar();
    if (date.isValid())
        pickText(date.toString(displayFormat()));
}

// Alt+Down or F4 opens the calendar and the key goes no further. Other keys, Escape among them,
// keep DBEdit's handling.
void DBDatePicker::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier)) ||
        event->key() == Qt::Key_F4) {
        showCalendar();
        event->accept();
        return;
    }
    DBEdit::keyPressEvent(event);
}

} // namespace dw
