// Windows described by rows: the control factory, the form builder, and the binding that fails
// loudly on a field the table does not have.
#include "kit/FormBuilder.h"
#include "ErrorText.h"
#include "KitFixture.h"
#include "kit/DBCheckBox.h"
#include "kit/DBComboBox.h"
#include "kit/DBDatePicker.h"
#include "kit/DBEdit.h"
#include "kit/DBLookupCombo.h"
#include "kit/DBMemo.h"
#include "kit/DBRichEdit.h"
#include "kit/DateFormat.h"
#include "kit/FormLines.h"
#include "kit/PictureView.h"
#include "kit/WindowCommand.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

using Kind = ControlKind;

// The table pins which control each field type gets. The two Memo rows show the memo style
// choosing between a plain memo and a rich edit. The second half checks that createControl builds
// a widget of the class each kind names.
TEST(ControlFactoryTest, EachFieldTypeGetsItsControl)
{
    const struct
    {
        FieldType type;
        MemoStyle memo;
        Kind kind;
    } cases[] = {{FieldType::Alpha, MemoStyle::Plain, Kind::Edit},
                 {FieldType::Number, MemoStyle::Plain, Kind::Edit},
                 {FieldType::Money, MemoStyle::Plain, Kind::Edit},
                 {FieldType::Short, MemoStyle::Plain, Kind::Edit},
                 {FieldType::Memo, MemoStyle::Plain, Kind::Memo},
                 {FieldType::Memo, MemoStyle::Rich, Kind::RichEdit},
                 {FieldType::Logical, MemoStyle::Plain, Kind::CheckBox},
                 {FieldType::Date, MemoStyle::Plain, Kind::DatePicker},
                 {FieldType::Blob, MemoStyle::Plain, Kind::Picture}};
    // Casting the type to int prints the failing case as a number, since gtest has no printer for
    // the enum.
    for (const auto& c : cases)
        EXPECT_EQ(controlKindFor(c.type, c.memo), c.kind) << int(c.type);

    // Wrapping the widget in a unique_ptr deletes it at the end of the full expression that checks
    // it, so no made widget outlives its own assertion.
    auto made = [](Kind kind) { return std::unique_ptr<QWidget>(createControl(kind)->widget()); };
    EXPECT_TRUE(qobject_cast<DBEdit*>(made(Kind::Edit).get()));
    EXPECT_TRUE(qobject_cast<DBMemo*>(made(Kind::Memo).get()));
    EXPECT_TRUE(qobject_cast<DBRichEdit*>(made(Kind::RichEdit).get()));
    EXPECT_TRUE(qobject_cast<DBCheckBox*>(made(Kind::CheckBox).get()));
    EXPECT_TRUE(qobject_cast<DBDatePicker*>(made(Kind::DatePicker).get()));
    // LookupCombo and ComboBox come from no row of the table above, so they are created by kind
    // directly.
    EXPECT_TRUE(qobject_cast<DBLookupCombo*>(made(Kind::LookupCombo).get()));
    EXPECT_TRUE(qobject_cast<DBComboBox*>(made(Kind::ComboBox).get()));
    EXPECT_TRUE(qobject_cast<PictureView*>(made(Kind::Picture).get()));
}

// The fixture adds two rows, so bound controls sit on anvil, and names the window fmThings, the
// name that binding errors start with. It also puts a data source named dsThings under dataModule,
// which is how a lookup row finds its table by name when bind is handed dataModule.
class FormBuilderTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        addRows({"anvil", "bucket"});
        window.setObjectName("fmThings");
        // Parented to dataModule so QObject deletes it with that object; a FormRow refers to it by
        // its object name.
        lookups = new DataSource(&dataModule);
        lookups->setObjectName("dsThings");
        lookups->setDataSet(table.get());
    }

    QWidget window;
    QObject dataModule;
    DataSource* lookups = nullptr;
};

TEST_F(FormBuilderTest, RowsBecomeNamedHintedLabelledControlsInKeyboardOrder)
{
    auto* layout = new QFormLayout(&window);
    FormBuilder form(&window, layout);
    // Each row gives caption, control kind, object name, data field, lookup and hint, as the
    // checks below confirm: the hint becomes the tool tip, and the lookup triple becomes source
    // name, lookup field and dialog caption.
    form.add({
        {"&Name:", Kind::Edit, "dbeName", "Name", nullptr, "Name of the thing"},
        {"Kept", Kind::CheckBox, "DBCheckBox1", "Kept", nullptr, ""},
    });
    // A widget made between the rows does not come between them on the keyboard.
    auto* between = new QPushButton("Elsewhere", &window);
    // The second call must continue the keyboard order from the last control of the first call,
    // not from whatever widget was made most recently.
    form.add({
        {"Bought:", Kind::DatePicker, "dbeBought", "Bought", nullptr, "Date bought"},
        {"Like:", Kind::LookupCombo, "fldLike", "Name", {"dsThings", "Name", "Thing Lookup"}, ""},
    });
    // Binding comes after all rows exist; dataModule is where the lookup source named dsThings is
    // looked for.
    form.bind(&source, &dataModule);

    auto* name = window.findChild<DBEdit*>("dbeName");
    auto* kept = window.findChild<DBCheckBox*>("DBCheckBox1");
    auto* bought = window.findChild<DBDatePicker*>("dbeBought");
    auto* like = window.findChild<DBLookupCombo*>("fldLike");
    // Assert, not expect, so a missing control stops the test before any of them is dereferenced.
    ASSERT_TRUE(name && kept && bought && like);
    EXPECT_EQ(name->toolTip(), "Name of the thing");
    EXPECT_EQ(bought->toolTip(), "Date bought");
    ASSERT_NE(form.label("dbeName"), nullptr);
    EXPECT_EQ(form.label("dbeName")->text(), "&Name:");
    EXPECT_EQ(form.label("dbeName")->buddy(), name);
    EXPECT_EQ(kept->text(), "Kept") << "a check box carries its own caption";
    // The check box gets no separate label, so there is none to find.
    EXPECT_EQ(form.label("DBCheckBox1"), nullptr);
    // Four rows, one per FormRow, including the check box row without a label; the button made in
    // between never joins the layout.
    EXPECT_EQ(layout->rowCount(), 4);

    QList<QWidget*> order;
    // The walk starts at the name box and keeps only the five widgets of interest. If the
    // in-between button came before the lookup combo, it would be the fourth entry and the
    // comparison would fail.
    for (QWidget* w = name; order.size() < 4; w = w->nextInFocusChain())
        if (w == name || w == kept || w == bought || w == like || w == between)
            order << w;
    EXPECT_EQ(order, (QList<QWidget*>{name, kept, bought, like}));

    // The edit shows the current row's Name, and the fixture leaves the table on its first row,
    // anvil.
    EXPECT_EQ(name->text(), "anvil");
    EXPECT_EQ(like->lookupSource(), lookups);
    EXPECT_EQ(like->lookupField(), "Name");
    EXPECT_EQ(like->dialogCaption(), "Thing Lookup");
    // An empty lookup error means dsThings was found and has a Name field.
    EXPECT_TRUE(like->lookupBindingError().isEmpty());
}

// placeRow puts the label at the given cell, the control one column to the right and an optional
// button one further. For fldLike at (3, 3) that is the label at (3, 3), the combo at (3, 4) and
// the button at (3, 5). Built without a layout, the builder places nothing until asked.
TEST_F(FormBuilderTest, RowsPlacedInAGridStandInColumnsWithTheirButtonBeside)
{
    auto* grid = new QGridLayout(&window);
    FormBuilder form(&window);
    form.add({
        {"Name:", Kind::Edit, "dbeName", "Name", nullptr, ""},
        {"Like:", Kind::LookupCombo, "fldLike", "Name", {"dsThings", "Name", "Lookup"}, ""},
    });
    auto* button = new QPushButton("...", &window);
    form.placeRow(grid, 0, 0, "dbeName");
    form.placeRow(grid, 3, 3, "fldLike", button);
    auto at = [grid](int row, int column) {
        QLayoutItem* item = grid->itemAtPosition(row, column);
        return item ? item->widget() : nullptr;
    };
    EXPECT_EQ(at(0, 0), form.label("dbeName"));
    EXPECT_EQ(at(0, 1), form.control("dbeName")->widget());
    // No button was given for dbeName, so the third column of its row stays empty.
    EXPECT_EQ(at(0, 2), nullptr);
    EXPECT_EQ(at(3, 3), form.label("fldLike"));
    EXPECT_EQ(at(3, 4), form.control("fldLike")->widget());
    EXPECT_EQ(at(3, 5), button);
    // A control name that no row created raises an Error.
    EXPECT_THROW(form.placeRow(grid, 4, 0, "dbeMissing"), Error);
}

// A window runs another window's command by its name, as if the user had chosen it.
TEST(WindowCommandTest, ACommandIsRunByNameOnlyWhenItExistsAndIsEnabled)
{
    // The action belongs only to a parentless widget, yet the test expects findCommand to reach it
    // by its object name.
    QWidget hub;
    auto* command = new QAction("&Books", &hub);
    command->setObjectName("mnThings");
    int runs = 0;
    QObject::connect(command, &QAction::triggered, [&runs] { ++runs; });

    EXPECT_EQ(findCommand("mnThings"), command);
    EXPECT_TRUE(triggerCommand("mnThings"));
    EXPECT_EQ(runs, 1);
    // Disabled and missing commands both report false and neither runs the handler, so the count
    // stays at one.
    command->setEnabled(false);
    EXPECT_FALSE(triggerCommand("mnThings"));
    EXPECT_FALSE(triggerCommand("mnNothing"));
    EXPECT_EQ(runs, 1);
}

// Each message names the window, the control and the missing thing. An unknown lookup source is
// reported by its object name. A bad lookup field names Things.DB because dsThings is set to the
// same table as the bound source.
TEST_F(FormBuilderTest, AFieldOrLookupTheTableDoesNotHaveIsAnErrorNamingWindowControlAndField)
{
    const struct
    {
        FormRow row;
        QString error;
    } cases[] = {
        {{"Name:", Kind::Edit, "dbeName", "Nmae", nullptr, ""},
         "fmThings.dbeName: field 'Nmae' not found in table Things.DB"},
        {{"", Kind::CheckBox, "DBCheckBox1", "Keep", nullptr, ""},
         "fmThings.DBCheckBox1: field 'Keep' not found in table Things.DB"},
        {{"Like:", Kind::LookupCombo, "fldLike", "Name", {"dsNoSuch", "Name"}, ""},
         "fmThings.fldLike: lookup table dsNoSuch not found"},
        {{"Like:", Kind::LookupCombo, "fldLike", "Name", {"dsThings", "Nickname"}, ""},
         "fmThings.fldLike: field 'Nickname' not found in table Things.DB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        // Each case gets a fresh unnamed page, destroyed at the end of the iteration so the next
        // case can reuse the control names. The messages still start with fmThings, so the prefix
        // does not come from page.
        QWidget page(&window);
        FormBuilder form(&page);
        form.add(c.row);
        EXPECT_EQ(errorOf([&] { form.bind(&source, &dataModule); }), c.error);
    }
}

// A failed binding leaves its message on the control as well as raising it, and rebinding to a
// real field clears it again.
TEST_F(KitTest, AControlBoundToAMissingFieldIsEmptyReadOnlyAndSaysWhy)
{
    QWidget window;
    window.setObjectName("fmThings");
    auto* edit = new DBEdit(&window);
    edit->setObjectName("dbeOther");
    edit->setDataSource(&source);
    EXPECT_EQ(errorOf([&] { edit->setDataField("NoSuchField"); }),
              "fmThings.dbeOther: field 'NoSuchField' not found in table Things.DB");
    EXPECT_EQ(edit->bindingError(), "fmThings.dbeOther: field 'NoSuchField' not found in table Things.DB");
    // Read-only, so nothing can be typed into a field the table lacks.
    EXPECT_TRUE(edit->isReadOnly());
    edit->setDataField("Name");
    EXPECT_TRUE(edit->bindingError().isEmpty());
}

// Formats as the windows write them, shown and read back through the date picker.
TEST_F(KitTest, DatePickerTakesTheWindowsDateFormatsForShowingAndTyping)
{
    addRows({"anvil"});
    // Each case turns a window-style pattern into a Qt one. Lower-case m becomes M for months,
    // upper-case MM/DD/YYYY maps to the same Qt pattern as mm/dd/yyyy, and a double-quoted "due"
    // becomes the single-quoted literal 'due'. Typed two-digit years 26 and 49 read as 2026 and
    // 2049.
    const struct
    {
        const char* format;
        const char* qtFormat;
        const char* shown; // of 5 September 2026
        const char* typed;
        QDate read;
    } cases[] = {
        {"mm/dd/yyyy", "MM/dd/yyyy", "09/05/2026", "9/5/26", QDate(2026, 9, 5)},
        {"MM/DD/YYYY", "MM/dd/yyyy", "09/05/2026", "12/31/2049", QDate(2049, 12, 31)},
        {"m/d/yy", "M/d/yy", "9/5/26", "12/31/49", QDate(2049, 12, 31)},
        {"dd.mm.yyyy", "dd.MM.yyyy", "05.09.2026", "5.9.1951", QDate(1951, 9, 5)},
        {"yyyy-mm-dd", "yyyy-MM-dd", "2026-09-05", "2024-02-29", QDate(2024, 2, 29)},
        {"d-mmm-yyyy", "d-MMM-yyyy", "5-Sep-2026", "14-Feb-2025", QDate(2025, 2, 14)},
        {"mmmm d, yyyy", "MMMM d, yyyy", "September 5, 2026", "March 1, 2024", QDate(2024, 3, 1)},
        {"\"due\" d/m/yyyy", "'due' d/M/yyyy", "due 5/9/2026", "due 1/3/2024", QDate(2024, 3, 1)},
        {"M/d/yyyy", "M/d/yyyy", "9/5/2026", "10/11/2024", QDate(2024, 10, 11)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(qtDateFormat(c.format), c.qtFormat);
        // Resets Bought to 5 September 2026 each time, since the previous case posted a different
        // typed date.
        table->edit();
        field("Bought")->setAsDate(QDate(2026, 9, 5));
        table->post();
        // A fresh picker per case takes its format before it is bound, so the first text it shows
        // already uses that format.
        DBDatePicker picker;
        picker.setDisplayFormat(c.format);
        picker.setDataSource(&source);
        picker.setDataField("Bought");
        EXPECT_EQ(picker.text(), c.shown);
        // Selecting all makes the keystrokes replace the shown date instead of inserting into it;
        // the post then stores what was typed.
        picker.selectAll();
        QTest::keyClicks(&picker, c.typed);
        table->post();
        EXPECT_EQ(field("Bought")->asDate(), c.read);
    }
}

} // namespace

namespace {

// A FormLines line starts with the label the form made for its first control and holds the rest
// beside it in one row. Rows with a null caption get no label of their own, and a QLabel made
// outside the form can head a line too.
TEST(FormLinesTest, ALineHoldsItsControlsBesideItsFirstControlsLabel)
{
    QWidget page;
    FormBuilder form(&page);
    form.add({
        {"City/ST/Zip:", Kind::Edit, "dbeCity", "CITY", nullptr, nullptr},
        {nullptr, Kind::Edit, "dbeState", "STATE", nullptr, nullptr},
        {nullptr, Kind::Edit, "dbePostal", "POSTAL", nullptr, nullptr},
        {"Country:", Kind::Edit, "dbeCountry", "COUNTRY", nullptr, nullptr},
    });
    auto widget = [&form](const char* name) { return form.control(QString::fromLatin1(name))->widget(); };
    FormLines lines(&page);
    lines.add(form, {widget("dbeCity"), widget("dbeState"), widget("dbePostal")});
    auto* own = new QLabel(QStringLiteral("Phone:"), &page);
    lines.add(own, {widget("dbeCountry")});
    // The test expects the width to be four average character widths plus 16; with an average
    // width of 7 pixels that is 44.
    fitToCharacters(widget("dbeState"), 4);
    page.resize(600, 200);
    // Activating the layout after the resize lays the widgets out at that size before their
    // positions are read.
    lines.layout()->activate();

    QLabel* cityLabel = form.label(QStringLiteral("dbeCity"));
    EXPECT_EQ(lines.layout()->itemAtPosition(0, 0)->widget(), cityLabel);
    EXPECT_EQ(lines.layout()->itemAtPosition(1, 0)->widget(), own);
    EXPECT_TRUE(cityLabel->alignment() & Qt::AlignRight);
    const int y = widget("dbeCity")->y();
    EXPECT_EQ(widget("dbeState")->y(), y);
    EXPECT_EQ(widget("dbePostal")->y(), y);
    // City, state and postal code run left to right at the first line's height; the country line
    // comes below.
    EXPECT_LT(widget("dbeCity")->x(), widget("dbeState")->x());
    EXPECT_LT(widget("dbeState")->x(), widget("dbePostal")->x());
    EXPECT_GT(widget("dbeCountry")->y(), y);
    EXPECT_EQ(widget("dbeState")->width(), widget("dbeState")->fontMetrics().averageCharWidth() * 4 + 16);
}

} // namespace
