/*
 * Checks the smaller kit widgets: the rule PictureView uses to fit a picture into an area, and the
 * view itself on stored pictures. It also covers the panel that makes a labelled control per
 * visible field, the index selector, the memo dialog, and the picture and tool-bar buttons.
 * imageBytes supplies encoded images for the Picture blob field.
 */
#include "KitFixture.h"
#include "base/Error.h"
#include "kit/DBCheckBox.h"
#include "kit/DBDatePicker.h"
#include "kit/DBEdit.h"
#include "kit/DBMemo.h"
#include "kit/Glyphs.h"
#include "kit/IndexSelector.h"
#include "kit/MemoDialog.h"
#include "kit/PictureButton.h"
#include "kit/PictureView.h"
#include "kit/RecordViewPanel.h"
#include "kit/ToolBarDock.h"

#include <QBuffer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace dw;
using namespace dw::test;

namespace {

// Encodes a solid colour image in the given format, BMP by default, so the view test can find that
// colour at the picture's centre.
QByteArray imageBytes(const QSize& size, const char* format = "BMP")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A picture size, the area it is fitted into and the rectangle expected back.
struct Placement
{
    QSize picture;
    QRect area;
    QRect expected;
};

class PlacementTest : public ::testing::TestWithParam<Placement>
{
};

// The scale is the smaller of the width and height ratios, capped at one, and the result is
// centred. For 640 by 480 in the 284 by 237 area at (2, 2) that is 284/640, giving 284 by 213
// placed at y = 2 + (237 - 213) / 2 = 14. An empty picture gives an empty rectangle.
TEST_P(PlacementTest, ScaledDownKeepingItsShapeCentredNeverEnlarged)
{
    const Placement& p = GetParam();
    EXPECT_EQ(PictureView::placement(p.picture, p.area), p.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest,
                         ::testing::Values(Placement{{100, 50}, {0, 0, 200, 200}, {50, 75, 100, 50}},
                                           Placement{{400, 200}, {0, 0, 200, 200}, {0, 50, 200, 100}},
                                           Placement{{300, 300}, {0, 0, 200, 100}, {50, 0, 100, 100}},
                                           Placement{{640, 480}, {2, 2, 284, 237}, {2, 14, 284, 213}},
                                           Placement{{3, 2}, {0, 0, 2, 2}, {0, 0, 2, 1}},
                                           Placement{{200, 200}, {0, 0, 200, 200}, {0, 0, 200, 200}},
                                           Placement{{0, 0}, {0, 0, 200, 200}, {}}));

TEST_F(KitTest, PictureViewShowsTheStoredPictureAndNothingForBytesItCannotRead)
{
    // Three rows: one with a real picture, one with unreadable bytes and one with none.
    addRows({"framed", "broken", "none"});
    auto store = [this](const QString& name, const QByteArray& bytes) {
        ASSERT_TRUE(table->findKey({name}));
        table->edit();
        field("Picture")->setAsBytes(bytes);
        table->post();
    };
    store("framed", imageBytes({400, 100}));
    // These bytes start like a bitmap but cannot be read, so the view shows no picture.
    store("broken", QByteArray("BM this is no bitmap at all"));
    PictureView view;
    // The 400 by 100 picture is scaled to the full contents width and centred vertically, leaving
    // Base-coloured bands above and below.
    view.resize(206, 206);
    view.setDataSource(&source);
    view.setDataField("Picture");
    table->findKey({"framed"});
    ASSERT_TRUE(view.hasPicture());
    EXPECT_EQ(view.image().size(), QSize(400, 100));
    const QRect area = view.contentsRect();
    EXPECT_EQ(view.pictureRect().width(), area.width());
    EXPECT_EQ(view.pictureRect().center().y(), area.center().y());
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(view.pictureRect().center()), QColor(200, 40, 40));
    // Five pixels below the top of the area lies in the band above the picture, which is a quarter
    // as high as it is wide.
    EXPECT_EQ(shot.pixelColor(area.center().x(), area.top() + 5), view.palette().color(QPalette::Base));

    table->findKey({"broken"});
    EXPECT_FALSE(view.hasPicture());
    // Painting with unreadable bytes is still exercised.
    view.grab();
    table->findKey({"none"});
    EXPECT_FALSE(view.hasPicture());
}

TEST_F(KitTest, RecordViewPanelHasALabelledControlForEveryVisibleField)
{
    addRows({"anvil"});
    // Hiding Picture leaves seven of the eight fields with a control.
    field("Picture")->setVisible(false);
    field("Weight")->setDisplayLabel("Weight (kg)");
    RecordViewPanel panel;
    panel.setDataSource(&source);
    ASSERT_EQ(panel.controls().size(), 7);
    EXPECT_TRUE(qobject_cast<DBEdit*>(panel.controlFor("Name")));
    EXPECT_TRUE(qobject_cast<DBDatePicker*>(panel.controlFor("Bought")));
    EXPECT_TRUE(qobject_cast<DBCheckBox*>(panel.controlFor("Kept")));
    EXPECT_TRUE(qobject_cast<DBMemo*>(panel.controlFor("Notes")));
    EXPECT_FALSE(panel.controlFor("Picture"));
    const QList<QLabel*> labels = panel.widget()->findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* l : labels)
        texts << l->text();
    // Labels show each field's display label followed by a colon.
    EXPECT_TRUE(texts.contains("Weight (kg):"));
    EXPECT_EQ(qobject_cast<DBEdit*>(panel.controlFor("Name"))->text(), "anvil");

    // Typing in the panel edits the row like any edit box.
    auto* qty = qobject_cast<DBEdit*>(panel.controlFor("Qty"));
    // Typing puts the table into edit, so the post stores 12.
    qty->selectAll();
    QTest::keyClicks(qty, "12");
    table->post();
    EXPECT_EQ(field("Qty")->asInteger(), 12);
}

TEST_F(KitTest, IndexSelectorListsIndexesByTheirFirstFieldsLabelAndSwitchesOrder)
{
    // b-thing gets the earlier date and a-thing the later one, so switching to the date index
    // reverses the name order.
    addRows({"b-thing", "a-thing"});
    table->findKey({"a-thing"});
    table->edit();
    field("Bought")->setAsDate(QDate(2030, 1, 1));
    table->post();
    table->findKey({"b-thing"});
    table->edit();
    field("Bought")->setAsDate(QDate(2010, 1, 1));
    table->post();
    field("Bought")->setDisplayLabel("Date Bought");

    IndexSelector selector;
    selector.setDataSource(&source);
    ASSERT_EQ(selector.count(), 2);
    // Each entry is the display label of its index's first field, so the changed Bought label
    // shows.
    EXPECT_EQ(selector.itemText(0), "Name");
    EXPECT_EQ(selector.itemText(1), "Date Bought");
    EXPECT_EQ(selector.currentText(), "Name");
    EXPECT_EQ(namesInOrder(), QStringList({"a-thing", "b-thing"}));
    // Emitting activated acts as the user choosing the second entry.
    emit selector.activated(1);
    EXPECT_EQ(table->currentIndex().name, "byBought");
    EXPECT_EQ(namesInOrder(), QStringList({"b-thing", "a-thing"}));
    // Setting the index from the table's side moves the selector back to Name.
    table->setIndexFieldNames(QString());
    EXPECT_EQ(selector.currentText(), "Name");
}

TEST_F(KitTest, MemoDialogStoresTheTextOnOkOnly)
{
    addRows({"anvil"});
    // The dialog works on the current row's Notes field; reject leaves the table untouched.
    MemoDialog dialog;
    dialog.setDataSource(&source);
    dialog.setDataField("Notes");
    dialog.execute();
    EXPECT_EQ(dialog.editor()->toPlainText(), "");
    dialog.editor()->setPlainText("heavy\nblack");
    dialog.reject();
    EXPECT_EQ(table->state(), TableState::Browse);
    dialog.execute();
    dialog.editor()->setPlainText("heavy\nblack");
    // Accepting changed text starts an edit and writes the text, leaving the post to the caller.
    dialog.accept();
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(field("Notes")->asString(), "heavy\nblack");
    table->post();
    dialog.execute();
    dialog.accept(); // unchanged: no edit
    EXPECT_EQ(table->state(), TableState::Browse);
}

} // namespace

namespace {

TEST(ButtonsTest, PictureButtonsCarryTheirCaptionUnderTheGlyphAndTheirHint)
{
    // A captioned PictureButton shows its text under the glyph at 40 by 40, with the hint as its
    // tool tip; an empty caption leaves the glyph alone.
    dw::PictureButton edit("Edit", dw::glyphs::edit(), "Edit the currently selected record");
    EXPECT_EQ(edit.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(edit.text(), "Edit");
    EXPECT_EQ(edit.toolTip(), "Edit the currently selected record");
    EXPECT_EQ(edit.size(), QSize(40, 40));
    edit.setBoldCaption(true);
    EXPECT_TRUE(edit.font().bold());
    dw::PictureButton glyphOnly(QString(), dw::glyphs::lookup());
    EXPECT_EQ(glyphOnly.toolButtonStyle(), Qt::ToolButtonIconOnly);
    // The close glyph renders at 16 pixels.
    EXPECT_FALSE(dw::glyphs::close().pixmap(16).isNull());
}

TEST(ButtonsTest, ToolBarDockButtonsRunTheirHandlersAndReportErrors)
{
    // ScriptedDialogs takes the message the dock shows when a handler throws.
    dw::test::ScriptedDialogs dialogs;
    dw::ToolBarDock dock;
    int runs = 0;
    QToolButton* vehicles = dock.addButton("tbVehicle", dw::glyphs::search(), "Vehicles", [&] { ++runs; });
    // An empty hint is accepted.
    QToolButton* broken = dock.addButton("tbBroken", QIcon(), {}, [] { throw dw::Error("No such window"); });
    EXPECT_EQ(dock.findChild<QToolButton*>("tbVehicle"), vehicles);
    EXPECT_EQ(vehicles->size(), QSize(40, 40));
    EXPECT_EQ(vehicles->toolTip(), "Vehicles");
    vehicles->click();
    // The broken button's Error becomes a message instead of escaping the click, and the other
    // handler ran once.
    broken->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dialogs.lastText(), "No such window");
}

} // namespace
