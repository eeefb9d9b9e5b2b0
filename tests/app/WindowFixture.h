#pragma once

#include "FormCreation.h"
#include "ScriptedDialogs.h"
#include "TempProgramDir.h"
#include "base/Clock.h"
#include "dmDwell.h"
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

// A program directory with the thirty tables, today pinned to 15 March 2024 in the short date format
// M/d/yyyy, scripted dialogs, and every window and the data module created as the program creates
// them.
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
        program->registerAlias();
        forms = std::make_unique<FormCreation>();
        createForms(*forms, program->path());
        ASSERT_NE(dataMod, nullptr);
        ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
    }

    void TearDown() override
    {
        forms.reset();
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
    std::unique_ptr<FormCreation> forms;
};

} // namespace dw::test
