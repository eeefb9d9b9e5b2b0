/*
 * Imports CSV files into the data module's record books. bookFor picks, by table pointer, the
 * caption, the counter tables the hooks also post to, the fields the program fills and an optional
 * per-row check. preview reads the header and a few rows without writing; run checks that every
 * table can take an import, matches the header to fields with matchColumns, then appends, fills
 * (setRow), checks and posts each row inside one TransactionScope with the grids' controls off.
 * Refused rows are listed with their lines; only a run that reaches its end commits, while every
 * other return lets the scope roll back.
 */
#include "CsvImporter.h"

#include "base/Clock.h"
#include "base/CsvReader.h"
#include "base/Error.h"
#include "base/ProgressThrottle.h"
#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Messages.h"
#include "engine/Table.h"
#include "engine/TableReader.h"
#include "engine/TransactionScope.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <memory>
#include <optional>

namespace books {

namespace {

// Keeps the grids and editors on the tables from following every row while the rows go in; they
// read the tables once at the end, however the import ends.
class ControlsOff
{
public:
    // Turning controls off in the constructor and back on in the destructor re-enables them on
    // every way out of run, thrown errors included.
    explicit ControlsOff(const QList<dw::Table*>& tables) : tables_(tables)
    {
        for (dw::Table* table : tables_)
            table->disableControls();
    }
    ~ControlsOff()
    {
        for (dw::Table* table : tables_)
            table->enableControls();
    }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    QList<dw::Table*> tables_;
};

QString cannotOpen(const QString& path, const QFile& file)
{
    return QStringLiteral("Cannot open file %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
}

// A vehicle's history entry belongs to a vehicle of the book: one that the file names in its VIN
// column, or else the vehicle the history grid shows.
std::function<QString(dw::Table&)> vehicleMustExist(dw::Table* vehicles)
{
    // The shared pointer lets every copy of the returned function share one cache; the optional
    // tells "not read yet" from an empty set of VINs.
    auto known = std::make_shared<std::optional<QSet<QString>>>();
    return [vehicles, known](dw::Table& history) -> QString {
        if (!*known) {
            QSet<QString> vins;
            // The VINs are read from the vehicle table's stored rows once, at the first row
            // checked, and reused for every later row.
            dw::TableReader reader(vehicles->directory(), vehicles->tableName());
            reader.setFields({QStringLiteral("VIN")});
            for (reader.start(); !reader.atEnd(); reader.next())
                vins.insert(reader.value(0).toString());
            *known = std::move(vins);
        }
        const QString vin = history.fieldByName(QStringLiteral("VIN"))->asString();
        // A row with an empty VIN is refused before the set is consulted.
        if (vin.isEmpty())
            return QStringLiteral("The row names no vehicle (VIN).");
        if (!(*known)->contains(vin))
            return QStringLiteral("There is no vehicle with VIN '%1'.").arg(vin);
        return {};
    };
}

} // namespace

CsvImporter::CsvImporter(CsvBook book) : book_(std::move(book)) {}

CsvBook CsvImporter::bookFor(TdataMod& data, dw::Table* table)
{
    CsvBook book;
    book.table = table;
    // The book is chosen by comparing pointers with the data module's tables; any other table
    // throws below.
    if (table == data.tbHomeInv) {
        book.caption = QStringLiteral("Household Inventory");
        book.alsoWritten = {data.tbOptions};
        book.setByProgram = {QStringLiteral("InvID"), QStringLiteral("TotCost"), QStringLiteral("TotValue")};
        book.notImported = {QStringLiteral("Photo")};
    } else if (table == data.tbVehicle) {
        book.caption = QStringLiteral("Vehicles");
    } else if (table == data.tbVehHist) {
        book.caption = QStringLiteral("Vehicle History");
        book.alsoWritten = {data.tbOptions};
        book.setByProgram = {QStringLiteral("RecNo")};
        book.checkRow = vehicleMustExist(data.tbVehicle);
    } else if (table == data.tbBooks) {
        book.caption = QStringLiteral("Books");
    } else if (table == data.tbMusic) {
        book.caption = QStringLiteral("Music");
    } else if (table == data.tbCoupon) {
        book.caption = QStringLiteral("Coupons");
        book.alsoWritten = {data.tbOptions};
        book.setByProgram = {QStringLiteral("CouponID")};
    } else if (table == data.tbAccount) {
        book.caption = QStringLiteral("Accounts");
        book.setByProgram = {QStringLiteral("CityStZip")};
    } else if (table == data.tbAddr) {
        book.caption = QStringLiteral("Address Book");
        book.alsoWritten = {data.tbOptions};
        book.setByProgram = {QStringLiteral("Index"), QStringLiteral("Fullname"),
                             QStringLiteral("CityStPost")};
    } else {
        throw dw::Error(QStringLiteral("This list takes no CSV import."));
    }
    return book;
}

QString CsvImporter::noMatchingColumn(const QStringList& header) const
{
    // Spreadsheets set to a language that writes a decimal comma separate fields with semicolons.
    if (header.size() == 1 && header.first().contains(QLatin1Char(';')))
        return QStringLiteral(
            "The fields of the file are separated by semicolons. Save it as CSV with commas "
            "(CSV UTF-8) and try again.");
    return QStringLiteral("No column of the file has the name of a field of %1. The first line of the file "
                          "must name the fields.")
        .arg(book_.caption);
}

QList<CsvImporter::Column> CsvImporter::matchColumns(const QStringList& header) const
{
    QList<Column> columns;
    QSet<dw::Field*> taken;
    for (const QString& name : header) {
        Column column;
        column.name = name;
        // Every header cell yields a Column, matched or not, so column i always lines up with
        // value i of each row.
        column.field = book_.table->findField(name.trimmed());
        if (!column.field)
            column.use = ColumnUse::NoField;
        else if (taken.contains(column.field))
            column.use = ColumnUse::Duplicate;
        else if (book_.setByProgram.contains(column.field->fieldName(), Qt::CaseInsensitive))
            column.use = ColumnUse::SetByProgram;
        else if (book_.notImported.contains(column.field->fieldName(), Qt::CaseInsensitive))
            column.use = ColumnUse::NotImported;
        else
            column.use = ColumnUse::Field;
        // SetByProgram and NotImported fields are taken too, so a second column naming the same
        // field is marked Duplicate rather than used.
        if (column.field)
            taken.insert(column.field);
        columns.append(column);
    }
    return columns;
}

CsvImporter::Preview CsvImporter::preview(const QString& path, int rows)
{
    Preview preview;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        preview.error = cannotOpen(path, file);
        return preview;
    }
    dw::CsvReader reader(file);
    try {
        QStringList header;
        if (!reader.readRecord(header)) {
            preview.error = QStringLiteral("The file is empty.");
            return preview;
        }
        preview.columns = matchColumns(header);
        for (const Column& column : preview.columns)
            if (column.use == ColumnUse::NoField || column.use == ColumnUse::Duplicate)
                preview.unmatched << column.name;
        const bool anyField = std::any_of(preview.columns.cbegin(), preview.columns.cend(),
                                          [](const Column& c) { return c.use == ColumnUse::Field; });
        // The error is set but rows are still read, so the preview also shows a file that cannot
        // be imported.
        if (!anyField)
            preview.error = noMatchingColumn(header);
        QStringList values;
        // Reading stops once `rows` rows are held; a count of 0 reads none.
        while (preview.rows.size() < rows && reader.readRecord(values)) {
            preview.rows << values;
            preview.lines << reader.recordLine();
        }
    } catch (const dw::Error& e) {
        // A damaged record ends the preview, keeping the columns and rows read before it.
        preview.error = e.message();
    }
    return preview;
}

QString CsvImporter::setRow(const QList<Column>& columns, const QStringList& values)
{
    for (int i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        // A row with fewer values than columns leaves the remaining fields as well as empty cells
        // at a new row's values: with five columns and three values, fields four and five stay as
        // the append made them.
        if (column.use != ColumnUse::Field || i >= values.size() || values[i].isEmpty())
            continue; // an empty cell leaves the field as a new row has it
        dw::Field* field = column.field;
        const QString& text = values[i];
        try {
            switch (field->type()) {
            case dw::FieldType::Alpha:
                // Too long is refused, not cut: "Hello world" (11 characters) in a field of size
                // 10 returns this reason.
                if (text.size() > field->size())
                    return QStringLiteral("%1 holds at most %2 characters; the value has %3.")
                        .arg(field->fieldName())
                        .arg(field->size())
                        .arg(text.size());
                field->setValue(text);
                break;
            case dw::FieldType::Date: {
                // An ISO date is set as a date; any other text must pass Clock::parseDate and is
                // then handed to the field to convert.
                const QDate iso = QDate::fromString(text.trimmed(), Qt::ISODate);
                if (iso.isValid()) {
                    field->setAsDate(iso);
                    break;
                }
                if (!dw::Clock::parseDate(text).isValid())
                    return QStringLiteral("'%1' is not a valid date for field '%2'.")
                        .arg(text, field->fieldName());
                field->setValue(text);
                break;
            }
            default:
                field->setValue(text);
            }
        } catch (const dw::Error& e) {
            // A conversion error becomes the row's reason; the fields after it in the row are not
            // set.
            return e.message();
        }
    }
    return {};
}

CsvImporter::Result CsvImporter::run(const QString& path)
{
    Result result;
    dw::Table& table = *book_.table;
    QList<dw::Table*> tables{&table};
    tables += book_.alsoWritten;
    // Every table, counters included, is checked before the file is opened, so a closed or edited
    // table throws without reading anything.
    for (dw::Table* t : tables) {
        if (!t->isActive())
            throw dw::Error(QString::fromLatin1(dw::msg::ClosedDataset));
        if (t->isEditing())
            throw dw::Error(QStringLiteral("Save or cancel the changes being made before importing into %1.")
                                .arg(book_.caption));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = cannotOpen(path, file);
        return result;
    }
    const qint64 size = file.size();
    dw::CsvReader reader(file);
    QStringList header;
    try {
        if (!reader.readRecord(header)) {
            result.error = QStringLiteral("The file is empty.");
            return result;
        }
    } catch (const dw::Error& e) {
        result.error = e.message();
        return result;
    }
    const QList<Column> columns = matchColumns(header);
    if (std::none_of(columns.cbegin(), columns.cend(),
                     [](const Column& c) { return c.use == ColumnUse::Field; })) {
        result.error = noMatchingColumn(header);
        return result;
    }

    // quiet is built before scope, so it is destroyed after it: the commit or rollback happens
    // before the controls read the tables again.
    const ControlsOff quiet(tables);
    dw::TransactionScope scope(tables);
    dw::ProgressThrottle throttle;
    int imported = 0;
    QStringList values;
    try {
        while (reader.readRecord(values)) {
            // The throttle limits how often the observer is asked; its false cancels, and leaving
            // without commit rolls the scope back.
            if (progress_ && throttle.due() && !progress_(reader.bytesRead(), size)) {
                result.cancelled = true;
                result.refused.clear();
                return result; // the scope rolls back
            }
            QString reason;
            // More values than the header names refuses the row; fewer are allowed and fill only
            // the columns they reach.
            if (values.size() > header.size()) {
                reason = QStringLiteral("The row has %1 fields; the first line names %2.")
                             .arg(values.size())
                             .arg(header.size());
            } else {
                try {
                    table.append();
                    reason = setRow(columns, values);
                    if (reason.isEmpty() && book_.checkRow)
                        reason = book_.checkRow(table);
                    if (reason.isEmpty()) {
                        table.post();
                        ++imported;
                    }
                } catch (const dw::Error& e) {
                    reason = e.message();
                }
                // A refused row, or one whose post failed, is still being edited; cancel removes
                // it before the next append, while a posted row is no longer editing.
                if (table.isEditing())
                    table.cancel();
            }
            if (!reason.isEmpty())
                result.refused.append({reader.recordLine(), reason});
        }
    } catch (const dw::Error& e) {
        // The file is damaged or cannot be read: nothing of it is written.
        result.error = e.message();
        result.refused.clear();
        return result;
    }
    // The last call reports the whole file read and still lets the user cancel before anything is
    // committed.
    if (progress_ && !progress_(size, size)) {
        result.cancelled = true;
        result.refused.clear();
        return result;
    }
    // The only commit; imported counts just the rows that were posted.
    scope.commit();
    result.imported = imported;
    return result;
}

} // namespace books
