/*
 * Fixture that gives each test a data module opened over its own temporary program directory, and
 * fresh accounts, vehicle browse, vehicle editor and lookup windows. It also provides scripted
 * dialogs that record messages and supply queued answers. SetUp opens the data module first and
 * then creates each window, also publishing it through its fm-prefixed pointer. TearDown drops any
 * edit a test left open.
 */
#pragma once

#include "ErrorText.h"
#include "GridProbe.h"
#include "ScriptedDialogs.h"
#include "TempProgramDir.h"
#include "dmDwell.h"
#include "scrAccounts.h"
#include "scrLookupEdit.h"
#include "scrLookupMaint.h"
#include "scrVehEdit.h"
#include "scrVehicle.h"

#include "engine/Field.h"
#include "engine/Table.h"
#include "kit/DBGrid.h"
#include "kit/DBNavigator.h"

#include <QAbstractItemModel>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Lets googletest print QString values as quoted text when a comparison fails, instead of raw
// bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace dw::test {

// The data module over a program directory of its own, the accounts window, both vehicle windows and
// the lookup maintenance windows they open, with scripted dialogs.
class AccountsVehiclesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dm = &program.openDataModule();
        lookupMaint = std::make_unique<TfmLookupMaint>();
        fmLookupMaint = lookupMaint.get();
        lookupEdit = std::make_unique<TfmLookupEdit>();
        fmLookupEdit = lookupEdit.get();
        accounts = std::make_unique<TfmAccounts>();
        fmAccounts = accounts.get();
        browse = std::make_unique<TfmVehicle>();
        fmVehicle = browse.get();
        editor = std::make_unique<TfmVehEdit>();
        fmVehEdit = editor.get();
    }

    void TearDown() override
    {
        // Any insert or edit a test left open is cancelled rather than posted, so nothing
        // half-entered is stored while the fixture is torn down.
        for (Table* t : {dm->tbVehHist, dm->tbVehicle, dm->tbAccount})
            if (t->isEditing())
                t->cancel();
    }

    // Appends, sets each named field in list order, then posts; the new row becomes the table's
    // current record.
    static void addRow(Table* table, const QList<QPair<QString, QVariant>>& values)
    {
        table->append();
        for (const auto& [name, value] : values)
            table->fieldByName(name)->setValue(value);
        table->post();
    }

    void addVehicle(const QString& vin, const QString& desc = {})
    {
        addRow(dm->tbVehicle, {{"VIN", vin}, {"DESC", desc}});
    }
    // A history entry of the current vehicle, numbered by the data module.
    void addHistory(const QString& desc)
    {
        dm->tbVehHist->append();
        dm->tbVehHist->fieldByName("Desc")->setAsString(desc);
        dm->tbVehHist->post();
    }
    void gotoVehicle(const QString& vin) { ASSERT_TRUE(dm->tbVehicle->findKey({vin})); }

    // How many stored history entries carry this vehicle ID, whatever vehicle is current.
    int historyStoredUnder(const QString& vin) const
    {
        // A second Table over the same definition and directory reads the stored rows on its own,
        // unaffected by the data module's current record or its views.
        Table all(dm->tbVehHist->definition());
        all.setDirectory(program.path());
        all.open();
        int count = 0;
        // The comparison adds 1 for each match; for two rows of "1FTRX" the count is 2.
        for (all.first(); !all.eof(); all.next())
            count += all.fieldByName("VIN")->asString() == vin;
        return count;
    }

    static QStringList hintsOf(const DBNavigator* nav)
    {
        QStringList out;
        // Only direct children count, so tool buttons nested deeper in the navigator are left out.
        for (QToolButton* b : nav->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            out << b->toolTip();
        return out;
    }
    static void press(DBNavigator* nav, NavButton kind)
    {
        // A failed ASSERT here returns from press only. The test still fails, but the button is
        // not clicked.
        QToolButton* b = nav->button(kind);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled()) << DBNavigator::kindName(kind).toStdString();
        b->click();
    }

    // Members are destroyed in reverse order, so the windows go first, then the program directory,
    // and the dialogs last.
    ScriptedDialogs dialogs;
    TempProgramDir program;
    TdataMod* dm = nullptr;
    std::unique_ptr<TfmLookupMaint> lookupMaint;
    std::unique_ptr<TfmLookupEdit> lookupEdit;
    std::unique_ptr<TfmAccounts> accounts;
    std::unique_ptr<TfmVehicle> browse;
    std::unique_ptr<TfmVehEdit> editor;
};

} // namespace dw::test
