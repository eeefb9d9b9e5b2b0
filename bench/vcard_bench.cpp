// The address book's vCard exchange over 10,000 people: the export of the view, the reading and
// mapping of the file (all that happens before the preview shows), and the import into an empty address
// book through the data module, which numbers every person. Prints its figures.
#include "BenchProgramDirectory.h"
#include "BenchTiming.h"
#include "VCardImporter.h"
#include "VCardReader.h"
#include "VCardWriter.h"
#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TransactionScope.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

// Number of people that fill writes and that the figures describe.
constexpr int People = 10000;
constexpr double TargetMs = 3000; // as for the other exchange formats over 10,000 rows

// Builds each person as a VCardPerson and copies it into a newly appended row, all in one
// transaction over tbAddr and tbOptions. For example, i = 5 gives Lastname5, no second address
// line (5 % 3 is non-zero), postal code 62705 and birth date 1945-06-06. Last names repeat every
// 977 people.
void fill(TdataMod& data)
{
    dw::TransactionScope scope({data.tbAddr, data.tbOptions});
    for (int i = 0; i < People; ++i) {
        books::VCardPerson p;
        p.firstName = QStringLiteral("Firstname%1").arg(i);
        p.lastName = QStringLiteral("Lastname%1").arg(i % 977);
        p.address1 = QStringLiteral("%1 Orchard Lane").arg(i);
        p.address2 = i % 3 ? QString() : QStringLiteral("Apartment %1").arg(i % 40);
        p.city = QStringLiteral("Springfield");
        p.state = QStringLiteral("IL");
        p.postal = QStringLiteral("627%1").arg(i % 100, 2, 10, QLatin1Char('0'));
        p.country = QStringLiteral("USA");
        p.email = QStringLiteral("person%1@example.com").arg(i);
        p.homePh = QStringLiteral("217-555-%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
        p.workPh = i % 2 ? QStringLiteral("217-555-0100") : QString();
        p.workExt = i % 2 ? QString::number(i % 500) : QString();
        p.birthDate = QDate(1940 + i % 60, 1 + i % 12, 1 + i % 28);
        p.notes = QStringLiteral("Met at the farmers' market, year %1;\nlikes tea, not coffee.").arg(i);
        data.tbAddr->append();
        p.assignTo(*data.tbAddr);
        data.tbAddr->post();
    }
    scope.commit();
}

} // namespace

int main(int argc, char** argv)
{
    BenchProgramDirectory source;
    QApplication app(argc, argv);
    source.createTables();
    source.registerAlias();
    auto sourceData = std::make_unique<TdataMod>(source.path);
    // dataMod points at this module only while it lives; it is cleared right after the reset
    // below, so no pointer to a destroyed module remains.
    dataMod = sourceData.get();
    sourceData->DataModuleCreate();
    fill(*sourceData);

    const QString file = source.path + QStringLiteral("people.vcf");
    QElapsedTimer timer;
    timer.start();
    const int written = books::VCardWriter::exportView(*sourceData->tbAddr, file);
    const double exportMs = msSince(timer);
    std::printf("%d people, %.1f MB of vCard\n", written, double(QFileInfo(file).size()) / (1024 * 1024));
    // report is called before met is tested in the later lines, so every figure is printed even
    // after a target has been missed.
    bool met = report("export of the view", exportMs, TargetMs);
    sourceData.reset();
    dataMod = nullptr;

    // A second, empty program directory, so the import numbers people into a fresh address book
    // and not into the exported one.
    BenchProgramDirectory target;
    target.createTables();
    target.registerAlias();
    auto targetData = std::make_unique<TdataMod>(target.path);
    dataMod = targetData.get();
    targetData->DataModuleCreate();
    timer.restart();
    // Reading and planning are timed together as the one span before the preview.
    const QList<books::VCard> cards = books::VCardReader::readFile(file);
    const books::VCardImporter::Plan plan = books::VCardImporter::plan(cards, *targetData->tbAddr);
    const double planMs = msSince(timer);
    met = report("reading and mapping the file (before the preview)", planMs, TargetMs) && met;
    timer.restart();
    const int imported =
        books::VCardImporter::write(plan.people, *targetData->tbAddr, *targetData->tbOptions);
    const double writeMs = msSince(timer);
    met = report("import into an empty address book, numbered", writeMs, TargetMs) && met;
    // The refused count comes from the plan, and NextAddrNo shows where the numbering stopped
    // after the write.
    std::printf("%d people imported, %lld refused, counter at %lld\n", imported, qint64(plan.refused.size()),
                targetData->tbOptions->fieldByName(QStringLiteral("NextAddrNo"))->asInteger());
    std::fflush(stdout);
    // The module is destroyed and the global is cleared before the exit status is returned.
    targetData.reset();
    dataMod = nullptr;
    return met ? 0 : 1;
}
