/*
 * Turns the checker's progress into packed records for the program's callback and keeps the
 * windows painted while it works. start, report and rowProgress send only while the run is not
 * stopped, and a false answer from the callback sets stopped_ for good; finish sends in any case.
 * report remembers the kind, table and action, so rowProgress can send them again later with a row
 * count as the action text.
 */
#include "ProgressReporter.h"

#include <QCoreApplication>

namespace dw::scan {

namespace {
constexpr qint64 RecordIntervalMs = 150;
constexpr qint64 RowsBetweenClockReads = 256;

// Converts the text to the local 8-bit encoding and writes a length byte plus at most 255 bytes.
// All 256 bytes of the short string are copied, so target must hold 256 bytes, as tableName and
// action do.
void fill(std::uint8_t* target, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    const ShortString s = shortString(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    std::memcpy(target, s.data(), s.size());
}
} // namespace

ProgressReporter::ProgressReporter(ProgressCallback callback, int tableCount)
    : callback_(callback), tableCount_(tableCount)
{
    paint_.restart();
    sinceRecord_.start();
}

bool ProgressReporter::send(ProgressKind kind, int tableNumber, const QString& tableName,
                            const QString& action)
{
    TableCheckProgress record{};
    record.kind = std::uint8_t(kind);
    record.tableCount = tableCount_;
    record.tableNumber = tableNumber;
    fill(record.tableName, tableName);
    fill(record.action, action);
    // Without a callback the run always goes on. Restarting sinceRecord_ after every record makes
    // rowProgress wait a full interval before it sends the next one.
    const bool goOn = callback_ ? callback_(&record) : true;
    sinceRecord_.restart();
    processEvents();
    return goOn;
}

void ProgressReporter::processEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    paint_.restart();
}

void ProgressReporter::keepPainted()
{
    if (paint_.due())
        processEvents();
}

void ProgressReporter::start()
{
    if (!send(ProgressKind::Start, 0, QString(), QString()))
        stopped_ = true;
}

void ProgressReporter::finish()
{
    send(ProgressKind::Finish, tableNumber_, tableName_, QString());
}

bool ProgressReporter::report(ProgressKind kind, int tableNumber, const QString& tableName,
                              const QString& action)
{
    if (stopped_)
        return false;
    kind_ = kind;
    tableNumber_ = tableNumber;
    tableName_ = tableName;
    action_ = action;
    if (!send(kind, tableNumber, tableName, action))
        stopped_ = true;
    return !stopped_;
}

bool ProgressReporter::rowProgress(qint64 done, qint64 total)
{
    if (stopped_)
        return false;
    // Only every 256th value of done (0, 256, 512, ...) gets past here, so the clocks are read
    // rarely.
    if (done % RowsBetweenClockReads != 0)
        return true;
    // A record repeating the kind of a damaged table would ask the repair question again, so the
    // rebuild of a damaged table only keeps the windows painted.
    if (kind_ != ProgressKind::Fix && sinceRecord_.elapsed() >= RecordIntervalMs) {
        // With action "A", done 512 and total 2000 this gives "A: 512 of 2000 rows"; a total of 0
        // or less drops the "of" part.
        const QString text = total > 0 ? QStringLiteral("%1: %2 of %3 rows").arg(action_).arg(done).arg(total)
                                       : QStringLiteral("%1: %2 rows").arg(action_).arg(done);
        if (!send(kind_, tableNumber_, tableName_, text))
            stopped_ = true;
    } else {
        keepPainted();
    }
    return !stopped_;
}

} // namespace dw::scan
