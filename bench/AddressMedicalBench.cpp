/*
 * Benchmarks the address book and medical records windows on a large synthetic household. `fill`
 * writes the rows straight into the tables of a directory in two transactions. Once the data
 * module and windows exist, `measure` times the opening of three windows and forty Next steps in
 * two of them, checking after each step that the detail tables followed. Each figure goes through
 * the caller's `Report`, and any failed check ends the run with false.
 */
#include "AddressMedicalBench.h"

#include "BenchTiming.h"

#include "MakeDB.h"
#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TransactionScope.h"
#include "kit/DBGrid.h"
#include "kit/DBNavigator.h"
#include "scrAddr.h"
#include "scrMedImmunizations.h"
#include "scrMedRecords.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace addressmedical {

namespace {

// These counts are also what `measure` checks: each person must show `CardYears` card rows, and
// each member four lists of `RowsPerList` rows.
constexpr int People = 10000;
constexpr int CardYears = 5;
constexpr int Members = 500;
constexpr int RowsPerList = 10;

// Zero-padded to five digits, so 42 gives "First00042" and names sort in index order.
QString firstName(int i)
{
    return QStringLiteral("First%1").arg(i, 5, 10, QLatin1Char('0'));
}
QString lastName(int i)
{
    return QStringLiteral("Last%1").arg(i, 5, 10, QLatin1Char('0'));
}

} // namespace

void fill(const QString& dir)
{
    auto open = [&dir](const char* name) {
        auto t = std::make_unique<dw::Table>(dw::schema::table(QString::fromLatin1(name)));
        t->setDirectory(dir);
        t->open();
        return t;
    };
    // The address tables are filled and committed in their own scope before the medical tables are
    // opened.
    auto people = open("Addr.DB"), cards = open("Addrcard.db");
    {
        dw::TransactionScope scope({people.get(), cards.get()});
        for (int i = 1; i <= People; ++i) {
            people->append();
            people->fieldByName("Index")->setAsInteger(i);
            people->fieldByName("FirstName")->setAsString(firstName(i));
            people->fieldByName("LastName")->setAsString(lastName(i));
            people->fieldByName("Fullname")->setAsString(lastName(i) + QStringLiteral(", ") + firstName(i));
            people->fieldByName("Address1")->setAsString(QStringLiteral("%1 Main Street").arg(i));
            people->fieldByName("City")->setAsString(QStringLiteral("Springfield"));
            people->fieldByName("State")->setAsString(QStringLiteral("IL"));
            // Postal codes cycle through 100 values: person 7 gets "62707" and person 100 gets
            // "62700".
            people->fieldByName("Postal")->setAsString(
                QStringLiteral("627%1").arg(i % 100, 2, 10, QLatin1Char('0')));
            people->fieldByName("WorkPh")->setAsString(
                QStringLiteral("555-%1").arg(i, 5, 10, QLatin1Char('0')));
            people->fieldByName("SendHoliday")->setAsBoolean(true);
            people->post();
            for (int y = 0; y < CardYears; ++y) {
                cards->append();
                cards->fieldByName("INDEX")->setAsInteger(i);
                cards->fieldByName("YEAR")->setAsInteger(2019 + y);
                cards->fieldByName("SENT")->setAsBoolean(true);
                // Received alternates by year and person: person 1 has 2020 and 2022 received,
                // while person 2 has 2019, 2021 and 2023.
                cards->fieldByName("RECEIVED")->setAsBoolean((i + y) % 2 == 0);
                cards->post();
            }
        }
        scope.commit();
    }

    auto base = open("MRBase.DB"), doctors = open("MRDoctors.DB"), meds = open("MRMeds.DB"),
         history = open("MRHistory.db"), contacts = open("MREmerContact.DB");
    dw::TransactionScope scope({base.get(), doctors.get(), meds.get(), history.get(), contacts.get()});
    for (int m = 1; m <= Members; ++m) {
        const QString name = QStringLiteral("Member %1").arg(m, 3, 10, QLatin1Char('0'));
        base->append();
        base->fieldByName("Name")->setAsString(name);
        base->fieldByName("Phone")->setAsString(QStringLiteral("555-0100"));
        base->fieldByName("MI_Name")->setAsString(QStringLiteral("Prairie State Health"));
        base->post();
        for (int r = 0; r < RowsPerList; ++r) {
            // Every member's doctors are people of the address book.
            const int person = (m * RowsPerList + r) % People + 1;
            doctors->append();
            doctors->fieldByName("Name")->setAsString(name);
            doctors->fieldByName("DrName")->setAsString(lastName(person) + QStringLiteral(", ") +
                                                        firstName(person));
            doctors->fieldByName("Kind")->setAsString(QStringLiteral("Physician"));
            doctors->post();
            meds->append();
            meds->fieldByName("Name")->setAsString(name);
            // Rows pair up: rows 0 and 1 fall on 1 January with prescriptions 1 and 2, and rows 2
            // and 3 on 2 January.
            meds->fieldByName("PerDate")->setAsDate(QDate(2024, 1, 1).addDays(r / 2));
            meds->fieldByName("PerscriptionID")->setAsInteger(r % 2 + 1);
            meds->fieldByName("DrugName")->setAsString(QStringLiteral("Drug %1").arg(r));
            meds->post();
            history->append();
            history->fieldByName("Name")->setAsString(name);
            history->fieldByName("HDate")->setAsDate(QDate(2015, 1, 1).addDays(r * 200));
            history->fieldByName("Reason")->setAsString(QStringLiteral("Checkup"));
            history->post();
            contacts->append();
            contacts->fieldByName("Name")->setAsString(name);
            contacts->fieldByName("ContactName")->setAsString(QStringLiteral("Contact %1").arg(r));
            contacts->post();
        }
    }
    scope.commit();
}

// The data module and the three windows must exist. The `report` parameter hides the shared
// `report` function, so every figure goes through the caller's printer.
bool measure(const Report& report)
{
    if (!dataMod || !fmAddr || !fmMedRecords || !fmMedImmunizations) {
        std::fprintf(stderr, "the address book or medical windows are missing\n");
        return false;
    }
    bool allMet = true;
    QElapsedTimer timer;
    char detail[120];

    // Opening each window, up to its first complete painting. What other windows still have to paint
    // is painted first, so that it is not counted here.
    settle();
    // Chosen before showing, so the first painting is of the holiday-card page that is being
    // timed.
    fmAddr->PageControl1->setCurrentIndex(2);
    timer.start();
    double cpuBefore = threadCpuMs();
    fmAddr->show();
    settle();
    // Painting the whole window into a pixmap forces every pending paint, so the time includes
    // drawing.
    fmAddr->grab();
    std::snprintf(detail, sizeof detail, "; processor time %.1f ms; %d people", threadCpuMs() - cpuBefore,
                  dataMod->tbAddr->recordCount());
    allMet &= report("opening the address book on its holiday cards", msSince(timer), 200, detail);

    // The address book moving to the next person, its card years following.
    dw::Table* people = dataMod->tbAddr;
    QToolButton* next = fmAddr->wwDBNavigator1->button(dw::NavButton::Next);
    Figures toPerson, personCpu;
    // Starting from the first person, 40 steps stay far inside the 10,000 rows, so Next never hits
    // the end.
    people->first();
    settle();
    for (int n = 0; n < 40; ++n) {
        timer.restart();
        cpuBefore = threadCpuMs();
        next->click();
        // Repainting the viewports synchronously puts the grids' drawing inside the timed span
        // rather than in a later event.
        fmAddr->wwDBGrid2->viewport()->repaint();
        fmAddr->wwDBGrid1->viewport()->repaint();
        toPerson.add(msSince(timer));
        personCpu.add(threadCpuMs() - cpuBefore);
        if (dataMod->tbAddrCard->recordCount() != CardYears) {
            std::fprintf(stderr, "the card years did not follow\n");
            return false;
        }
    }
    std::snprintf(detail, sizeof detail, "; max %.1f ms; processor time %.1f ms", toPerson.max(),
                  personCpu.median());
    allMet &=
        report("address book to the next person, cards following (median)", toPerson.median(), 30, detail);
    fmAddr->hide();

    timer.restart();
    cpuBefore = threadCpuMs();
    fmMedRecords->show();
    settle();
    fmMedRecords->grab();
    std::snprintf(detail, sizeof detail, "; processor time %.1f ms", threadCpuMs() - cpuBefore);
    allMet &= report("opening the medical records", msSince(timer), 200, detail);

    timer.restart();
    fmMedImmunizations->show();
    settle();
    fmMedImmunizations->grab();
    allMet &= report("opening the immunization checklist", msSince(timer), 200, "");
    fmMedImmunizations->hide();

    // The medical records moving to the next member with the doctors page in view: the four lists
    // follow and the current doctor's address is looked up in the address book.
    fmMedRecords->PageControl1->setCurrentIndex(1);
    settle();
    dw::Table* details[] = {dataMod->tbMRDoctors, dataMod->tbMRMeds, dataMod->tbMRHistory,
                            dataMod->tbMREmerContact};
    QToolButton* nextMember = fmMedRecords->wwDBNavigator1->button(dw::NavButton::Next);
    Figures toMember, memberCpu;
    dataMod->tbMRBase->first();
    settle();
    for (int n = 0; n < 40; ++n) {
        timer.restart();
        cpuBefore = threadCpuMs();
        nextMember->click();
        int rows = 0;
        for (dw::Table* t : details) {
            rows += t->recordCount();
            // Reading a field makes each list deliver its current row inside the timed span.
            t->fields().first()->asString(); // the current row of each list is read
        }
        fmMedRecords->wwDBGrid1->viewport()->repaint();
        fmMedRecords->tsDoctors->repaint();
        toMember.add(msSince(timer));
        memberCpu.add(threadCpuMs() - cpuBefore);
        // 40 rows means all four lists hold this member's ten rows. A non-empty address means the
        // current doctor was found in the address book.
        if (rows != 4 * RowsPerList || fmMedRecords->edAddress1->text().isEmpty()) {
            std::fprintf(stderr, "the lists or the doctor's address did not follow (%d rows)\n", rows);
            return false;
        }
    }
    std::snprintf(detail, sizeof detail, "; max %.1f ms; processor time %.1f ms", toMember.max(),
                  memberCpu.median());
    allMet &=
        report("medical records, next member: 4 lists and address (median)", toMember.median(), 30, detail);
    fmMedRecords->hide();
    return allMet;
}

} // namespace addressmedical
