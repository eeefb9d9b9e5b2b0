/*
 * Drives the report designer and explorer windows end to end through a scripted host. ScriptedHost
 * answers every question, modal dialog and service request from in-memory stores. Each fixture
 * test opens a one-dataset report in a shown ReportDesigner, then clicks actions and sends mouse
 * and key events. It then checks the resulting document, undo stack and recorded errors. Helpers
 * find actions by object name and turn band-relative micrometre offsets into scene points, so
 * gestures land inside a chosen band. The last test runs the explorer window against the same
 * host.
 */
#include "ReportFixture.h"

#include "report/design/ReportExplorerModel.h"
#include "report/designer/DataPanel.h"
#include "report/designer/DesignScene.h"
#include "report/designer/DesignerHost.h"
#include "report/designer/ExplorerWindow.h"
#include "report/designer/PageSetupDialog.h"
#include "report/designer/ReportDesigner.h"
#include "report/model/ReportJson.h"
#include "report/ui/PreviewServices.h"
#include "report/ui/PreviewWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QImage>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace dw::report;
using namespace dw::report::test;

namespace {

// Answers the designer's questions from the test and records them; everything in memory.
class ScriptedHost : public DesignerHost, public PreviewServices
{
public:
    // Queued replies for ask(); each call consumes the first one, so tests fill it just before
    // triggering a prompt.
    QList<Choice> answers;
    // Every question text passed to ask(), in order, so a test can check the wording of the latest
    // prompt.
    QStringList asked;
    // Collects showError texts instead of showing a box; tests expect it empty on success or
    // compare its exact messages.
    QStringList errors;
    // Stands in for running a dialog: it receives the real dialog, so a test can fill it in and
    // return Accepted; by default every dialog is rejected untouched.
    std::function<int(QDialog&)> modal = [](QDialog&) { return int(QDialog::Rejected); };
    int manuals = 0;
    MemoryReportStore memoryStore;
    MemoryDictionary memoryDictionary;

    Choice ask(QWidget*, const QString& text, bool withCancel) override
    {
        asked << text;
        // With no queued answer, a prompt offering Cancel is cancelled and one without it is
        // answered No, so unscripted questions never go ahead.
        return answers.isEmpty() ? (withCancel ? Choice::Cancel : Choice::No) : answers.takeFirst();
    }
    void showError(QWidget*, const QString& text) override { errors << text; }
    int runModal(QDialog& dialog) override { return modal(dialog); }
    ReportStore& store() override { return memoryStore; }
    DataDictionary& dictionary() override { return memoryDictionary; }
    // Builds a fresh provider on each call holding one Items table with a single Lamp row, which
    // the preview test looks for in the printed page.
    std::shared_ptr<ReportDataProvider> dataProvider() override
    {
        auto data = std::make_shared<MemoryDataProvider>();
        data->addTable(QStringLiteral("Items"), {{QStringLiteral("Item"), FieldKind::Text, 20}},
                       {{QStringLiteral("Lamp")}});
        return data;
    }
    PreviewServices& previewServices() override { return *this; }
    void openManual() override { ++manuals; }
    // An empty file name and a false printer choice decline PDF export and printing.
    QString askPdfFileName(QWidget*, const QString&) override { return {}; }
    bool choosePrinter(QWidget*, QPrinter&, int) override { return false; }
};

struct DesignerWindowTest : ::testing::Test
{
    ScriptedHost host;
    std::unique_ptr<ReportDesigner> designer;
    qint64 itemId = 0;
    // Names the body's detail band; most items in these tests are placed and looked up there.
    const BandRef detail{BandSlot::Detail, {}, -1};

    void SetUp() override
    {
        // The dictionary entry for the table: ItemID is mandatory, and Photo is a blob barred from
        // selection, search and sorting, which the data-tab tests rely on to see it left out.
        DictionaryTable items;
        items.name = QStringLiteral("Items.DB");
        items.alias = QStringLiteral("Household Items");
        DictionaryField key{QStringLiteral("ItemID"), QStringLiteral("Item Number"), FieldKind::Integer};
        key.mandatory = true;
        DictionaryField item{QStringLiteral("Item"), QStringLiteral("Item Description"), FieldKind::Text};
        DictionaryField photo{QStringLiteral("Photo"), QStringLiteral("Photo"), FieldKind::Blob};
        photo.selectable = photo.searchable = photo.sortable = false;
        items.fields = {key, item, photo};
        host.memoryDictionary.addTable(items);

        // Stores a blank report bound to the Items dataset as the one saved item, then opens it by
        // id; the window must be exposed before view coordinates can be mapped for mouse events.
        Report r = DesignDocument::blankReport(QStringLiteral("Items"));
        r.datasets = {table(QStringLiteral("Items"))};
        r.body.dataset = QStringLiteral("Items");
        itemId = host.memoryStore.addItem(0, QStringLiteral("Items"), ReportJson::write(r));
        designer = std::make_unique<ReportDesigner>(host);
        ASSERT_TRUE(designer->openItem(itemId));
        designer->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(designer.get()));
    }

    // Looks an action up by object name; an unknown name gives null, so a misspelled name crashes
    // at the trigger call.
    QAction* action(const char* name) { return designer->findChild<QAction*>(QString::fromLatin1(name)); }
    const Band& detailBand() { return designer->document().report().body.detail; }
    // The scene point of a band's top left corner, plus an offset in micrometres.
    QPointF inBand(const BandRef& ref, Micrometres x, Micrometres y)
    {
        // Walks the scene for band backgrounds, recognised here by a z value of -1 and a positive
        // height, maps the offset into each and keeps the first whose corner bandAt reports as the
        // wanted band.
        for (QGraphicsItem* g : designer->scene().items())
            if (g->zValue() == -1 && static_cast<QGraphicsRectItem*>(g)->rect().height() > 0) {
                QPoint at;
                // design::toScene converts the micrometre offset, so inBand(detail, inches(1), 0)
                // is one inch right of the band's left edge.
                const QPointF corner = g->mapToScene(QPointF(design::toScene(x), design::toScene(y)));
                if (designer->scene().bandAt(corner, &at) == ref)
                    return corner;
            }
        // Records a failure but returns the origin, so the test carries on with a point that hits
        // no band.
        ADD_FAILURE() << "band not shown";
        return {};
    }
};

// Checks the window caption, tab order and standard shortcuts, and that the manual action reaches
// the host once.
TEST_F(DesignerWindowTest, CaptionKeysAndHelp)
{
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("ReportBuilder - Items"));
    EXPECT_EQ(designer->tabs()->tabText(0), QStringLiteral("Data"));
    EXPECT_EQ(designer->tabs()->tabText(1), QStringLiteral("Design"));
    EXPECT_EQ(designer->tabs()->tabText(2), QStringLiteral("Preview"));
    EXPECT_EQ(action("actSave")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(action("actUndo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(action("actRedo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    action("actManual")->trigger();
    EXPECT_EQ(host.manuals, 1);
}

// The toolbox places an item where the band is clicked; dropping a field brings its label; arrow
// keys move by the grid; every step is undone by Ctrl+Z, back to the opened layout.
TEST_F(DesignerWindowTest, ToolboxDropArrowsAndUndo)
{
    // The serialised layout as opened, compared byte for byte once every step is undone.
    const QByteArray opened = ReportJson::write(designer->document().report());
    // Arms the rectangle tool; a single press in the band then places it and disarms the tool.
    action("tbRectangle")->trigger();
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    // Pressing one inch right and a sixteenth down; the check below expects x at exactly one inch,
    // a whole number of eighth-inch grid steps.
    press.setScenePos(inBand(detail, inches(1), inches(1, 16)));
    QCoreApplication::sendEvent(&designer->scene(), &press);
    ASSERT_EQ(detailBand().items.size(), 1);
    EXPECT_EQ(detailBand().items[0].kind, ItemKind::Rectangle);
    EXPECT_EQ(detailBand().items[0].x, inches(1)); // on the grid of an eighth of an inch
    EXPECT_FALSE(action("tbRectangle")->isChecked());

    // Dropping a field adds two items, the dictionary alias as a text label and then the field
    // item itself, and only the field item ends up selected.
    designer->scene().dropField(QStringLiteral("Items"), QStringLiteral("Item"),
                                QStringLiteral("Item Description"), inBand(detail, inches(2), 0));
    ASSERT_EQ(detailBand().items.size(), 3);
    EXPECT_EQ(detailBand().items[1].text, QStringLiteral("Item Description"));
    EXPECT_EQ(detailBand().items[2].field, QStringLiteral("Item"));
    EXPECT_TRUE(detailBand().items[2].dataset.isEmpty()); // the band's own dataset
    EXPECT_EQ(designer->scene().selectedItems(), QList<ItemRef>({{detail, 2}}));

    // The first Right key goes to the viewport and the second to the view; both must move the
    // item, as the check of two grid steps shows.
    designer->view()->setFocus();
    QTest::keyClick(designer->view()->viewport(), Qt::Key_Right);
    QTest::keyClick(designer->view(), Qt::Key_Right);
    EXPECT_EQ(detailBand().items[2].x, inches(2) + 2 * inches(1, 8));
    // Shift with an arrow resizes instead of moving, so the height grows by one eighth of an inch
    // from its starting sixth.
    QTest::keyClick(designer->view(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(detailBand().items[2].height, inches(1, 6) + inches(1, 8));

    // The pasted copy lands one grid step right of its source, and Delete removes that selected
    // copy.
    action("actCopy")->trigger();
    action("actPaste")->trigger();
    ASSERT_EQ(detailBand().items.size(), 4);
    EXPECT_EQ(detailBand().items[3].x, detailBand().items[2].x + inches(1, 8));
    action("actDelete")->trigger();
    EXPECT_EQ(detailBand().items.size(), 3);

    // Six undos return the layout to the byte-identical opened state and clear the modified flag;
    // one redo then brings back only the placed rectangle.
    for (int i = 0; i < 6; ++i)
        action("actUndo")->trigger();
    EXPECT_EQ(ReportJson::write(designer->document().report()), opened);
    EXPECT_FALSE(designer->document().isModified());
    action("actRedo")->trigger();
    EXPECT_EQ(detailBand().items.size(), 1);
}

// Dragging an item moves it by whole grid steps; dragging its corner handle resizes it; dragging the
// strip under a band changes the band's height. Each is one step.
TEST_F(DesignerWindowTest, MouseMovesResizesAndChangesBandHeight)
{
    // The box is added through the document and the undo count is read afterwards, so each gesture
    // below can be checked as adding exactly one step.
    Item box = DesignScene::newItem(ItemKind::Rectangle);
    box.x = inches(1);
    box.y = 0;
    box.height = inches(1, 8);
    designer->document().addItem(detail, box);
    const int steps = designer->document().undoStack()->count();
    QGraphicsView* view = designer->view();
    // Maps a band-relative micrometre offset to viewport pixels for the QTest mouse calls.
    auto at = [&](Micrometres x, Micrometres y) { return view->mapFromScene(inBand(detail, x, y)); };
    const Micrometres step = inches(1, 8);

    // Grabs the box one step inside its left edge and drags right by two steps plus 200
    // micrometres; the extra is snapped off, so x grows by exactly two steps and y stays 0.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(inches(1) + step, step));
    QTest::mouseMove(view->viewport(), at(inches(1) + 3 * step + 200, step));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(inches(1) + 3 * step + 200, step));
    ASSERT_EQ(detailBand().items.size(), 1);
    EXPECT_EQ(detailBand().items[0].x, inches(1) + 2 * step);
    EXPECT_EQ(detailBand().items[0].y, 0);
    EXPECT_EQ(designer->document().undoStack()->count(), steps + 1);
    ASSERT_EQ(designer->scene().selectedItems().size(), 1);

    const Item moved = detailBand().items[0];
    // The bottom-right corner, where the resize handle sits; per the check below, 24 pixels right
    // at this view scale widens the box by a quarter inch while x stays put.
    const QPoint corner = at(moved.x + moved.width, moved.y + moved.height);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(view->viewport(), corner + QPoint(24, 0));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, corner + QPoint(24, 0));
    EXPECT_EQ(detailBand().items[0].width, moved.width + inches(1, 4));
    EXPECT_EQ(detailBand().items[0].x, moved.x);

    const Micrometres height = detailBand().height;
    // Four pixels below the band's bottom edge is the strip that drags band height; the expected
    // height is the old one plus a quarter inch, snapped to the grid.
    const QPoint strip = at(inches(4), height) + QPoint(0, 4);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, strip);
    QTest::mouseMove(view->viewport(), strip + QPoint(0, 24));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, strip + QPoint(0, 24));
    EXPECT_EQ(detailBand().height, design::snapped(height + inches(1, 4), step));
    // Three gestures give three undo steps, one per drag.
    EXPECT_EQ(designer->document().undoStack()->count(), steps + 3);
}

// A picture kept in the layout: only a file that reads as a picture is taken.
TEST_F(DesignerWindowTest, PictureKeptInTheLayout)
{
    // Two files in a temporary folder: a real 4 × 3 PNG, and a text file whose name also ends in
    // .png, so only the content tells them apart.
    QTemporaryDir dir;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(image.save(png));
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();

    const ItemRef ref = designer->document().addItem(detail, DesignScene::newItem(ItemKind::Picture));
    designer->scene().selectItems({ref});
    QString chosen = text;
    // Stands in for the file dialog by selecting whatever path chosen holds at the time, so the
    // same lambda serves both clicks.
    host.modal = [&](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(chosen);
        return int(QDialog::Accepted);
    };
    designer->findChild<QPushButton*>(QStringLiteral("btnLoadPicture"))->click();
    // The unreadable file yields exactly one error and leaves the item's image bytes empty; the
    // second click with the real PNG stores bytes that decode.
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors[0].endsWith(QStringLiteral("is not a picture that can be read.")));
    EXPECT_TRUE(detailBand().items[0].image.isEmpty());
    chosen = png;
    designer->findChild<QPushButton*>(QStringLiteral("btnLoadPicture"))->click();
    EXPECT_FALSE(QImage::fromData(detailBand().items[0].image).isNull());
}

// The query builder offers what the dictionary allows; a new dataset holds the mandatory fields.
TEST_F(DesignerWindowTest, DataTabAddsADatasetShapedByTheDictionary)
{
    // A lower-case file name still matches the dictionary's Items.DB, and the new dataset is named
    // Items2 beside the existing Items.
    designer->tabs()->setCurrentIndex(0);
    const int index = designer->dataPanel()->addTableDataset(QStringLiteral("items.db"));
    ASSERT_EQ(index, 1);
    const DatasetSpec& added = designer->document().report().datasets[1];
    EXPECT_EQ(added.name, QStringLiteral("Items2"));
    // The new dataset holds ItemID and Item but not the unselectable Photo.
    EXPECT_EQ(added.fields, QStringList({"ItemID", "Item"}));
    auto* fields = designer->dataPanel()->findChild<QListWidget*>(QStringLiteral("lbFields"));
    ASSERT_EQ(fields->count(), 2);                              // the photo is not offered
    EXPECT_FALSE(fields->item(0)->flags() & Qt::ItemIsEnabled); // the mandatory key stays in
    // The dataset's fields appear in the Design tab's data tree.
    auto* tree = designer->findChild<QTreeWidget*>(QStringLiteral("tvFields"));
    // One top-level node per dataset; the second's first child shows the field's alias rather than
    // its name.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("Item Number"));
}

// A detail dataset follows its master by the chosen fields and gets a detail band under the master's;
// conditions and order come from the dictionary's searchable and sortable fields.
TEST_F(DesignerWindowTest, DetailDatasetLinkedByFieldsPrintsUnderItsMaster)
{
    // Adds a second copy of Items and links it to the first as its master.
    designer->tabs()->setCurrentIndex(0);
    DataPanel* panel = designer->dataPanel();
    ASSERT_EQ(panel->addTableDataset(QStringLiteral("Items.DB")), 1);
    auto* master = panel->findChild<QComboBox*>(QStringLiteral("cbMaster"));
    master->setCurrentIndex(master->findData(QStringLiteral("Items")));
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to let the panel
    // react as it would to a user's choice.
    master->activated(master->currentIndex());
    auto combos = panel->findChildren<QComboBox*>();
    // The link's two fields follow the master box in the form.
    QComboBox* masterField = combos[combos.indexOf(master) + 1];
    QComboBox* detailField = combos[combos.indexOf(master) + 2];
    masterField->setCurrentText(QStringLiteral("Item"));
    detailField->setCurrentText(QStringLiteral("Item"));
    // The Add Condition button is found by its label; one click gives one row.
    auto* conditions = panel->findChild<QTableWidget*>(QStringLiteral("grConditions"));
    for (QPushButton* b : panel->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Add Condition"))
            b->click();
    ASSERT_EQ(conditions->rowCount(), 1);
    auto* conditionField = static_cast<QComboBox*>(conditions->cellWidget(0, 0));
    // The condition's field box offers only searchable fields, two of the three.
    EXPECT_EQ(conditionField->count(), 2); // not the photo
    conditionField->setCurrentIndex(1);
    // Column 2 holds the compared value; with Item chosen this becomes the filter [Item] = 'Lamp'.
    conditions->item(0, 2)->setText(QStringLiteral("Lamp"));
    // Applying writes master, links, filter and a detail subsection together, which a single undo
    // below reverses.
    panel->findChild<QPushButton*>(QStringLiteral("btnApplyDataset"))->click();
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(' ').toStdString();

    const Report& r = designer->document().report();
    ASSERT_EQ(r.datasets.size(), 2);
    EXPECT_EQ(r.datasets[1].master, QStringLiteral("Items"));
    EXPECT_EQ(r.datasets[1].links, QList<FieldLink>({{QStringLiteral("Item"), QStringLiteral("Item")}}));
    EXPECT_EQ(r.datasets[1].filter, QStringLiteral("[Item] = 'Lamp'"));
    ASSERT_EQ(r.body.subsections.size(), 1u);
    EXPECT_EQ(r.body.subsections[0].dataset, QStringLiteral("Items2"));
    // One step undoes it all.
    designer->document().undoStack()->undo();
    EXPECT_TRUE(designer->document().report().body.subsections.empty());
    EXPECT_TRUE(designer->document().report().datasets[1].master.isEmpty());
}

TEST_F(DesignerWindowTest, PageSetupIsOneStep)
{
    // Picks the second radio button, which here is landscape, and accepts the dialog.
    host.modal = [](QDialog& dialog) {
        dialog.findChildren<QRadioButton*>()[1]->setChecked(true); // landscape
        return int(QDialog::Accepted);
    };
    action("actPageSetup")->trigger();
    EXPECT_EQ(designer->document().report().page.orientation, Orientation::Landscape);
    // Switching orientation keeps the Letter width at exactly 215900 micrometres, 8.5 inches, with
    // no rounding through the dialog.
    EXPECT_EQ(designer->document().report().page.paperWidth, 215900); // Letter kept exactly
    // A single undo step on the freshly opened document's empty stack.
    EXPECT_EQ(designer->document().undoStack()->count(), 1);
}

// Save As stores a new report under a name that must be free in the folder.
TEST_F(DesignerWindowTest, SaveAsRefusesATakenNameAndAsksAgain)
{
    // A new unsaved report, so Save asks for a name through the input dialog; each prompt takes
    // the next name in the list.
    designer->newReport(0);
    QStringList names = {QStringLiteral("ITEMS"), QStringLiteral("My list")};
    host.modal = [&](QDialog& dialog) {
        static_cast<QInputDialog&>(dialog).setTextValue(names.takeFirst());
        return int(QDialog::Accepted);
    };
    designer->document().setBandPresent(BandSlot::Title, true);
    action("actSave")->trigger();
    // ITEMS clashes with the stored Items regardless of case, so an error is shown and the prompt
    // runs again with the next name.
    EXPECT_EQ(host.errors, QStringList({"There is already a report named \"ITEMS\" in \"Reports\"."}));
    EXPECT_FALSE(designer->document().isModified());
    EXPECT_EQ(designer->reportName(), QStringLiteral("My list"));
    // The store holds the saved layout under the new item id, equal to what the designer shows.
    EXPECT_EQ(ReportJson::read(host.memoryStore.layout(designer->itemId())), designer->document().report());
}

TEST_F(DesignerWindowTest, PreviewTabShowsTheLayoutOnData)
{
    // Places the Item field so the preview prints the provider's single row.
    designer->scene().dropField(QStringLiteral("Items"), QStringLiteral("Item"), QStringLiteral("Item"),
                                inBand(detail, inches(2), 0));
    designer->tabs()->setCurrentIndex(2);
    auto* preview = designer->tabs()->widget(2)->findChild<PreviewWindow*>();
    ASSERT_TRUE(preview);
    QSignalSpy finished(preview, &PreviewWindow::layoutFinished);
    // Layout may finish before the spy exists, so the wait runs only when it has not, and gives up
    // after five seconds.
    if (!preview->isLayoutFinished()) {
        ASSERT_TRUE(finished.wait(5000));
    }
    // The dump quotes text primitives, so a quoted Lamp shows the data row was printed.
    EXPECT_TRUE(PrimitiveDump::all(*preview->document(), true).contains(QStringLiteral("\"Lamp\"")));
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(' ').toStdString();
}

TEST(ExplorerWindow, RenameClashIsRefusedAndTheListShowsTheStoredName)
{
    // Two reports in the root; renaming the first row to beta clashes with Beta regardless of
    // case.
    ScriptedHost host;
    const qint64 a = host.memoryStore.addItem(0, QStringLiteral("Alpha"), "{}");
    host.memoryStore.addItem(0, QStringLiteral("Beta"), "{}");
    ExplorerWindow explorer(host);
    EXPECT_EQ(explorer.windowTitle(), QStringLiteral("Report Explorer"));
    EXPECT_EQ(explorer.size(), QSize(600, 400));
    ASSERT_EQ(explorer.reportList()->topLevelItemCount(), 2);
    explorer.reportList()->topLevelItem(0)->setText(0, QStringLiteral("beta"));
    EXPECT_EQ(host.errors, QStringList({"There is already a report named \"beta\" in \"Reports\"."}));
    // Processing events lets the list put back the stored name after the refused edit.
    QCoreApplication::processEvents();
    EXPECT_EQ(explorer.reportList()->topLevelItem(0)->text(0), QStringLiteral("Alpha"));

    // Dropped on a folder, it moves there; deleted after a Yes, it goes to the recycle bin.
    const qint64 folder = explorer.model().createFolder(0, QStringLiteral("Old"));
    explorer.refresh();
    EXPECT_TRUE(explorer.moveReport(a, folder));
    EXPECT_EQ(explorer.model().reports(folder).size(), 1);
    explorer.selectFolder(folder);
    // The queued Yes answers the confirmation that deleteSelectedReport asks.
    host.answers = {DesignerHost::Choice::Yes};
    explorer.deleteSelectedReport();
    ASSERT_FALSE(host.asked.isEmpty());
    EXPECT_EQ(host.asked.last(), QStringLiteral("Move the report \"Alpha\" to the recycle bin?"));
    EXPECT_EQ(explorer.model().recycleBin().size(), 1);
    // The folder still holds it (in the bin) and is not deleted.
    explorer.deleteSelectedFolder();
    EXPECT_TRUE(host.errors.last().startsWith(QStringLiteral("The folder \"Old\" is not empty.")));
    explorer.selectFolder(ExplorerWindow::RecycleBin);
    // Restoring from the bin puts the report back in its folder.
    explorer.restoreSelected();
    EXPECT_EQ(explorer.model().reports(folder).size(), 1);
}

} // namespace
