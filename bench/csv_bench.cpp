// The CSV export and import of the household inventory: 10,000 items with every field filled (the
// description as formatted text) written to a CSV file as the grid's "Export to CSV…" writes it, then
// read back into the emptied inventory as "Import from CSV…" reads it, every row through the data
// module's hooks in one transaction. Prints seconds, rows per second, the file's size and the peak
// memory after each step.
#include "BenchProgramDirectory.h"
#include "BenchTiming.h"
#include "CsvImporter.h"
#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TransactionScope.h"
#include "kit/CsvExport.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

constexpr int Items = 10000;

// Appends Items rows to the inventory inside one transaction scope that spans both the items table
// and tbOptions, committed once after the last post. Several values carry commas or double quotes,
// which a CSV writer has to quote: the room "Bedroom, master", the item text, and the
// description's HTML.
void fillInventory(TdataMod& data)
{
    dw::Table& items = *data.tbHomeInv;
    dw::TransactionScope scope({&items, data.tbOptions});
    const char* rooms[] = {"Kitchen", "Attic", "Living Room", "Garage", "Bedroom, master"};
    for (int i = 0; i < Items; ++i) {
        items.append();
        // Each call looks the field up by name again, so every row costs about thirty name lookups
        // besides the value writes.
        auto set = [&items](const char* field, const QVariant& value) {
            items.fieldByName(QString::fromLatin1(field))->setValue(value);
        };
        set("Status", "In use");
        set("Item", QStringLiteral("Item %1, \"model\" %2").arg(i).arg(i % 97));
        set("Category", "Electronics");
        set("Condition", "Good");
        set("Room", rooms[i % 5]);
        set("Manufact", "Acme Manufacturing");
        set("Model", QStringLiteral("M-%1").arg(i % 500));
        set("ModelNum", QStringLiteral("MN%1").arg(i));
        set("SerialNum", QStringLiteral("SN-%1-%2").arg(i).arg(i * 7919 % 100000));
        set("DatePurch", QDate(2000, 1, 1).addDays(i % 8000));
        set("PlacePurch", "Hardware store");
        set("Quantity", 1 + i % 4);
        set("CostEA", 10.25 + i % 1000);
        set("ValueEA", 8.5 + i % 900);
        set("Receipt", i % 2 == 0);
        set("ApprBy", "Appraiser");
        set("ApprDate", QDate(2020, 6, 1));
        set("ApprValue", 99.99);
        set("Insured", true);
        set("WarrantyType", "Full");
        set("WarrandyDate", QDate(2026, 1, 1).addDays(i % 365));
        set("IPolicy", "HOME-1");
        set("Desc",
            QStringLiteral("<!DOCTYPE HTML><html><body><p>Bought for the <b>%1</b>.</p><p>Second line, "
                           "with a comma and \"quotes\".</p></body></html>")
                .arg(rooms[i % 5]));
        // Fills the six custom fields User01 to User06 with "custom 1" to "custom 6".
        for (int u = 1; u <= 6; ++u)
            set(qPrintable(QStringLiteral("User0%1").arg(u)), QStringLiteral("custom %1").arg(u));
        items.post();
    }
    // The single commit covers all 10,000 posts to both tables in the scope.
    scope.commit();
}

} // namespace

int main(int argc, char** argv)
{
    BenchProgramDirectory program;
    QApplication app(argc, argv);
    BenchDialogs dialogs;
    dw::DialogService::install(&dialogs);
    program.createTables();
    program.registerAlias();
    TdataMod data(program.path);
    // The global dataMod points at this stack module while it lives and is reset to null before
    // main returns and the module is destroyed.
    dataMod = &data;
    data.DataModuleCreate();

    fillInventory(data);
    dw::Table& items = *data.tbHomeInv;
    items.first();
    std::printf("CSV export and import of %d inventory items (every field filled)\n", items.recordCount());
    std::printf("peak memory after filling the inventory: %.1f MiB\n", peakMemoryMiB());

    const QString path = QDir(program.path).filePath(QStringLiteral("inventory.csv"));
    QElapsedTimer timer;
    timer.start();
    // writeFile returns the number of rows written; the rows-per-second figure below is derived
    // from it.
    const qint64 written = dw::CsvExport(items).writeFile(path);
    const double exportMs = msSince(timer);
    report("export of the inventory to CSV", exportMs, 3000);
    // For example, 10,000 rows exported in 500 ms gives 10000 / 0.5 = 20,000 rows/s.
    std::printf("  %lld rows, %.1f MiB file, %.0f rows/s; peak memory %.1f MiB\n",
                static_cast<long long>(written), double(QFileInfo(path).size()) / (1024 * 1024),
                double(written) / (exportMs / 1000), peakMemoryMiB());

    // Empties the inventory and clears the NextInvNo field in the options row, so the import
    // starts from an empty table and a cleared counter.
    items.emptyTable();
    data.tbOptions->edit();
    data.tbOptions->fieldByName(QStringLiteral("NextInvNo"))->clear();
    data.tbOptions->post();

    books::CsvImporter importer(books::CsvImporter::bookFor(data, &items));
    qint64 progressCalls = 0;
    // The observer returns true on every call and only counts how often it is called; that count
    // is printed after the run.
    importer.setProgressObserver([&progressCalls](qint64, qint64) {
        ++progressCalls;
        return true;
    });
    timer.restart();
    const books::CsvImporter::Result result = importer.run(path);
    const double importMs = msSince(timer);
    std::printf("%-58s %8.1f ms\n", "import of the file into the emptied inventory", importMs);
    // The error suffix appears only when result.error is non-empty; refused rows are reported as a
    // count.
    std::printf(
        "  %d rows imported, %lld refused%s, %.0f rows/s, %lld progress reports; peak memory %.1f MiB\n",
        result.imported, static_cast<long long>(result.refused.size()),
        result.error.isEmpty() ? "" : qPrintable(QStringLiteral(" (error: %1)").arg(result.error)),
        double(result.imported) / (importMs / 1000), static_cast<long long>(progressCalls), peakMemoryMiB());
    dataMod = nullptr;
    // The exit status is 0 only when every generated item came back through the import.
    return result.imported == Items ? 0 : 1;
}
