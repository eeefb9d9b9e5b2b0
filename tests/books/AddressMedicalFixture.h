#pragma once

#include "GridProbe.h"
#include "WindowFixture.h"
#include "kit/DBGrid.h"
#include "kit/DBNavigator.h"
#include "scrAddr.h"
#include "scrMedImmunizations.h"
#include "scrMedRecords.h"

#include <QAbstractItemModel>
#include <QToolButton>

namespace dw::test {

// Every window and the data module as the program creates them, with helpers to fill the address
// book and the medical records and to read what the grids show.
class AddressMedicalTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_NE(fmAddr, nullptr);
        ASSERT_NE(fmMedRecords, nullptr);
        ASSERT_NE(fmMedImmunizations, nullptr);
    }

    void TearDown() override
    {
        for (Table* t : {data().tbAddrCard, data().tbAddr, data().tbMRDoctors, data().tbMREmerContact,
                         data().tbMRMeds, data().tbMRHistory, data().tbMRBase})
            if (t->isEditing())
                t->cancel();
        WindowTest::TearDown();
    }

    // A new person, numbered by the data module; returns the number.
    int addPerson(const QString& first, const QString& last, const QList<QPair<QString, QVariant>>& more = {})
    {
        QList<QPair<QString, QVariant>> values = {{"FirstName", first}, {"LastName", last}};
        values += more;
        addRow(data().tbAddr, values);
        return int(data().tbAddr->fieldByName("Index")->asInteger());
    }
    void addCard(int year, bool sent, bool received)
    {
        addRow(data().tbAddrCard, {{"YEAR", year}, {"SENT", sent}, {"RECEIVED", received}});
    }
    void addMember(const QString& name) { addRow(data().tbMRBase, {{"Name", name}}); }
    void addDoctor(const QString& name, const QString& kind = {})
    {
        addRow(data().tbMRDoctors, {{"DrName", name}, {"Kind", kind}});
    }
    void addMedication(const QDate& date, const QString& drug)
    {
        addRow(data().tbMRMeds, {{"PerDate", date}, {"DrugName", drug}});
    }
    void addHistory(const QDate& date, const QString& reason)
    {
        addRow(data().tbMRHistory, {{"HDate", date}, {"Reason", reason}});
    }
    void addContact(const QString& name) { addRow(data().tbMREmerContact, {{"ContactName", name}}); }

    // How many stored rows of the table hold this value in the field, whatever the views show.
    int storedUnder(const Table* table, const QString& field, const QVariant& value) const
    {
        Table all(table->definition());
        all.setDirectory(program->path());
        all.open();
        int count = 0;
        for (all.first(); !all.eof(); all.next())
            count += all.fieldByName(field)->value() == value;
        return count;
    }

    static void press(DBNavigator* nav, NavButton kind)
    {
        QToolButton* b = nav->button(kind);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled()) << DBNavigator::kindName(kind).toStdString();
        b->click();
    }
    QString errors() const { return dialogs->texts().join(" | "); }
};

} // namespace dw::test
