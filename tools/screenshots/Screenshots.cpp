// Renders every window of DWELL built so far, filled with sample data, to PNG files in the folder
// named on the command line, so that anyone can look at what users see. It works in a temporary
// program directory of its own and never touches the user's files or engine configuration.
#include "FormCreation.h"
#include "IniFile.h"
#include "MakeDB.h"
#include "QuietDialogs.h"
#include "ReportSampleData.h"
#include "ReportShots.h"
#include "ReportToolShots.h"
#include "SampleAddressMedical.h"
#include "SampleCollections.h"
#include "SampleData.h"
#include "SampleRecipes.h"
#include "SettingsKeys.h"
#include "VCardImporter.h"
#include "VCardReader.h"
#include "base/Clock.h"
#include "dmDwell.h"
#include "engine/Session.h"
#include "engine/Table.h"
#include "kit/ActionGuard.h"
#include "kit/FilterDialog.h"
#include "scrAbout.h"
#include "scrAccounts.h"
#include "scrAddr.h"
#include "scrBooks.h"
#include "scrCbook.h"
#include "scrCbookEdit.h"
#include "scrCleardb.h"
#include "scrCoupon.h"
#include "scrCsvImport.h"
#include "scrInv.h"
#include "scrInvEdit.h"
#include "scrInvPicture.h"
#include "scrLookupEdit.h"
#include "scrLookupMaint.h"
#include "scrMMProgress.h"
#include "scrMain.h"
#include "scrMedImmunizations.h"
#include "scrMedRecords.h"
#include "scrMusic.h"
#include "scrMusicEdit.h"
#include "scrPref.h"
#include "scrReminders.h"
#include "scrSplashScreen.h"
#include "scrVCardImport.h"
#include "scrVehEdit.h"
#include "scrVehicle.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// A function-local static, so the one stream on standard error is made on first use and shared by
// every message of the run.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Takes every picture of the run: it shows a window, lets pending events run, saves the grab as a
// PNG in the output folder, remembers which windows it has shot and counts the files it could not
// write.
class Shooter
{
public:
    explicit Shooter(const QString& folder) : folder_(folder) {}

    // The window is shown and events are processed before the grab, so that it is laid out and
    // painted when captured. It is recorded so that the closing sweep in main does not shoot it
    // again.
    void shoot(QWidget* window, const QString& name)
    {
        window->show();
        settle();
        save(window->grab(), name);
        shot_ << window;
    }

    // Lets main's closing loop skip windows already taken under a chosen name.
    bool hasShot(QWidget* window) const { return shot_.contains(window); }

    // The window with one of its menus dropped down beneath it, as one picture.
    void shootMenu(QMainWindow* window, QMenu* menu, QMenu* submenu, const QString& name)
    {
        window->show();
        settle();
        // The menu title's geometry is in menu bar coordinates. Its bottom-left corner is mapped
        // into the window and then to the screen, so the menu pops up just below its title as a
        // click would open it.
        const QPoint at = window->menuBar()->actionGeometry(menu->menuAction()).bottomLeft();
        menu->popup(window->mapToGlobal(window->menuBar()->mapTo(window, at)));
        settle();
        if (submenu) {
            // Highlights the submenu's entry in the parent menu so the picture shows which entry
            // opened it.
            menu->setActiveAction(submenu->menuAction());
            // The submenu opens level with the top of its entry, against the entry's right edge.
            submenu->popup(menu->mapToGlobal(menu->actionGeometry(submenu->menuAction()).topRight()));
            settle();
        }
        // Each popup is a window of its own, so the main window's grab does not contain it. The
        // three are grabbed separately and drawn together on one canvas.
        const QPixmap windowPixmap = window->grab();
        const QPixmap menuPixmap = menu->grab();
        const QPixmap subPixmap = submenu ? submenu->grab() : QPixmap();
        // The popups' screen positions are turned into window coordinates, the same frame as the
        // window's pixmap at the canvas origin.
        const QPoint menuAt = window->mapFromGlobal(menu->pos());
        const QPoint subAt = submenu ? window->mapFromGlobal(submenu->pos()) : QPoint();
        // The canvas reaches the right edge of whichever popup lies farthest out, the submenu when
        // there is one. For example, a window 800 wide, a menu at x 40 that is 200 wide and a
        // submenu at x 236 that is 300 wide give max(800, 536) = 800.
        const int width = qMax(windowPixmap.width(),
                               submenu ? subAt.x() + subPixmap.width() : menuAt.x() + menuPixmap.width());
        // The height is the lowest bottom edge of the window, the menu and the submenu, with 0
        // standing in when there is no submenu.
        const int height = std::max({windowPixmap.height(), menuAt.y() + menuPixmap.height(),
                                     submenu ? subAt.y() + subPixmap.height() : 0});
        // An 8-pixel margin on the right and bottom, in light grey, frames a popup that reaches
        // past the window.
        QPixmap canvas(width + 8, height + 8);
        canvas.fill(QColor(235, 235, 235));
        QPainter p(&canvas);
        p.drawPixmap(0, 0, windowPixmap);
        p.drawPixmap(menuAt, menuPixmap);
        if (submenu)
            p.drawPixmap(subAt, subPixmap);
        // The painter is ended before the canvas is saved. The popups are then hidden so they do
        // not linger into the next shot.
        p.end();
        if (submenu)
            submenu->hide();
        menu->hide();
        save(canvas, name);
        shot_ << window;
    }

    // main turns any count above zero into a failing exit code.
    int failures() const { return failures_; }

private:
    // Several passes of the event loop, so that events posted while earlier ones were handled,
    // such as layout after show, are handled before the grab.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Writes folder/name.png and reports on standard error either way. A failed write is counted
    // but does not stop the run.
    void save(const QPixmap& pixmap, const QString& name)
    {
        const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
        if (pixmap.save(path)) {
            err() << "wrote " << path << " (" << pixmap.width() << "x" << pixmap.height() << ")" << Qt::endl;
        } else {
            err() << "could not write " << path << Qt::endl;
            ++failures_;
        }
    }

    // An absolute path, since main passes QDir::absolutePath of the argument.
    QString folder_;
    int failures_ = 0;
    // Keyed by window pointer. A window shot under several names is recorded once.
    QSet<QWidget*> shot_;
};

// The CSV import of the inventory: its preview of a spreadsheet's file, and its account of a file
// whose every row is refused (so the sample inventory stays as it is for the reports).
void shootCsvImport(Shooter& shooter, const QString& programDirectory)
{
    // Writes the given bytes to a file of that name in the temporary program directory and returns
    // the file's full path for the import window.
    auto write = [&programDirectory](const char* name, const QByteArray& bytes) {
        QFile file(QDir(programDirectory).filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    // The preview file has a header row naming the columns, a quoted notes field holding a comma
    // and doubled quotes, and a row with accented letters, so the preview shows these parsed.
    const QString preview = write(
        "Household items.csv",
        "\xEF\xBB\xBFItem,Room,Category,Quantity,Cost Each,CostEA,DatePurch,InvID,Notes\r\n"
        "Grandfather clock,Living Room,Furniture,1,,1850,2012-05-04,,\"Walnut case, \"\"chimes\"\"\"\r\n"
        "Stand mixer,Kitchen,Appliances,1,,349.99,2021-11-26,,\r\n"
        "Dining chairs,Dining Room,Furniture,6,,120,2015-03-14,,Set of six\r\n"
        "Cordless drill,Garage,Tools,1,,89.5,2019-08-02,,\r\n"
        "Crème brûlée torch,Kitchen,Appliances,1,,24.95,2023-02-11,,\r\n");
    // Of the refused rows, the first has a quantity that is not a number and the second a purchase
    // date that is no calendar day.
    const QString refused = write("Refused items.csv", "Item,Quantity,CostEA,DatePurch\r\n"
                                                       "Persian rug,lots,450,2010-06-01\r\n"
                                                       "Piano,1,2500,2009-02-30\r\n"
                                                       "Bookcase,40000,80,2016-09-09\r\n");
    // Each import window lives on the stack inside its own guarded call and is hidden before it is
    // destroyed.
    dw::guarded([&] {
        // Both windows import into the home inventory table through the book the CSV importer
        // picks for it.
        TfmCsvImport window(books::CsvImporter::bookFor(*dataMod, dataMod->tbHomeInv), preview, fmMain);
        shooter.shoot(&window, QStringLiteral("fmCsvImport"));
        window.hide();
    });
    dw::guarded([&] {
        TfmCsvImport window(books::CsvImporter::bookFor(*dataMod, dataMod->tbHomeInv), refused, fmMain);
        // The import is run before the shot, so the picture shows the window's account of the
        // refused rows rather than its preview.
        window.btnOKClick();
        shooter.shoot(&window, QStringLiteral("fmCsvImport-refused"));
        window.hide();
    });
}

} // namespace

int main(int argc, char* argv[])
{
    // Without a platform chosen by the caller, Qt runs offscreen, so no display is needed and no
    // window appears on screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QTemporaryDir removes the directory and everything written into it when main returns.
    QTemporaryDir programDir;
    // The engine's configuration of this run lives in the temporary directory, never the user's.
    qputenv("DWELL_ENGINE_CONFIG", QDir(programDir.path()).filePath(QStringLiteral("engine.ini")).toUtf8());

    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly one argument, the output folder, is accepted. A usage error exits with 2 and other
    // setup failures with 1.
    if (args.size() != 2) {
        err() << "usage: screenshots <folder>" << Qt::endl;
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    if (!QDir().mkpath(folder)) {
        err() << "cannot create " << folder << Qt::endl;
        return 1;
    }
    QuietDialogs dialogs;
    // A fixed today and short date format make every date shown in the pictures the same from run
    // to run.
    dw::Clock::setToday(QDate(2024, 3, 15));
    dw::Clock::setShortDateFormat(QStringLiteral("M/d/yyyy"));

    // The program directory with a trailing slash. It is used for the tables, the alias, the
    // settings file, the CSV files and the report tools.
    const QString path = QDir(programDir.path()).absolutePath() + QLatin1Char('/');
    // The tables are created before the alias is registered on the same path and before the forms
    // open them.
    dw::schema::createMissingTables(path);
    dw::Session::instance().addStandardAlias(QString::fromLatin1(TdataMod::AliasName), path,
                                             QStringLiteral("PARADOX"));
    dw::Session::instance().saveConfigFile();

    // Backup settings are written before the forms are created, so the windows that show the
    // backup folder and last backup have values to show.
    dw::IniFile ini(dw::settings::filePath(path));
    ini.writeText(QString::fromLatin1(dw::settings::FileLocations), QString::fromLatin1(dw::settings::Backup),
                  QStringLiteral("/home/margaret/Dwellkeeper Backups"));
    ini.writeText(QString::fromLatin1(dw::settings::BackupSettings),
                  QString::fromLatin1(dw::settings::LastBackup), QStringLiteral("3/10/2024"));

    // The windows in their start-up order, the data module tenth, as the program creates them.
    FormCreation create;
    // Builds the windows and the data module, which the rest of main reaches through their global
    // pointers.
    createForms(create, path);
    // Without the data module or its open options table there is nothing to fill, so the run stops
    // before any picture is taken.
    if (!dataMod || !dataMod->tbOptions->isActive())
        return 1;
    // The four fillers each run in a guarded call, in this order, before any window is shot.
    dw::guarded([] { fillSampleData(*dataMod); });
    dw::guarded([] { fillSampleCollections(*dataMod); });
    dw::guarded([] { fillAddressMedical(*dataMod); });
    dw::guarded([] { fillSampleRecipes(*dataMod); });

    Shooter shooter(folder);
    {
        // Only its look: the version check of its creation handler does not run here.
        TfmSplashScreen splash(path);
        // The splash window is destroyed at the end of this block, right after its shot.
        shooter.shoot(&splash, QStringLiteral("fmSplashScreen"));
    }
    fmMain->show();
    // The main window's activation handler is called after it is shown and before its first shot.
    fmMain->FormActivate();
    shooter.shoot(fmMain, QStringLiteral("fmMain"));
    // Four menu pictures: File with its lookup-table submenu open, Data alone, Reports with the
    // inventory-reports submenu open, and Help alone.
    shooter.shootMenu(fmMain, fmMain->File1, fmMain->LookupTables1,
                      QStringLiteral("fmMain-file-lookup-tables"));
    shooter.shootMenu(fmMain, fmMain->Data1, nullptr, QStringLiteral("fmMain-data"));
    shooter.shootMenu(fmMain, fmMain->Reports1, fmMain->InventoryReports1, QStringLiteral("fmMain-reports"));
    shooter.shootMenu(fmMain, fmMain->Help1, nullptr, QStringLiteral("fmMain-help"));

    const char* pageNames[] = {"user-information", "system-settings", "custom-fields", "immunizations"};
    // The page names follow the tab order, so each file is named fmPref- followed by its page's
    // name.
    for (int page = 0; page < fmPref->PageControl1->count(); ++page) {
        fmPref->PageControl1->setCurrentIndex(page);
        shooter.shoot(fmPref, QStringLiteral("fmPref-") + QString::fromLatin1(pageNames[page]));
    }
    // Back on the first page before hiding, so the window keeps the page it started on.
    fmPref->PageControl1->setCurrentIndex(0);
    fmPref->hide();

    shooter.shoot(fmCleardb, QStringLiteral("fmCleardb"));
    fmCleardb->hide();

    // The reminders of the start, one line of each kind.
    {
        using reminders::Kind;
        // today is the fixed clock date. The entries fall 0, 1, 5, 14 and 30 days after it, and
        // the last value of each entry repeats that count of days.
        const QDate today = dw::Clock::today();
        fmReminders->setItems({{Kind::Warranty, 3, QStringLiteral("Dishwasher"), today, 0},
                               {Kind::Anniversary, 7, QStringLiteral("Tom Hill"), today.addDays(1), 1},
                               {Kind::Coupon, 12, QStringLiteral("Coffee beans, 1 lb"), today.addDays(5), 5},
                               {Kind::Birthday, 4, QStringLiteral("Ann Lee"), today.addDays(14), 14},
                               {Kind::Warranty, 9, QStringLiteral("Television"), today.addDays(30), 30}});
        fmReminders->show();
        shooter.shoot(fmReminders, QStringLiteral("fmReminders"));
        fmReminders->hide();
    }

    {
        TFAbout about(fmMain);
        shooter.shoot(&about, QStringLiteral("FAbout"));
    }

    // One progress window is shot in two states: 42 of 100 while analyzing, then 17 of 17 when an
    // import is done. repaintProgress is called after each position change so that the bar is
    // painted with the new value before the grab.
    fmMMProgress->setWindowTitle(QStringLiteral("Analyzing Cook Book"));
    fmMMProgress->lbImport->setText(QStringLiteral("Building Recipe Book Categories......"));
    fmMMProgress->pbImport->setMaximum(100);
    fmMMProgress->setPosition(42);
    fmMMProgress->repaintProgress();
    shooter.shoot(fmMMProgress, QStringLiteral("fmMMProgress"));
    fmMMProgress->hide();
    fmMMProgress->setWindowTitle(QStringLiteral("Import Progress"));
    fmMMProgress->lbImport->setText(QStringLiteral("Import Completed"));
    fmMMProgress->pbImport->setMaximum(17);
    fmMMProgress->setPosition(17);
    fmMMProgress->repaintProgress();
    shooter.shoot(fmMMProgress, QStringLiteral("fmMMProgress-import"));
    fmMMProgress->hide();

    // The cook book: the browser with marked recipes, its search dialog, and the editor on a recipe
    // with ingredients in two groups and formatted directions.
    fmMain->mnRecipies->trigger();
    shooter.shoot(fmCbook, QStringLiteral("fmCbook"));
    dw::FilterCriterion soups;
    soups.field = QStringLiteral("Category");
    soups.value = QStringLiteral("Soups");
    fmCbook->filCbook->setCriterion(soups);
    fmCbook->filCbook->selectField(QStringLiteral("Category"));
    shooter.shoot(fmCbook->filCbook, QStringLiteral("filCbook"));
    fmCbook->filCbook->hide();
    fmCbook->filCbook->newSearch();
    // Moves the cook book table to the named recipe, so the editor opened next shows that recipe.
    dw::guarded([] { dataMod->tbCbook->findKey({QStringLiteral("Quick Tomato Soup")}); });
    fmCbook->tbInvenClick();
    shooter.shoot(fmCEdit, QStringLiteral("fmCEdit"));
    fmCEdit->hide();
    fmCbook->hide();

    // One lookup window is shot three times. Each menu action loads a different lookup table into
    // it.
    fmMain->mnPlaceofPurchaseLookupTable->trigger();
    shooter.shoot(fmLookupMaint, QStringLiteral("fmLookupMaint-place"));
    fmMain->ManufacturerLookupTable1->trigger();
    shooter.shoot(fmLookupMaint, QStringLiteral("fmLookupMaint-manufacturer"));
    fmMain->mnCategoryLookupTable->trigger();
    shooter.shoot(fmLookupMaint, QStringLiteral("fmLookupMaint-category"));
    // An insert is started on the category table so the editor shows a new, empty category. It is
    // cancelled after the shot so no row is posted.
    fmLookupMaint->dbNavInsertClick();
    dw::guarded([] { dataMod->tbCategory->insert(); });
    shooter.shoot(fmLookupEdit, QStringLiteral("fmLookupEdit-category"));
    dataMod->tbCategory->cancel();
    fmLookupEdit->hide();
    fmLookupMaint->hide();

    // The household inventory: the browse window, its filter, the editor's pages on an item with two
    // pictures and maintenance entries, and the picture window on the item's first picture.
    dataMod->tbHomeInv->first();
    // The table was moved to its first row beforehand, so the browser and the editor open on that
    // item.
    fmMain->HomeInventory1->trigger();
    shooter.shoot(fmInv, QStringLiteral("fmInv"));
    dw::FilterCriterion kitchen;
    kitchen.field = QStringLiteral("Room");
    // A partial room value, set in the filter dialog only for its picture.
    kitchen.value = QStringLiteral("Kit");
    fmInv->filHomeInv->setCriterion(kitchen);
    fmInv->filHomeInv->selectField(QStringLiteral("Room"));
    shooter.shoot(fmInv->filHomeInv, QStringLiteral("filHomeInv"));
    fmInv->filHomeInv->hide();
    fmInv->filHomeInv->newSearch();
    // Opens the inventory editor on the current item. Its page names follow the tab order.
    fmInv->btnEditClick();
    const char* editPages[] = {"basic", "description", "purchase", "custom-fields", "maintenance"};
    for (int page = 0; page < fmInvenEdit->PageControl1->count(); ++page) {
        fmInvenEdit->PageControl1->setCurrentIndex(page);
        shooter.shoot(fmInvenEdit, QStringLiteral("fmInvenEdit-") + QString::fromLatin1(editPages[page]));
    }
    fmInvenEdit->PageControl1->setCurrentIndex(0);
    // The item's first picture row is put into edit mode for the picture window's shot and
    // cancelled afterwards, so the sample data is not changed.
    dw::guarded([] {
        dataMod->tbHomeInvPic->first();
        dataMod->tbHomeInvPic->edit();
    });
    shooter.shoot(fmInvPicture, QStringLiteral("fmInvPicture"));
    dataMod->tbHomeInvPic->cancel();
    fmInvPicture->hide();
    fmInvenEdit->hide();
    fmInv->hide();
    // The CSV files are written into the program directory, beside the tables.
    shootCsvImport(shooter, path);
    shooter.shoot(fmAccounts, QStringLiteral("fmAccounts"));
    fmAccounts->hide();
    shooter.shoot(fmVehicle, QStringLiteral("fmVehicle"));
    fmVehicle->hide();
    shooter.shoot(fmVehEdit, QStringLiteral("fmVehEdit-basic-data"));
    // The second page of the vehicle editor holds the vehicle history.
    fmVehEdit->PageControl1->setCurrentIndex(1);
    shooter.shoot(fmVehEdit, QStringLiteral("fmVehEdit-vehicle-history"));
    fmVehEdit->PageControl1->setCurrentIndex(0);
    fmVehEdit->hide();

    // The book collection on each of its pages, the music windows and the coupon organizer.
    fmMain->mnBooks->trigger();
    const char* bookPages[] = {"basic", "value", "abstract"};
    // The book page names follow the tab order, as with the other paged windows.
    for (int page = 0; page < fmBooks->PageControl1->count(); ++page) {
        fmBooks->PageControl1->setCurrentIndex(page);
        shooter.shoot(fmBooks, QStringLiteral("fmBooks-") + QString::fromLatin1(bookPages[page]));
    }
    fmBooks->PageControl1->setCurrentIndex(0);
    fmBooks->hide();
    fmMain->mnMusicCDTapes->trigger();
    shooter.shoot(fmMusic, QStringLiteral("fmMusic"));
    fmMusic->LMDSpeedButton2Click();
    shooter.shoot(fmMusicEdit, QStringLiteral("fmMusicEdit"));
    fmMusicEdit->hide();
    fmMusic->hide();
    fmMain->mnCouponOrganizer->trigger();
    shooter.shoot(fmCoupon, QStringLiteral("fmCoupon"));
    fmCoupon->hide();
    // The address book on a person with three card years, and the medical records on a member whose
    // family doctor is in the address book, with two medications, a history entry and a contact.
    const char* addrPages[] = {"basic-data", "additional-data", "holiday-cards", "notes"};
    // Each address book page is shot in turn. The page names follow the tab order.
    for (int page = 0; page < fmAddr->PageControl1->count(); ++page) {
        fmAddr->PageControl1->setCurrentIndex(page);
        shooter.shoot(fmAddr, QStringLiteral("fmAddr-") + QString::fromLatin1(addrPages[page]));
    }
    fmAddr->PageControl1->setCurrentIndex(0);
    {
        // The preview of a vCard import over a file of several address books' cards.
        TfmVCardImport preview(fmAddr);
        // The plan compares the cards read from the sample vCard file with the address table. The
        // file name is only the label the preview shows.
        dw::guarded([&preview] {
            preview.setPlan(
                books::VCardImporter::plan(books::VCardReader::read(sampleVCardFile()), *dataMod->tbAddr),
                QStringLiteral("contacts.vcf"));
        });
        shooter.shoot(&preview, QStringLiteral("fmVCardImport"));
    }
    fmAddr->hide();
    const char* medPages[] = {"basic-data", "doctors", "medications", "health-history", "emergency-contacts"};
    for (int page = 0; page < fmMedRecords->PageControl1->count(); ++page) {
        fmMedRecords->PageControl1->setCurrentIndex(page);
        shooter.shoot(fmMedRecords, QStringLiteral("fmMedRecords-") + QString::fromLatin1(medPages[page]));
    }
    fmMedRecords->PageControl1->setCurrentIndex(0);
    // Selects the second immunization before the shot.
    fmMedImmunizations->setItemIndex(1);
    shooter.shoot(fmMedImmunizations, QStringLiteral("fmMedImmunizations"));
    fmMedImmunizations->hide();
    fmMedRecords->hide();
    // The report tools take pictures through this callback, so their windows are recorded in the
    // shooter and skipped by the sweep below.
    shootReportTools(path, [&](QWidget* window, const QString& name) { shooter.shoot(window, name); });

    // Every other window, as it first shows, so that no window is left out.
    for (QWidget* window : create.windows())
        if (!shooter.hasShot(window)) {
            // Each window not yet taken is named after its object name and hidden again after its
            // picture.
            shooter.shoot(window, window->objectName());
            window->hide();
        }

    // The supplied reports over the sample data, with what only the reports print added.
    dw::guarded([] { fillReportSampleData(*dataMod); });
    // Reports write their own files into the output folder and give their own success.
    const bool reportsShot = shootReports(folder, path);

    // Exits with 0 only when every window picture was written and the reports succeeded.
    return shooter.failures() == 0 && reportsShot ? 0 : 1;
}
