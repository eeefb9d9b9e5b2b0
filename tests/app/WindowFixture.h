#pragma once

#include "ScriptedDialogs.h"
#include "TempProgramDir.h"
#include "dmDwell.h"
#include "base/Clock.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "scrCleardb.h"
#include "scrMMProgress.h"
#include "scrMain.h"
#include "scrPref.h"

#include <QDate>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable texts in the failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace dw::test {

// A program directory with the thirty tables and the data module open, today pinned to 15 March
// 2024 in the short date format M/d/yyyy, scripted dialogs, and the windows of the application shell
// created in their start-up order.
class WindowTest : public ::testing::Test
{
protected:
    static QDate today() { return QDate(2024, 3, 15); }

    void SetUp() override
    {
        Clock::setToday(today());
        Clock::setShortDateFormat(QStringLiteral("M/d/yyyy"));
        program = std::make_unique<TempProgramDir>();
        dialogs = std::make_unique<ScriptedDialogs>();
        program->openDataModule();
        fmMain = new TfmMain;
        fmMain->setProgramDirectory(program->path());
        fmPref = new TfmPref;
        fmMMProgress = new TfmMMProgress;
        fmCleardb = new TfmCleardb;
        dialogs->clear();
    }

    void TearDown() override
    {
        delete fmCleardb;
        delete fmMMProgress;
        delete fmPref;
        delete fmMain;
        program->closeDataModule();
        dialogs.reset();
        program.reset();
        Clock::setToday(QDate());
        Clock::setShortDateFormat(QString());
    }

    TdataMod& data() { return *dataMod; }

    // Appends and posts one row, setting the given fields by name.
    static void addRow(Table* table, const QList<QPair<QString, QVariant>>& values)
    {
        table->append();
        for (const auto& [name, value] : values)
            table->fieldByName(name)->setValue(value);
        table->post();
    }

    std::unique_ptr<TempProgramDir> program;
    std::unique_ptr<ScriptedDialogs> dialogs;
};

} // namespace dw::test
