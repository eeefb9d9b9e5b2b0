#include "scrMain.h"

#include "ActivationWatch.h"
#include "AppIcons.h"
#include "CategoryList.h"
#include "IniFile.h"
#include "SettingsKeys.h"
#include "dmDwell.h"
#include "base/Clock.h"
#include "engine/DataSource.h"
#include "base/Error.h"
#include "engine/Field.h"
#include "engine/Session.h"
#include "engine/Table.h"
#include "kit/ActionGuard.h"
#include "kit/DialogService.h"
#include "kit/ToolBarDock.h"
#include "scrAbout.h"
#include "scrLookupMaint.h"
#include "scrMMProgress.h"
#include "scrPref.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

TfmMain* fmMain = nullptr;

using dw::appicons::AppIcon;

namespace {

TfmMain::DocumentOpener& documentOpener()
{
    static TfmMain::DocumentOpener opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

TfmMain::ModalRunner& modalRunner()
{
    static TfmMain::ModalRunner runner = [](QDialog& dialog) { return dialog.exec(); };
    return runner;
}

QString withSeparator(const QString& directory)
{
    return directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
}

// Closes the progress window however the category scan ends.
struct ProgressScope
{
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

TfmMain::TfmMain(QWidget* parent)
    : QMainWindow(parent), programDirectory_(withSeparator(QCoreApplication::applicationDirPath())),
      activationWatch_(new ActivationWatch(this))
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Dwellkeeper v4.0"));
    ImageList1 = dw::appicons::imageList();

    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    buildMenus();
    buildToolBar();
    // A fixed single border: the window keeps the size of its menu bar and tool bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Creation: only the title. The data module does not exist yet, so no table is touched here.
    setWindowTitle(QStringLiteral("Dwellkeeper ") + programversion);
    updateCommands();
}

TfmMain::~TfmMain()
{
    if (fmMain == this)
        fmMain = nullptr;
}

void TfmMain::setProgramDirectory(const QString& directory)
{
    programDirectory_ = withSeparator(directory);
}

void TfmMain::setDocumentOpener(DocumentOpener opener)
{
    documentOpener() = std::move(opener);
}

void TfmMain::setModalRunner(ModalRunner runner)
{
    modalRunner() = std::move(runner);
}

// ---- menus and tool bar -----------------------------------------------------------------------------

QAction* TfmMain::addCommand(QMenu* menu, const char* name, const QString& caption,
                             void (TfmMain::*handler)())
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this,
            [this, handler] { dw::guarded([&] { (this->*handler)(); }, this); });
    return action;
}

void TfmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    File1 = bar->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    LookupTables1 = File1->addMenu(QStringLiteral("Lookup Tables"));
    LookupTables1->setObjectName(QStringLiteral("LookupTables1"));
    LookupTables1->setIcon(dw::appicons::icon(AppIcon::Lookup));
    mnCategoryLookupTable =
        addCommand(LookupTables1, "mnCategoryLookupTable", QStringLiteral("Category Lookup Table"),
                   &TfmMain::mnCategoryLookupTableClick);
    mnConditionLookupTable =
        addCommand(LookupTables1, "mnConditionLookupTable", QStringLiteral("Condition Lookup Table"),
                   &TfmMain::mnConditionLookupTableClick);
    mnBookTypeLookupTable =
        addCommand(LookupTables1, "mnBookTypeLookupTable", QStringLiteral("Book Type Lookup Table"),
                   &TfmMain::mnBookTypeLookupTableClick);
    RomLookupTable1 = addCommand(LookupTables1, "RomLookupTable1", QStringLiteral("Room Lookup Table"),
                                 &TfmMain::RomLookupTable1Click);
    StatusLookupTable1 = addCommand(LookupTables1, "StatusLookupTable1",
                                    QStringLiteral("Status Lookup Table"), &TfmMain::StatusLookupTable1Click);
    ManufacturerLookupTable1 =
        addCommand(LookupTables1, "ManufacturerLookupTable1", QStringLiteral("Manufacturer Lookup Table"),
                   &TfmMain::ManufacturerLookupTable1Click);
    mnPlaceofPurchaseLookupTable = addCommand(LookupTables1, "mnPlaceofPurchaseLookupTable",
                                              QStringLiteral("Place of Purchase Lookup Table"),
                                              &TfmMain::mnPlaceofPurchaseLookupTableClick);
    mnMusicMedia =
        addCommand(LookupTables1, "mnMusicMedia", QStringLiteral("Music Media"), &TfmMain::mnMusicMediaClick);
    mnWarrantyLookupTable =
        addCommand(LookupTables1, "mnWarrantyLookupTable", QStringLiteral("Warranty Lookup Table"),
                   &TfmMain::mnWarrantyLookupTableClick);
    MusicGenre1 = addCommand(LookupTables1, "MusicGenre1", QStringLiteral("Music Genre Lookup Table"),
                             &TfmMain::MusicGenre1Click);
    MusicArtistLookupTable1 =
        addCommand(LookupTables1, "MusicArtistLookupTable1", QStringLiteral("Music Artist Lookup Table"),
                   &TfmMain::MusicArtistLookupTable1Click);
    pref = addCommand(File1, "pref", QStringLiteral("&Preferences"), &TfmMain::prefClick);
    pref->setIcon(dw::appicons::icon(AppIcon::Preferences));
    DatabaseMaintenance1 = File1->addMenu(QStringLiteral("Database Maintenance"));
    DatabaseMaintenance1->setObjectName(QStringLiteral("DatabaseMaintenance1"));
    ClearDatabases1 = addCommand(DatabaseMaintenance1, "ClearDatabases1", QStringLiteral("Clear Databases"),
                                 &TfmMain::ClearDatabases1Click);
    ClearDatabases1->setIcon(dw::appicons::icon(AppIcon::ClearData));
    N3 = File1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    Exit1 = addCommand(File1, "Exit1", QStringLiteral("E&xit"), &TfmMain::Exit1Click);
    Exit1->setIcon(dw::appicons::icon(AppIcon::Exit));

    Data1 = bar->addMenu(QStringLiteral("&Data"));
    Data1->setObjectName(QStringLiteral("Data1"));
    struct FormCommand
    {
        QAction** action;
        const char* name;
        const char* caption;
        void (TfmMain::*handler)();
        AppIcon icon;
        const char* form;
    };
    const FormCommand commands[] = {
        {&HomeInventory1, "HomeInventory1", "&Home Inventory", &TfmMain::HomeInventory1Click,
         AppIcon::Inventory, "fmInv"},
        {&mnBooks, "mnBooks", "&Books", &TfmMain::mnBooksClick, AppIcon::Books, "fmBooks"},
        {&mnVehicle, "mnVehicle", "&Vehicle Maintenance", &TfmMain::mnVehicleClick, AppIcon::Vehicle,
         "fmVehicle"},
        {&mnRecipies, "mnRecipies", "&Recipes", &TfmMain::mnRecipiesClick, AppIcon::CookBook, "fmCbook"},
        {&mnCouponOrganizer, "mnCouponOrganizer", "Coupon Organizer", &TfmMain::mnCouponOrganizerClick,
         AppIcon::Coupon, "fmCoupon"},
        {&mnMusicCDTapes, "mnMusicCDTapes", "Music/CD/Tapes", &TfmMain::mnMusicCDTapesClick, AppIcon::Music,
         "fmMusic"},
        {&MedicalRecords1, "MedicalRecords1", "Medical Records", &TfmMain::MedicalRecords1Click,
         AppIcon::Medical, "fmMedRecords"},
        {&mnAccounts, "mnAccounts", "&Accounts", &TfmMain::mnAccountsClick, AppIcon::Accounts, "fmAccounts"},
        {&mnAddressBook, "mnAddressBook", "A&ddress Book", &TfmMain::mnAddressBookClick, AppIcon::Address,
         "fmAddr"},
    };
    for (const FormCommand& c : commands) {
        *c.action = addCommand(Data1, c.name, QString::fromLatin1(c.caption), c.handler);
        (*c.action)->setIcon(dw::appicons::icon(c.icon));
        formCommands_.append({*c.action, QString::fromLatin1(c.form)});
    }
    formCommands_.append({pref, QStringLiteral("fmPref")});
    formCommands_.append({ClearDatabases1, QStringLiteral("fmCleardb")});
    connect(Data1, &QMenu::aboutToShow, this, &TfmMain::updateCommands);
    connect(File1, &QMenu::aboutToShow, this, &TfmMain::updateCommands);

    // The Reports menu takes its place here, between Data and Help.

    Help1 = bar->addMenu(QStringLiteral("&Help  "));
    Help1->setObjectName(QStringLiteral("Help1"));
    Contents1 =
        addCommand(Help1, "Contents1", QStringLiteral("&Dwellkeeper User Manual"), &TfmMain::Contents1Click);
    Contents1->setIcon(dw::appicons::icon(AppIcon::Help));
    ReportBuilderManual1 = addCommand(Help1, "ReportBuilderManual1", QStringLiteral("Report Builder Manual"),
                                      &TfmMain::ReportBuilderManual1Click);
    About1 = addCommand(Help1, "About1", QStringLiteral("&About..."), &TfmMain::About1Click);
    About1->setIcon(dw::appicons::icon(AppIcon::About));
}

QToolButton* TfmMain::addToolButton(const char* name, const QString& hint, const QIcon& icon,
                                    void (TfmMain::*handler)())
{
    return Dock971->addButton(QString::fromLatin1(name), icon, hint, [this, handler] { (this->*handler)(); });
}

void TfmMain::buildToolBar()
{
    Dock971 = new dw::ToolBarDock(this);
    Dock971->setObjectName(QStringLiteral("Dock971"));
    Dock971->setButtonSize(QSize(40, 40));
    Dock971->setFixedSize(633, 44);
    Toolbar971 = Dock971->toolBar();
    Toolbar971->setObjectName(QStringLiteral("Toolbar971"));
    Toolbar971->setContentsMargins(0, 0, 0, 0);
    Toolbar971->setIconSize(QSize(32, 32));
    Toolbar971->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 0px; }"));
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(13);
    bold.setBold(true);
    Dock971->setFont(bold);
    setCentralWidget(Dock971);

    using dw::appicons::icon;
    tbClose = addToolButton("tbClose", QStringLiteral("Close and exit application"), icon(AppIcon::Exit),
                            &TfmMain::tbCloseClick);
    tbInven = addToolButton("tbInven", QString(), icon(AppIcon::Inventory), &TfmMain::HomeInventory1Click);
    tbVehicle = addToolButton("tbVehicle", QStringLiteral("Vehicles"), icon(AppIcon::Vehicle),
                              &TfmMain::mnVehicleClick);
    tbCBook = addToolButton("tbCBook", QString(), icon(AppIcon::CookBook), &TfmMain::mnRecipiesClick);
    tbCoupon = addToolButton("tbCoupon", QString(), icon(AppIcon::Coupon), &TfmMain::mnCouponOrganizerClick);
    tbBooks = addToolButton("tbBooks", QString(), icon(AppIcon::Books), &TfmMain::mnBooksClick);
    tbMusic = addToolButton("tbMusic", QString(), icon(AppIcon::Music), &TfmMain::mnMusicCDTapesClick);
    tbMedical = addToolButton("tbMedical", QString(), icon(AppIcon::Medical), &TfmMain::MedicalRecords1Click);
    tbAccounts = addToolButton("tbAccounts", QString(), icon(AppIcon::Accounts), &TfmMain::mnAccountsClick);
    tbAddress = addToolButton("tbAddress", QString(), icon(AppIcon::Address), &TfmMain::mnAddressBookClick);
    tbReports = addToolButton("tbReports", QString(), icon(AppIcon::Reports), &TfmMain::tbReportsClick);
    tbHelp = addToolButton("tbHelp", QString(), icon(AppIcon::Help), &TfmMain::tbHelpClick);

    const QPair<QToolButton*, const char*> shows[] = {
        {tbInven, "fmInv"},          {tbVehicle, "fmVehicle"},   {tbCBook, "fmCbook"},
        {tbCoupon, "fmCoupon"},      {tbBooks, "fmBooks"},       {tbMusic, "fmMusic"},
        {tbMedical, "fmMedRecords"}, {tbAccounts, "fmAccounts"}, {tbAddress, "fmAddr"}};
    for (const auto& [button, form] : shows)
        formCommands_.append({button, QString::fromLatin1(form)});
    // The report explorer comes with the reports.
    tbReports->setEnabled(false);
}

// ---- activation ---------------------------------------------------------------------------------------

bool TfmMain::event(QEvent* event)
{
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
    do {
        activationPending_ = false;
        dw::guarded([this] { runActivation(); }, this);
    } while (activationPending_);
    activating_ = false;
}

void TfmMain::runActivation()
{
    updateCommands();
    emit customFieldCaptionsRefreshed(customFieldCaptions());

    CategoryList categories;
    if (!cbStartup) {
        // A failure here is reported and skips the rest of the first-activation steps; cbStartup stays
        // false, so the next activation starts them again. The refresh below still runs.
        bool goOn = true;
        dw::guarded([&] { goOn = runFirstActivation(categories); }, this);
        if (!goOn)
            return; // the program is ending
    }
    emit recipeCategoriesCollected(categories.items());
    emit immunizationChoicesRefreshed(fmPref ? fmPref->immunizationLines() : QStringList());
}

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
    const qint64 top =
        ini.readInteger(QString::fromLatin1(keys::FormPosition), QString::fromLatin1(keys::Top), 0);
    const qint64 left =
        ini.readInteger(QString::fromLatin1(keys::FormPosition), QString::fromLatin1(keys::Left), 0);
    move(int(left), int(top));
    if (fmPref) {
        fmPref->lvPathBackup->setText(ini.readText(QString::fromLatin1(keys::FileLocations),
                                                   QString::fromLatin1(keys::Backup),
                                                   programDirectory_ + QStringLiteral("Backup")));
        fmPref->lvBackupInterval->setText(ini.readText(QString::fromLatin1(keys::BackupSettings),
                                                       QString::fromLatin1(keys::BackupInterval),
                                                       QString::fromLatin1(keys::DefaultBackupInterval)));
        fmPref->lvDateLastBackup->setText(ini.readText(QString::fromLatin1(keys::BackupSettings),
                                                       QString::fromLatin1(keys::LastBackup),
                                                       dw::Clock::formatDate(dw::Clock::today())));
    }
    if (!checkLocalShare())
        return false;
    remindOfBackup();
    collectRecipeCategories(categories);
    cbStartup = true;
    return true;
}

bool TfmMain::checkLocalShare()
{
    dw::Session& session = dw::Session::instance();
    const QString path = QString::fromLatin1(dw::Session::SystemInit);
    const QString name = QString::fromLatin1(dw::Session::LocalShare);
    if (session.configParameter(path, name).trimmed().toUpper() != QLatin1String("FALSE"))
        return true;
    dw::DialogService::error(QString::fromLatin1(LocalShareMessage), this);
    session.setConfigParameter(path, name, QStringLiteral("TRUE"));
    session.saveConfigFile(); // a failure is reported and leaves the window open
    close();
    return false;
}

QString TfmMain::backupReminderText(const QString& lastBackup, const QString& interval)
{
    return QStringLiteral("Backup Overdure\nYour last backup was on: ") + lastBackup + QStringLiteral("\n") +
           QStringLiteral("Your backup Interval is set to: ") + interval + QStringLiteral(" days") +
           QStringLiteral("\n") + QStringLiteral("A backup is reccomended now");
}

void TfmMain::remindOfBackup()
{
    if (!fmPref)
        return;
    const QString lastText = fmPref->lvDateLastBackup->text();
    const QString intervalText = fmPref->lvBackupInterval->text();
    const QDate last = dw::Clock::parseDate(lastText);
    if (!last.isValid())
        throw dw::Error(QStringLiteral("'%1' is not a valid date").arg(lastText));
    bool isNumber = false;
    const int interval = intervalText.trimmed().toInt(&isNumber);
    if (!isNumber)
        throw dw::Error(QStringLiteral("'%1' is not a valid integer value").arg(intervalText));
    if (last.daysTo(dw::Clock::today()) > interval)
        dw::DialogService::warning(backupReminderText(lastText, intervalText), this);
}

void TfmMain::collectRecipeCategories(CategoryList& categories)
{
    if (!dataMod)
        return;
    dw::Table* cbook = dataMod->tbCbook;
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
        cbook->disableControls();
        ProgressScope scope{progress, cbook};
        for (int i = 0; i < texts.size(); ++i) {
            if (progress)
                progress->setPosition(i + 1);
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
    event->accept();
    // This is the main window: the program ends with it, whatever other windows are open.
    QCoreApplication::quit();
}

void TfmMain::FormClose()
{
    namespace keys = dw::settings;
    dw::IniFile ini(keys::filePath(programDirectory_));
    ini.writeInteger(QString::fromLatin1(keys::FormPosition), QString::fromLatin1(keys::Top), y());
    ini.writeInteger(QString::fromLatin1(keys::FormPosition), QString::fromLatin1(keys::Left), x());
    if (!fmPref)
        return;
    ini.writeText(QString::fromLatin1(keys::FileLocations), QString::fromLatin1(keys::Backup),
                  fmPref->lvPathBackup->text());
    ini.writeText(QString::fromLatin1(keys::BackupSettings), QString::fromLatin1(keys::LastBackup),
                  fmPref->lvDateLastBackup->text());
    ini.writeText(QString::fromLatin1(keys::BackupSettings), QString::fromLatin1(keys::BackupInterval),
                  fmPref->lvBackupInterval->text());
}

// ---- commands -----------------------------------------------------------------------------------------

QWidget* TfmMain::formByName(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name)
            return window;
    return nullptr;
}

void TfmMain::showForm(const QString& name)
{
    if (QWidget* form = formByName(name)) {
        form->show();
        form->raise();
        form->activateWindow();
    }
}

void TfmMain::updateCommands()
{
    // A record book's command works once its window exists; until then it stays visible but disabled.
    for (const auto& [command, form] : formCommands_) {
        const bool exists = formByName(form) != nullptr;
        if (auto* action = qobject_cast<QAction*>(command))
            action->setEnabled(exists);
        else if (auto* button = qobject_cast<QToolButton*>(command))
            button->setEnabled(exists);
    }
}

void TfmMain::prefClick()
{
    showForm(QStringLiteral("fmPref"));
}

void TfmMain::ClearDatabases1Click()
{
    showForm(QStringLiteral("fmCleardb"));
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
    showForm(QStringLiteral("fmInv"));
}

void TfmMain::mnBooksClick()
{
    showForm(QStringLiteral("fmBooks"));
}

void TfmMain::mnVehicleClick()
{
    showForm(QStringLiteral("fmVehicle"));
}

void TfmMain::mnRecipiesClick()
{
    showForm(QStringLiteral("fmCbook"));
}

void TfmMain::mnCouponOrganizerClick()
{
    showForm(QStringLiteral("fmCoupon"));
}

void TfmMain::mnMusicCDTapesClick()
{
    showForm(QStringLiteral("fmMusic"));
}

void TfmMain::MedicalRecords1Click()
{
    showForm(QStringLiteral("fmMedRecords"));
}

void TfmMain::mnAccountsClick()
{
    showForm(QStringLiteral("fmAccounts"));
}

void TfmMain::mnAddressBookClick()
{
    showForm(QStringLiteral("fmAddr"));
}

void TfmMain::tbReportsClick()
{
    // The report explorer comes with the reports.
}

// ---- lookup tables ------------------------------------------------------------------------------------

void TfmMain::openLookupTable(const QString& caption, dw::DataSource* source)
{
    if (fmLookupMaint)
        fmLookupMaint->ShowLookupTable(caption, source);
}

namespace {
dw::DataSource* source(dw::DataSource* TdataMod::*member)
{
    return dataMod ? dataMod->*member : nullptr;
}
} // namespace

void TfmMain::mnCategoryLookupTableClick()
{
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
    // The name carries no directory: it is found in the current directory, and the desktop's default
    // viewer shows it. Whether that worked is the desktop's business.
    documentOpener()(QUrl::fromLocalFile(QDir::current().absoluteFilePath(fileName)));
}

void TfmMain::Contents1Click()
{
    openDocument(QStringLiteral("dwell.pdf"));
}

void TfmMain::tbHelpClick()
{
    Contents1Click();
}

void TfmMain::ReportBuilderManual1Click()
{
    openDocument(QStringLiteral("ReportManager.pdf"));
}

void TfmMain::About1Click()
{
    TFAbout about(this);
    modalRunner()(about);
}
