/*
 * The program's main window. It builds its menus and tool bar from the command tables below and
 * shows the record-book windows by their object names. Reports are previewed through one shared
 * previewer. On the first activation that completes, it restores the window position and backup
 * settings from the settings file, then checks the session's local-share setting, reminds of an
 * overdue backup, gathers the recipe categories and shows what falls due. Each activation's
 * results reach the other windows through signals. Closing it writes position and backup settings
 * back, once they have been restored, and quits the application.
 */
#include "scrMain.h"

#include "ActivationWatch.h"
#include "AppIcons.h"
#include "CategoryList.h"
#include "IniFile.h"
#include "Manuals.h"
#include "ReportDesignerHost.h"
#include "ReportPreviewer.h"
#include "ReportRunner.h"
#include "SettingsKeys.h"
#include "base/Clock.h"
#include "base/Error.h"
#include "dmDwell.h"
#include "engine/DataSource.h"
#include "engine/Field.h"
#include "engine/Session.h"
#include "engine/Table.h"
#include "kit/ActionGuard.h"
#include "kit/DialogService.h"
#include "kit/Glyphs.h"
#include "kit/ToolBarDock.h"
#include "report/designer/ExplorerWindow.h"
#include "scrAbout.h"
#include "scrLookupMaint.h"
#include "scrMMProgress.h"
#include "scrPref.h"
#include "scrReminders.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <optional>

// Global handle on the main window, cleared by the destructor when it points at this instance.
TfmMain* fmMain = nullptr;

using dw::appicons::AppIcon;

namespace {

// Ensures a trailing slash so file names can be appended directly: "/opt/app" becomes "/opt/app/",
// and "/opt/app/" stays as it is.
QString withSeparator(const QString& directory)
{
    return directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
}

// Closes the progress window however the category scan ends.
struct ProgressScope
{
    // Its destructor runs whether the scan finishes or throws. It re-enables the table's controls,
    // which the scan disables just before creating it, and closes the progress window if there is
    // one. table must not be null.
    TfmMMProgress* window;
    dw::Table* table;
    ~ProgressScope()
    {
        table->enableControls();
        if (window)
            window->close();
    }
};

} // namespace

// The program directory starts as the executable's directory with a trailing slash;
// setProgramDirectory can replace it before the settings file is first read.
TfmMain::TfmMain(QWidget* parent)
    : QMainWindow(parent), programDirectory_(withSeparator(QCoreApplication::applicationDirPath())),
      activationWatch_(new ActivationWatch(this))
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Dwellkeeper v4.0"));
    ImageList1 = dw::appicons::imageList();
    // The windows created after this one take their navigator glyphs from it.
    dw::glyphs::setSharedImageList(ImageList1);

    // A white window background needs autoFillBackground, or the palette colour is not painted.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(13);
    bold.setBold(true);
    setFont(bold);

    // This must come before the shortcut below, since buildCommands creates Contents1 along with
    // every other menu member.
    buildCommands();
    // F1 opens the user manual, as the help key does in other programs.
    Contents1->setShortcut(QKeySequence(Qt::Key_F1));
    // A fixed single border: the window keeps the size of its menu bar and tool bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Creation: only the title. The data module does not exist yet, so no table is touched here.
    setWindowTitle(QStringLiteral("Dwellkeeper ") + programversion);
    // The other windows print through this window's shared report.
    dw::reports::setPreviewReport([this](const QString& name) { PreviewReport(name); });
    // No other window exists yet, so every command tied to a window starts disabled.
    updateCommands();
}

TfmMain::~TfmMain()
{
    if (fmMain == this)
        fmMain = nullptr;
    // Clears the preview hook and the shared glyph list, so later callers do not reach into a
    // destroyed window.
    dw::reports::setPreviewReport({});
    dw::glyphs::setSharedImageList({});
}

void TfmMain::setProgramDirectory(const QString& directory)
{
    // Only the directory changes here; the settings file is read from it on the first activation.
    programDirectory_ = withSeparator(directory);
    // The shared report follows to the new directory, keeping its runner.
    if (reports_) {
        // The runner is taken before the reset. reports() then rebuilds the previewer for the new
        // directory with the default runner, and setRunner puts the kept runner back in place of
        // it.
        auto runner = reports_->runner();
        reports_.reset();
        reports().setRunner(std::move(runner));
    }
}

// ---- menus and tool bar -----------------------------------------------------------------------------

namespace {

// One command of the main window: a menu item, a tool-bar button or both, with the window it shows.
// A command that shows a window stays disabled until that window exists.
struct Command
{
    QMenu* TfmMain::*menu;              // the menu it stands in; none: a tool-bar button only
    QAction* TfmMain::*item;            // where the menu item is kept
    const char* name;                   // the menu item's name
    const char* caption;                // "-" is a separator
    void (TfmMain::*handler)();         // what it does
    std::optional<AppIcon> glyph;       // the menu item's picture and the button's glyph
    const char* form;                   // the window it shows
    QToolButton* TfmMain::*button;      // its tool-bar button
    const char* buttonName;             // the button's name
    const char* hint;                   // the button's tool tip
    // Menu-only commands carry -1. Only entries with a button are sorted by this value, and the
    // values in the table are unique, 0 to 11.
    int slot;                           // the button's place on the tool bar, from the left
    QMenu* TfmMain::*submenu = nullptr; // the item opens this submenu
};

using M = TfmMain;
// Names the empty glyph, so rows in the table below read like a column value.
constexpr std::nullopt_t NoGlyph = std::nullopt;

// In menu order; the tool bar takes the buttons in the order of their slots.
// clang-format off
const Command commands[] = {
    // menu               item                             name                            caption                           handler                                 glyph                   form            button          button name   hint                          slot
    {&M::File1,           nullptr,                         "LookupTables1",                "Lookup Tables",                  nullptr,                                AppIcon::Lookup,        nullptr,        nullptr,        nullptr,      "",                           -1, &M::LookupTables1},
    {&M::LookupTables1,   &M::mnCategoryLookupTable,       "mnCategoryLookupTable",        "Category Lookup Table",          &M::mnCategoryLookupTableClick,         NoGlyph,                nullptr,        nullptr,        nullptr,      "",                           -1},
    {&M::LookupTables1,   &M::mnConditionLookupTable,      "mnConditionLookupTable",       "Condition Lookup Table",         &M::mnConditionLookupTableClick,        NoGlyph,                nullptr,        nullptr,        nullptr,      "",                           -1},
    {&M::LookupTables1,   &M::mnBookTypeLookupTable,       "mnBookTypeLookupTable",        "Book Type Lookup Table",         &M::mnBookTypeLookupTableClick,         NoGlyph,                nullptr,        nullptr,        nullptr,      "",                           -1},
    {&M::LookupTables1,   &M::RomLookupTable1,             "RomLookupTable1",              "Room Lookup Table",              &M::RomLookupTable1Click,               NoGlyph,                nullptr,        nullptr,        nullptr,      "",                           -1},
    {&M::LookupTables1,   &M::StatusLookupTable1,          "StatusLookupTable1",           "Status Lookup Table",            &M::StatusLookupTable1Click,            NoGlyph,                nullptr,        nullptr,        nullptr,      "",                           -1},
    {&M::LookupTables1,   &M::ManufacturerLookupTable1,    "ManufacturerLookupTable1",     "Manufacturer Lookup Table",      &M::ManufacturerLookupTable1Click,      NoGlyph,                nullptr,        nullptr,        nullptr,      "",                           -1},
    {&M::LookupTables1,   &M::mnPlaceofPurchaseLookupTable, "mnPlaceofPurchaseLookupTable", "Place of Purchase Lookup Table", &M::mnPlaceofPurchaseLookupTableClick, NoGlyph,                nullptr,        nullptr,        nullptr,      "",                           -1},
    {&M::LookupTables1,   &M::mnMusicMedia,                "mnMusicMedia",                 "Music Media",                    &M::mnMusicMediaClick,                  NoGlyph,                nullptr,        nullptr,        nullptr,      "",                           -1},
    {&M::LookupTables1,   &M::mnWarrantyLookupTable,       "mnWarrantyLookupTable",        "Warranty Lookup Table",          &M::mnWarrantyLookupTableClick,         NoGlyph,                nullptr,        nullptr,        nullptr,      "",                           -1},
    {&M::LookupTables1,   &M::MusicGenre1,                 "MusicGenre1",                  "Music Genre Lookup Table",       &M::MusicGenre1Click,                   NoGlyph,                nullptr,        nullptr,        nullptr,      "",                           -1},
    {&M::LookupTables1,   &M::MusicArtistLookupTable1,     "MusicArtistLookupTable1",      "Music Artist Lookup Table",      &M::MusicArtistLookupTable1Click,       NoGlyph,                nullptr,        nullptr,        nullptr,      "",                           -1},
    {&M::File1,           &M::pref,                        "pref",                         "&Preferences",                   &M::prefClick,                          AppIcon::Preferences,   "fmPref",       nullptr,        nullptr,      "",                           -1},
    {&M::File1,           nullptr,                         "DatabaseMaintenance1",         "Database Maintenance",           nullptr,                                NoGlyph,                nullptr,        nullptr,        nullptr,      "",                           -1, &M::DatabaseMaintenance1},
    {&M::DatabaseMaintenance1, &M::ClearDatabases1,        "ClearDatabases1",              "Clear Databases",                &M::ClearDatabases1Click,               AppIcon::ClearData,     "fmCleardb",    nullptr,        nullptr,      "",                           -1},
    {&M::File1,           &M::N3,                          "N3",                           "-",                              nullptr,                                NoGlyph,                nullptr,        nullptr,        nullptr,      "",                           -1},
    {&M::File1,           &M::Exit1,                       "Exit1",                        "E&xit",                          &M::Exit1Click,                         AppIcon::Exit,          nullptr,        nullptr,        nullptr,      "",                           -1},
    {nullptr,             nullptr,                         nullptr,                        nullptr,                          &M::tbCloseClick,                       AppIcon::Exit,          nullptr,        &M::tbClose,    "tbClose",    "Close and exit application",  0},
    {&M::Data1,           &M::HomeInventory1,              "HomeInventory1",               "&Home Inventory",                &M::HomeInventory1Click,                AppIcon::Inventory,     "fmInv",        &M::tbInven,    "tbInven",    "",                            1},
    {&M::Data1,           &M::mnBooks,                     "mnBooks",                      "&Books",                         &M::mnBooksClick,                       AppIcon::Books,         "fmBooks",      &M::tbBooks,    "tbBooks",    "",                            5},
    {&M::Data1,           &M::mnVehicle,                   "mnVehicle",                    "&Vehicle Maintenance",           &M::mnVehicleClick,                     AppIcon::Vehicle,       "fmVehicle",    &M::tbVehicle,  "tbVehicle",  "Vehicles",                    2},
    {&M::Data1,           &M::mnRecipies,                  "mnRecipies",                   "&Recipes",                       &M::mnRecipiesClick,                    AppIcon::CookBook,      "fmCbook",      &M::tbCBook,    "tbCBook",    "",                            3},
    {&M::Data1,           &M::mnCouponOrganizer,           "mnCouponOrganizer",            "Coupon Organizer",               &M::mnCouponOrganizerClick,             AppIcon::Coupon,        "fmCoupon",     &M::tbCoupon,   "tbCoupon",   "",                            4},
    {&M::Data1,           &M::mnMusicCDTapes,              "mnMusicCDTapes",               "Music/CD/Tapes",                 &M::mnMusicCDTapesClick,                AppIcon::Music,         "fmMusic",      &M::tbMusic,    "tbMusic",    "",                            6},
    {&M::Data1,           &M::MedicalRecords1,             "MedicalRecords1",              "Medical Records",                &M::MedicalRecords1Click,               AppIcon::Medical,       "fmMedRecords", &M::tbMedical,  "tbMedical",  "",                            7},
    {&M::Data1,           &M::mnAccounts,                  "mnAccounts",                   "&Accounts",                      &M::mnAccountsClick,                    AppIcon::Accounts,      "fmAccounts",   &M::tbAccounts, "tbAccounts", "",                            8},
    {&M::Data1,           &M::mnAddressBook,               "mnAddressBook",                "A&ddress Book",                  &M::mnAddressBookClick,                 AppIcon::Address,       "fmAddr",       &M::tbAddress,  "tbAddress",  "",                            9},
    // The report explorer comes with the report designer.
    {nullptr,             nullptr,                         nullptr,                        nullptr,                          &M::tbReportsClick,                     AppIcon::Reports,       nullptr,        &M::tbReports,  "tbReports",  "",                           10},
    {&M::Help1,           &M::Contents1,                   "Contents1",                    "&Dwellkeeper User Manual",       &M::Contents1Click,                     AppIcon::Help,          nullptr,        nullptr,        nullptr,      "",                           -1},
    {&M::Help1,           &M::ReportBuilderManual1,        "ReportBuilderManual1",         "Report Builder Manual",          &M::ReportBuilderManual1Click,          NoGlyph,                nullptr,        nullptr,        nullptr,      "",                           -1},
    {&M::Help1,           &M::About1,                      "About1",                       "&About...",                      &M::About1Click,                        AppIcon::About,         nullptr,        nullptr,        nullptr,      "",                           -1},
    {nullptr,             nullptr,                         nullptr,                        nullptr,                          &M::tbHelpClick,                        AppIcon::Help,          nullptr,        &M::tbHelp,     "tbHelp",     "",                           11},
};
// clang-format on

} // namespace

// Creates the four menus, then the tool-bar dock, then walks the command table once. Each entry
// with a menu becomes a submenu, a separator or a guarded action. Entries with a button are
// collected and added afterwards in slot order. Every command that shows a window is recorded in
// formCommands_, which updateCommands and showFormOf search by object.
void TfmMain::buildCommands()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    const struct
    {
        QMenu* TfmMain::*menu;
        const char* name;
        const char* caption;
    } menus[] = {{&M::File1, "File1", "&File"},
                 {&M::Data1, "Data1", "&Data"},
                 {&M::Reports1, "Reports1", "Reports"},
                 {&M::Help1, "Help1", "&Help  "}};
    for (const auto& m : menus) {
        // Fills File1, Data1, Reports1 and Help1 through their member pointers; the command tables
        // read these members, so the menus must exist before those tables are walked.
        this->*m.menu = bar->addMenu(QString::fromLatin1(m.caption));
        (this->*m.menu)->setObjectName(QString::fromLatin1(m.name));
    }

    Dock971 = new dw::ToolBarDock(this);
    Dock971->setObjectName(QStringLiteral("Dock971"));
    Dock971->setButtonSize(QSize(40, 40));
    // The dock is a fixed 633x44, and with the window's fixed size constraint it sets the main
    // window's width under the menu bar.
    Dock971->setFixedSize(633, 44);
    Toolbar971 = Dock971->toolBar();
    Toolbar971->setObjectName(QStringLiteral("Toolbar971"));
    Toolbar971->setContentsMargins(0, 0, 0, 0);
    Toolbar971->setIconSize(QSize(32, 32));
    Toolbar971->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 0px; }"));
    setCentralWidget(Dock971);

    QList<const Command*> buttons;
    for (const Command& c : commands) {
        // Collected before the menu check, so entries with no menu, such as tbClose, still reach
        // the tool bar.
        if (c.button)
            buttons << &c;
        if (!c.menu)
            continue;
        QMenu* menu = this->*c.menu;
        const QString caption = QString::fromLatin1(c.caption);
        QAction* action = nullptr;
        // Table order matters here: this row stores the new submenu in a member, for example
        // LookupTables1, and the rows after it use that member as their menu. A submenu row must
        // therefore come before its items.
        if (c.submenu) {
            QMenu* submenu = menu->addMenu(caption);
            submenu->setObjectName(QString::fromLatin1(c.name));
            this->*c.submenu = submenu;
            action = submenu->menuAction();
        } else if (caption == QLatin1String("-")) {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(caption);
            const auto handler = c.handler;
            // Menu actions run their handler inside the guard, with this window as parent, so an
            // error is shown instead of leaving the event loop.
            connect(action, &QAction::triggered, this,
                    [this, handler] { dw::guarded([&] { (this->*handler)(); }, this); });
        }
        // A submenu's name was put on its QMenu above; its menuAction is left unnamed.
        if (!c.submenu)
            action->setObjectName(QString::fromLatin1(c.name));
        if (c.glyph)
            (c.submenu ? (this->*c.submenu)->menuAction() : action)->setIcon(dw::appicons::icon(*c.glyph));
        if (c.item)
            this->*c.item = action;
        if (c.form)
            formCommands_.append({action, QString::fromLatin1(c.form)});
    }

    // Buttons are added in this sorted order: tbClose, tbInven, tbVehicle, tbCBook, tbCoupon,
    // tbBooks, tbMusic, tbMedical, tbAccounts, tbAddress, tbReports, tbHelp.
    std::sort(buttons.begin(), buttons.end(),
              [](const Command* a, const Command* b) { return a->slot < b->slot; });
    for (const Command* c : buttons) {
        const auto handler = c->handler;
        // Tool-bar buttons call their handler directly, without the guard that menu items get;
        // tbReportsClick wraps its own work in the guard. value_or(Help) gives a button with no
        // glyph the help icon.
        QToolButton* button = Dock971->addButton(
            QString::fromLatin1(c->buttonName), dw::appicons::icon(c->glyph.value_or(AppIcon::Help)),
            QString::fromLatin1(c->hint), [this, handler] { (this->*handler)(); });
        this->*c->button = button;
        // A button and a menu item can name the same window, as tbInven and HomeInventory1 both
        // name "fmInv", so the two are enabled and disabled together.
        if (c->form)
            formCommands_.append({button, QString::fromLatin1(c->form)});
    }
    buildReportsMenu();

    // The Data and File menus recheck their commands each time they open, since windows may have
    // been created or destroyed since the last check.
    connect(Data1, &QMenu::aboutToShow, this, &TfmMain::updateCommands);
    connect(File1, &QMenu::aboutToShow, this, &TfmMain::updateCommands);
}

namespace {

// The report catalogue as the Reports menu lists it. An entry without a report opens a submenu (with
// the entries up to the next submenu's end) or, with no name either, ends the current submenu.
struct ReportCommand
{
    // Submenu and EndSubmenu only switch the menu that following entries go into; Item and
    // Separator add an action to it.
    enum Kind { Item, Submenu, EndSubmenu, Separator } kind;
    QMenu* TfmMain::*submenu;
    QAction* TfmMain::*item;
    const char* name;
    const char* caption;
    const char* report; // the stored layout it previews; none: no action
};

// clang-format off
const ReportCommand reportMenu[] = {
    {ReportCommand::Submenu,    &M::InventoryReports1,   nullptr,              "InventoryReports1",    "&Inventory Reports",             nullptr},
    {ReportCommand::Item,       nullptr,                 nullptr,              "InventoryDetail1",     "Inventory &Detail",              "InventoryDetail"},
    {ReportCommand::Item,       nullptr,                 nullptr,              "InventoryDetailPhoto1", "Inventory Detail with &Photos", "InventoryDetailPhoto"},
    {ReportCommand::Item,       nullptr,                 nullptr,              "InventoryByCategory1", "By &Category",                   "InventoryByCategory"},
    {ReportCommand::Item,       nullptr,                 nullptr,              "InventoryByInventoryID1", "By &Inventory ID",            "InventoryByInventoryID"},
    {ReportCommand::Item,       nullptr,                 nullptr,              "InventoryByItemName1", "By Item NName",                  "InventoryByItemName"},
    {ReportCommand::Item,       nullptr,                 nullptr,              "InventoryByRoom1",     "By &Room",                       "InventoryByRoom"},
    {ReportCommand::Item,       nullptr,                 nullptr,              "InventoryByTotalValue1", "By Total &Value",              "InventoryByTotalValue"},
    {ReportCommand::EndSubmenu, nullptr,                 nullptr,              nullptr,                nullptr,                          nullptr},
    {ReportCommand::Submenu,    &M::BooksReports1,       nullptr,              "BooksReports1",        "&Books",                         nullptr},
    {ReportCommand::Item,       nullptr,                 nullptr,              "BookSummary1",         "Books &Summary",                 "BookSummary"},
    {ReportCommand::Item,       nullptr,                 nullptr,              "BookDetail1",          "Book &Detail",                   "BookDetail"},
    {ReportCommand::Item,       nullptr,                 nullptr,              "BooksByTitle1",        "Books By &Title",                "BooksByTitle"},
    {ReportCommand::EndSubmenu, nullptr,                 nullptr,              nullptr,                nullptr,                          nullptr},
    {ReportCommand::Item,       nullptr,                 nullptr,              "Coupons1",             "Cou&pons",                       "Coupons"},
    {ReportCommand::Item,       nullptr,                 nullptr,              "VehicleMaintenance1",  "&Vehicle Maintenance",           "VehicleMaintenance"},
    {ReportCommand::Item,       nullptr,                 nullptr,              "AccountReport1",       "&Account Report",                "Accounts"},
    {ReportCommand::Submenu,    &M::CookBookReports1,    nullptr,              "CookBookReports1",     "&Cook Book",                     nullptr},
    {ReportCommand::Item,       nullptr,                 nullptr,              "CookBookIndex1",       "Cook Book &Index",               "RecipieIndex"},
    {ReportCommand::Item,       nullptr,                 nullptr,              "CookBook1",            "Cook &Book",                     "Recipie"},
    {ReportCommand::EndSubmenu, nullptr,                 nullptr,              nullptr,                nullptr,                          nullptr},
    {ReportCommand::Submenu,    &M::NameAddressReports1, nullptr,              "NameAddressReports1",  "&Name/Address",                  nullptr},
    {ReportCommand::Item,       nullptr,                 nullptr,              "AddressMaster1",       "Address &Master",                "NameAddressMaster"},
    {ReportCommand::Item,       nullptr,                 nullptr,              "AddressLabels1",       "Address &Labels - 5160",         "Address Label - 5160"},
    {ReportCommand::Item,       nullptr,                 nullptr,              "HolidayLabels1",       "Holiday Labels - 5160",          "Holiday Label - 5160"},
    {ReportCommand::EndSubmenu, nullptr,                 nullptr,              nullptr,                nullptr,                          nullptr},
    {ReportCommand::Item,       nullptr,                 &M::MusicCD1,         "MusicCD1",             "&Music/CD",                      nullptr},
    {ReportCommand::Item,       nullptr,                 nullptr,              "MedicalRecords2",      "Medical &Records",               "Medical"},
    {ReportCommand::Separator,  nullptr,                 &M::N4,               "N4",                   "-",                              nullptr},
    {ReportCommand::Item,       nullptr,                 &M::ReportExplorer1,  "ReportExplorer1",      "&Report Explorer",               nullptr},
};
// clang-format on

} // namespace

// menu is the current target. A Submenu entry replaces it with a new submenu of Reports1, and an
// EndSubmenu entry sets it back to Reports1, so the submenus here are one level deep. The two
// continue statements skip naming and connecting, since a submenu's QMenu is named where it is
// made.
void TfmMain::buildReportsMenu()
{
    QMenu* menu = Reports1;
    for (const ReportCommand& c : reportMenu) {
        const QString name = QString::fromLatin1(c.name);
        const QString caption = QString::fromLatin1(c.caption);
        QAction* action = nullptr;
        switch (c.kind) {
        case ReportCommand::Submenu:
            menu = Reports1->addMenu(caption);
            menu->setObjectName(name);
            this->*c.submenu = menu;
            continue;
        case ReportCommand::EndSubmenu:
            menu = Reports1;
            continue;
        case ReportCommand::Separator:
            action = menu->addSeparator();
            break;
        case ReportCommand::Item:
            action = menu->addAction(caption);
            break;
        }
        // action cannot be null here: only Separator and Item reach this point, and both set it.
        action->setObjectName(name);
        if (c.item)
            this->*c.item = action;
        // Only entries with a report name are connected here; MusicCD1 and ReportExplorer1 have
        // none and are only kept in their members.
        if (c.report) {
            const QString report = QString::fromLatin1(c.report);
            // Records which stored layout each action previews.
            reportCommands_.append({action, report});
            connect(action, &QAction::triggered, this,
                    [this, report] { dw::guarded([&] { PreviewReport(report); }, this); });
        }
    }
    // Report Explorer in the menu runs the same handler as the tool-bar button.
    connect(ReportExplorer1, &QAction::triggered, this, &TfmMain::tbReportsClick);
}

dw::reports::ReportPreviewer& TfmMain::reports()
{
    // Built on first use, with the program directory and data module current at that moment;
    // setProgramDirectory discards it so the next call builds one for the new directory.
    if (!reports_) {
        reports_ = std::make_unique<dw::reports::ReportPreviewer>(programDirectory_, dataMod);
        reports_->setRunner(dw::reports::previewWindowRunner());
    }
    return *reports_;
}

void TfmMain::PreviewReport(const QString& name)
{
    dw::reports::ReportPreviewer& shared = reports();
    // The module is set again on every preview, so a previewer built before the data module
    // existed still uses the current one.
    shared.setModule(dataMod);
    shared.preview(name, this);
}

// ---- activation ---------------------------------------------------------------------------------------

bool TfmMain::event(QEvent* event)
{
    // Only activations the watch hands over run FormActivate, and only after the base class has
    // handled the event; every other event goes straight to the base class.
    if (event->type() == QEvent::WindowActivate && activationWatch_->takeActivation()) {
        const bool handled = QMainWindow::event(event);
        FormActivate();
        return handled;
    }
    return QMainWindow::event(event);
}

void TfmMain::FormActivate()
{
    // An activation that arrives while the steps run (the progress window gives the activation back)
    // is handled once they have completed.
    if (activating_) {
        activationPending_ = true;
        return;
    }
    activating_ = true;
    // Activations that arrive during a pass are merged into a single further pass, however many
    // there were.
    do {
        activationPending_ = false;
        // Each pass runs inside its own guard, so an error ends that pass only; a pending
        // activation still gets its pass.
        dw::guarded([this] { runActivation(); }, this);
    } while (activationPending_);
    activating_ = false;
}

void TfmMain::runActivation()
{
    updateCommands();
    // Caption texts are read on every activation, so an edit to the Options labels reaches
    // listening windows the next time this window is activated.
    emit customFieldCaptionsRefreshed(customFieldCaptions());

    CategoryList categories;
    // A failing first-activation step ends this activation where it fails (the error reaches the
    // guard of FormActivate): cbStartup stays false, so the next activation starts them again.
    if (!cbStartup && !runFirstActivation(categories))
        return; // the program is ending
    // Only runFirstActivation fills categories, so once start-up is done every later activation
    // sends an empty list.
    emit recipeCategoriesCollected(categories.items());
    emit immunizationChoicesRefreshed(fmPref ? fmPref->immunizationLines() : QStringList());
}

// Always returns six captions, from the Options fields Label01 to Label06. For i = 3 the name is
// "Label03". A missing field, or no data module, gives an empty caption in that place.
QStringList TfmMain::customFieldCaptions() const
{
    QStringList captions;
    for (int i = 1; i <= 6; ++i) {
        const QString name = QStringLiteral("Label%1").arg(i, 2, 10, QLatin1Char('0'));
        const dw::Field* field = dataMod ? dataMod->tbOptions->findField(name) : nullptr;
        captions << (field ? field->asString() : QString());
    }
    return captions;
}

bool TfmMain::runFirstActivation(CategoryList& categories)
{
    namespace keys = dw::settings;
    const dw::IniFile ini(keys::filePath(programDirectory_));
    // A file problem is only shown as a warning; reading goes on, and the defaults below stand in
    // for values that cannot be read.
    if (const QString problem = ini.problem(); !problem.isEmpty())
        dw::DialogService::warning(problem, this);
    const qint64 top =
        ini.readInteger(QString::fromLatin1(keys::FormPosition), QString::fromLatin1(keys::Top), 0);
    const qint64 left =
        ini.readInteger(QString::fromLatin1(keys::FormPosition), QString::fromLatin1(keys::Left), 0);
    // With no stored position both values default to 0, putting the window at the top-left corner.
    move(int(left), int(top));
    if (fmPref) {
        const QString defaultFolder = programDirectory_ + QStringLiteral("Backup");
        const QString folder = ini.readText(QString::fromLatin1(keys::FileLocations),
                                            QString::fromLatin1(keys::Backup), defaultFolder);
        // dwbackup refuses a folder that does not exist; the one it is given by default is made here,
        // so that the first backup after the first start finds it. A folder the user named is theirs.
        if (folder == defaultFolder)
            QDir().mkpath(folder);
        // Preferences' fields hold the backup settings for the rest of the run: remindOfBackup
        // reads them, and FormClose writes them back from there.
        fmPref->lvPathBackup->setText(folder);
        fmPref->lvBackupInterval->setText(ini.readText(QString::fromLatin1(keys::BackupSettings),
                                                       QString::fromLatin1(keys::BackupInterval),
                                                       QString::fromLatin1(keys::DefaultBackupInterval)));
        // A missing last-backup date defaults to today. That is 0 days ago, never more than the
        // interval, so a first start shows no reminder.
        fmPref->lvDateLastBackup->setText(ini.readText(QString::fromLatin1(keys::BackupSettings),
                                                       QString::fromLatin1(keys::LastBackup),
                                                       dw::Clock::formatDate(dw::Clock::today())));
    }
    // This flag is set before checkLocalShare, so if that closes the window, FormClose still saves
    // the position just restored.
    settingsRestored_ = true;
    if (!checkLocalShare())
        return false;
    remindOfBackup();
    collectRecipeCategories(categories);
    // cbStartup is set only after the categories have been gathered. An error in any step before
    // it leaves cbStartup false, so the next activation repeats them all, including reading the
    // settings file.
    cbStartup = true;
    // What falls due soon, after the backup reminder. Its failure is shown and leaves the start-up
    // done, so that the steps above do not run again.
    if (fmReminders)
        dw::guarded([this] { fmReminders->showDue(programDirectory_); }, this);
    return true;
}

// Returns true unless the stored value, trimmed and upper-cased, is "FALSE"; " false " matches,
// and an empty value passes. On a match it shows the message, stores TRUE, saves the configuration
// and closes the main window, which ends the program; false tells runFirstActivation to stop.
bool TfmMain::checkLocalShare()
{
    dw::Session& session = dw::Session::instance();
    const QString path = QString::fromLatin1(dw::Session::SystemInit);
    const QString name = QString::fromLatin1(dw::Session::LocalShare);
    const QString stored = session.configParameter(path, name);
    if (stored.trimmed().toUpper() != QLatin1String("FALSE"))
        return true;
    dw::DialogService::error(QString::fromLatin1(LocalShareMessage), this);
    // The correction is stored before saving, so the saved configuration carries TRUE.
    session.setConfigParameter(path, name, QStringLiteral("TRUE"));
    try {
        session.saveConfigFile();
    } catch (...) {
        // The correction did not last: the next activation must find the setting as it is stored and
        // check it again. The error is reported and leaves the window open.
        session.setConfigParameter(path, name, stored);
        throw;
    }
    // close() runs closeEvent, which saves the restored position and quits the application.
    close();
    return false;
}

// Both values go into the message as the texts shown in Preferences, not as parsed values.
QString TfmMain::backupReminderText(const QString& lastBackup, const QString& interval)
{
    return QStringLiteral("Backup Overdure\nYour last backup was on: ") + lastBackup + QStringLiteral("\n") +
           QStringLiteral("Your backup Interval is set to: ") + interval + QStringLiteral(" days") +
           QStringLiteral("\n") + QStringLiteral("A backup is reccomended now");
}

// The stored date wins only if it parses and either the preferences date does not parse or the
// stored one is later. With equal dates, or neither parsing, the preferences text is returned
// unchanged.
QString TfmMain::laterBackupDate(const QString& preferences, const QString& stored)
{
    const QDate ours = dw::Clock::parseDate(preferences);
    const QDate theirs = dw::Clock::parseDate(stored);
    if (theirs.isValid() && (!ours.isValid() || theirs > ours))
        return stored;
    return preferences;
}

// Adds one line for each value that cannot be read, so two valid values give an empty list. The
// interval is trimmed first: " 30 " counts as a number, "30 days" does not.
QStringList TfmMain::unreadableBackupSettings(const QString& lastBackup, const QString& interval)
{
    QStringList problems;
    if (!dw::Clock::parseDate(lastBackup).isValid())
        problems << QStringLiteral("'%1' is not a valid date: the date of the last backup cannot be read.")
                        .arg(lastBackup);
    bool isNumber = false;
    interval.trimmed().toInt(&isNumber);
    if (!isNumber)
        problems << QStringLiteral("'%1' is not a valid integer value: the backup interval cannot be read.")
                        .arg(interval);
    return problems;
}

void TfmMain::remindOfBackup()
{
    // Without the Preferences window there are no backup settings to check.
    if (!fmPref)
        return;
    const QString lastText = fmPref->lvDateLastBackup->text();
    const QString intervalText = fmPref->lvBackupInterval->text();
    const QStringList problems = unreadableBackupSettings(lastText, intervalText);
    if (!problems.isEmpty()) {
        // Stopping here would read dwell.ini again at every return to this window, over what the
        // user corrects in Preferences, so the user could never repair it: report it, say where to
        // correct it, and count the backup as overdue.
        dw::DialogService::error(problems.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                                     QString::fromLatin1(BackupSettingsCorrection),
                                 this);
        dw::DialogService::warning(backupReminderText(lastText, intervalText), this);
        return;
    }
    const QDate last = dw::Clock::parseDate(lastText);
    // With an interval of 30, a backup 31 days ago warns and one 30 days ago does not. A
    // last-backup date later than today gives a negative count and no warning.
    if (last.daysTo(dw::Clock::today()) > intervalText.trimmed().toInt())
        dw::DialogService::warning(backupReminderText(lastText, intervalText), this);
}

void TfmMain::collectRecipeCategories(CategoryList& categories)
{
    if (!dataMod)
        return;
    dw::Table* cbook = dataMod->tbCbook;
    // The cursor starts on the first row before the scan and is set back there afterwards, so the
    // scan does not leave the cook book on some other record.
    cbook->first();
    TfmMMProgress* progress = fmMMProgress;
    if (progress) {
        progress->setWindowTitle(QStringLiteral("Analyzing Cook Book"));
        progress->lbImport->setText(QStringLiteral("Building Recipe Book Categories......"));
        progress->repaint();
        progress->show();
    }
    // Recipes share a few category texts: each distinct text is split once, taken in the order in
    // which it first appears, so that the first spelling of a category is the one kept.
    const QVariantList texts = cbook->distinctValues(QStringLiteral("Category"));
    if (progress)
        progress->pbImport->setMaximum(int(texts.size()));
    {
        // Controls are disabled before the scope object exists, so its destructor, which
        // re-enables them, always pairs with this call, even if a split throws.
        cbook->disableControls();
        ProgressScope scope{progress, cbook};
        for (int i = 0; i < texts.size(); ++i) {
            if (progress)
                progress->setPosition(i + 1);
            // Each category text is split into its parts and added to the list in the order read.
            categories.addAll(CategoryList::split(texts[i].toString()));
        }
        if (progress)
            progress->repaintProgress();
    }
    cbook->first();
}

// ---- closing ------------------------------------------------------------------------------------------

void TfmMain::closeEvent(QCloseEvent* event)
{
    // A settings file that cannot be written is reported; the program ends all the same.
    dw::guarded([this] { FormClose(); }, this);
    // The event is always accepted, so closing is never refused, even when the settings could not
    // be written.
    event->accept();
    // This is the main window: the program ends with it, whatever other windows are open.
    QCoreApplication::quit();
}

void TfmMain::FormClose()
{
    // Before the first activation restored them, the window stands where the window system put it
    // and the preferences hold nothing read: writing those would replace the user's settings.
    if (!settingsRestored_)
        return;
    namespace keys = dw::settings;
    dw::IniFile ini(keys::filePath(programDirectory_));
    // Stores the window's current top-left position, the same two keys runFirstActivation reads.
    ini.writeInteger(QString::fromLatin1(keys::FormPosition), QString::fromLatin1(keys::Top), y());
    ini.writeInteger(QString::fromLatin1(keys::FormPosition), QString::fromLatin1(keys::Left), x());
    if (!fmPref)
        return;
    ini.writeText(QString::fromLatin1(keys::FileLocations), QString::fromLatin1(keys::Backup),
                  fmPref->lvPathBackup->text());
    // dwbackup records each backup it makes while DWELL runs; the later of the two dates stays.
    const QString ours = fmPref->lvDateLastBackup->text();
    // The date is read from the file at close, not from start-up, so a backup recorded there while
    // the program ran is weighed against the one in Preferences.
    const QString theirs = ini.readText(QString::fromLatin1(keys::BackupSettings),
                                        QString::fromLatin1(keys::LastBackup), QString());
    ini.writeText(QString::fromLatin1(keys::BackupSettings), QString::fromLatin1(keys::LastBackup),
                  laterBackupDate(ours, theirs));
    ini.writeText(QString::fromLatin1(keys::BackupSettings), QString::fromLatin1(keys::BackupInterval),
                  fmPref->lvBackupInterval->text());
}

// ---- commands -----------------------------------------------------------------------------------------

QWidget* TfmMain::formByName(const QString& name)
{
    // Returns the first top-level widget with that object name, or null when that window was never
    // created or has been destroyed.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name)
            return window;
    return nullptr;
}

void TfmMain::showFormOf(QObject* command)
{
    QString name;
    // Finds the window name recorded for this command; a command with none leaves name empty and
    // nothing is shown.
    for (const auto& [c, form] : formCommands_)
        if (c == command)
            name = form;
    if (QWidget* form = name.isEmpty() ? nullptr : formByName(name)) {
        // Show, raise and activate together bring a hidden window, or one behind others, to the
        // front with focus.
        form->show();
        form->raise();
        form->activateWindow();
    }
}

void TfmMain::updateCommands()
{
    // A record book's command works once its window exists; until then it stays visible but disabled.
    for (const auto& [command, form] : formCommands_) {
        // Searches the top-level widgets by name on every call, so a window destroyed since the
        // last check disables its commands again.
        const bool exists = formByName(form) != nullptr;
        if (auto* action = qobject_cast<QAction*>(command))
            action->setEnabled(exists);
        else if (auto* button = qobject_cast<QToolButton*>(command))
            button->setEnabled(exists);
    }
}

void TfmMain::prefClick()
{
    // Each handler below passes its own command object, which showFormOf looks up in
    // formCommands_.
    showFormOf(pref);
}

void TfmMain::ClearDatabases1Click()
{
    showFormOf(ClearDatabases1);
}

void TfmMain::Exit1Click()
{
    close();
}

void TfmMain::tbCloseClick()
{
    close();
}

void TfmMain::HomeInventory1Click()
{
    showFormOf(HomeInventory1);
}

void TfmMain::mnBooksClick()
{
    showFormOf(mnBooks);
}

void TfmMain::mnVehicleClick()
{
    showFormOf(mnVehicle);
}

void TfmMain::mnRecipiesClick()
{
    showFormOf(mnRecipies);
}

void TfmMain::mnCouponOrganizerClick()
{
    showFormOf(mnCouponOrganizer);
}

void TfmMain::mnMusicCDTapesClick()
{
    showFormOf(mnMusicCDTapes);
}

void TfmMain::MedicalRecords1Click()
{
    showFormOf(MedicalRecords1);
}

void TfmMain::mnAccountsClick()
{
    showFormOf(mnAccounts);
}

void TfmMain::mnAddressBookClick()
{
    showFormOf(mnAddressBook);
}

void TfmMain::tbReportsClick()
{
    // The guard shows any error from building the explorer, including a missing table, with this
    // window as parent.
    dw::guarded([&] { openReportExplorer(); }, this);
}

void TfmMain::openReportExplorer()
{
    dw::reports::ReportPreviewer& shared = reports();
    shared.setModule(dataMod);
    // The explorer reads the repository while it prepares; a missing table fails here, naming it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The host is declared before the explorer, so the explorer is destroyed first; the explorer
    // is built on the host and keeps a reference to it.
    std::unique_ptr<dw::reports::ReportDesignerHost> host;
    std::unique_ptr<dw::report::ExplorerWindow> explorer;
    try {
        host = std::make_unique<dw::reports::ReportDesignerHost>(shared.repository(), dataMod);
        explorer = std::make_unique<dw::report::ExplorerWindow>(*host, this);
    } catch (...) {
        // The wait cursor is taken off before the error goes on; otherwise it would stay after the
        // guard shows the message.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // runModal blocks until the explorer closes; host and explorer are destroyed when this
    // function returns.
    dw::DialogService::instance().runModal(*explorer);
}

// ---- lookup tables ------------------------------------------------------------------------------------

void TfmMain::openLookupTable(const QString& caption, dw::DataSource* source)
{
    // Without the lookup window the command does nothing.
    if (fmLookupMaint)
        fmLookupMaint->ShowLookupTable(caption, source);
}

namespace {
dw::DataSource* source(dw::DataSource* TdataMod::*member)
{
    // Gives a null source when the data module does not exist yet; the lookup window then receives
    // null.
    return dataMod ? dataMod->*member : nullptr;
}
} // namespace

void TfmMain::mnCategoryLookupTableClick()
{
    // Each lookup handler pairs the window's caption with one data source of the module.
    openLookupTable(QStringLiteral("Category Lookup Table Maintenance"), source(&TdataMod::dsCategory));
}

void TfmMain::mnConditionLookupTableClick()
{
    openLookupTable(QStringLiteral("Condition Lookup Table Maintenance"), source(&TdataMod::dsCondition));
}

void TfmMain::mnBookTypeLookupTableClick()
{
    openLookupTable(QStringLiteral("Book Type Lookup Table Maintenance"), source(&TdataMod::dsBookType));
}

void TfmMain::RomLookupTable1Click()
{
    openLookupTable(QStringLiteral("Room Lookup Table Maintenance"), source(&TdataMod::dsRoom));
}

void TfmMain::StatusLookupTable1Click()
{
    openLookupTable(QStringLiteral("Status Lookup Table Maintenance"), source(&TdataMod::dsStatus));
}

void TfmMain::ManufacturerLookupTable1Click()
{
    openLookupTable(QStringLiteral("Manufacturer Lookup Table Maintenance"), source(&TdataMod::dsMfgr));
}

void TfmMain::mnPlaceofPurchaseLookupTableClick()
{
    openLookupTable(QStringLiteral("Place Lookup Table Maintenance"), source(&TdataMod::dsPlace));
}

void TfmMain::mnMusicMediaClick()
{
    openLookupTable(QStringLiteral("Music Media Lookup Table Maintenance"), source(&TdataMod::dsMedia));
}

void TfmMain::mnWarrantyLookupTableClick()
{
    openLookupTable(QStringLiteral("Warranty Lookup Table Maintenance"), source(&TdataMod::dsWarranty));
}

void TfmMain::MusicGenre1Click()
{
    openLookupTable(QStringLiteral("Genre Lookup Table Maintenance"), source(&TdataMod::dsGenre));
}

void TfmMain::MusicArtistLookupTable1Click()
{
    openLookupTable(QStringLiteral("Artist Lookup Table Maintenance"), source(&TdataMod::dsArtist));
}

// ---- help ---------------------------------------------------------------------------------------------

void TfmMain::openDocument(const QString& fileName)
{
    // From the program directory, where the build and an installation put the manuals, rather than the
    // current directory, which is wherever the program was started from. A missing manual or a desktop
    // without a PDF viewer is said here, since the desktop says nothing.
    dw::reports::Manuals::open(programDirectory_, fileName, this);
}

void TfmMain::Contents1Click()
{
    // The menu item, F1 and the tool-bar help button all come here.
    openDocument(dw::reports::Manuals::userManual());
}

void TfmMain::tbHelpClick()
{
    Contents1Click();
}

void TfmMain::ReportBuilderManual1Click()
{
    // The designer's manual opens from the program directory, the same way as the user manual.
    openDocument(dw::reports::Manuals::designerManual());
}

void TfmMain::About1Click()
{
    // Built on the stack with this window as parent each time it is asked for, so it is destroyed
    // as soon as runModal returns.
    TFAbout about(this);
    dw::DialogService::instance().runModal(about);
}
