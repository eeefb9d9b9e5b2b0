#pragma once

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QStringList>

#include <memory>

class ActivationWatch;
class CategoryList;
class QAction;
class QMenu;
class QToolBar;
class QToolButton;

namespace dw {
class DataSource;
class ToolBarDock;
} // namespace dw

namespace dw::reports {
class ReportPreviewer;
} // namespace dw::reports

// The hub of DWELL: the menu bar over one tool bar of twelve picture buttons. It shows every other
// window, runs the once-per-run start-up chores at its first activation (position, backup settings,
// the engine's shared-access setting, the backup reminder, the recipe categories), refreshes the
// custom-field captions and the immunization choices at every activation and writes its position
// and the backup settings to dwell.ini when it closes, which ends the program.
class TfmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfmMain(QWidget* parent = nullptr);
    ~TfmMain() override;

    // The directory of dwell.ini and of the default backup folder; the program's directory unless set.
    QString programDirectory() const { return programDirectory_; }
    void setProgramDirectory(const QString& directory);

    const QString programversion = QStringLiteral("4.00");
    bool cbStartup = false;

    // Menus and their commands, named as the program names them.
    QMenu *File1, *LookupTables1, *DatabaseMaintenance1, *Data1, *Help1;
    QAction *pref, *ClearDatabases1, *N3, *Exit1;
    QAction *mnCategoryLookupTable, *mnConditionLookupTable, *mnBookTypeLookupTable, *RomLookupTable1,
        *StatusLookupTable1, *ManufacturerLookupTable1, *mnPlaceofPurchaseLookupTable, *mnMusicMedia,
        *mnWarrantyLookupTable, *MusicGenre1, *MusicArtistLookupTable1;
    QAction *HomeInventory1, *mnBooks, *mnVehicle, *mnRecipies, *mnCouponOrganizer, *mnMusicCDTapes,
        *MedicalRecords1, *mnAccounts, *mnAddressBook;
    QAction *Contents1, *ReportBuilderManual1, *About1;

    // The Reports menu: the report catalogue, each command previewing its stored layout by name.
    QMenu *Reports1, *InventoryReports1, *BooksReports1, *CookBookReports1, *NameAddressReports1;
    QAction *MusicCD1, *N4, *ReportExplorer1;
    // Each report command with the name of the layout it previews, in menu order.
    QList<QPair<QAction*, QString>> reportCommands() const { return reportCommands_; }

    // Finds the stored layout `name` in report folder 0 (item type 1, name compared without regard to
    // case) and shows it in the preview window, maximized; nothing at all when no layout has that name.
    // Each call replaces the layout loaded into the shared report. A missing repository table fails
    // with the engine's error naming the file.
    void PreviewReport(const QString& name);
    // The shared report: the repository, the layout loaded last and the runner that previews it.
    dw::reports::ReportPreviewer& reports();

    // The tool bar.
    dw::ToolBarDock* Dock971;
    QToolBar* Toolbar971;
    QToolButton *tbClose, *tbInven, *tbVehicle, *tbCBook, *tbCoupon, *tbBooks, *tbMusic, *tbMedical,
        *tbAccounts, *tbAddress, *tbReports, *tbHelp;

    // The glyphs that record navigators of other windows take.
    QList<QIcon> ImageList1;

    static constexpr const char* LocalShareMessage = "Local Share set to False\nProgram must be restarted";
    static QString backupReminderText(const QString& lastBackup, const QString& interval);
    static constexpr const char* BackupSettingsCorrection =
        "Correct it in Preferences, System Settings. Until then the backup counts as overdue.";
    // What cannot be read of the two backup settings, one sentence each; empty when both can.
    static QStringList unreadableBackupSettings(const QString& lastBackup, const QString& interval);
    // Of the last-backup date the preferences hold and the one dwell.ini holds now, the later one as
    // its text; a text that is no date loses against one that is.
    static QString laterBackupDate(const QString& preferences, const QString& stored);

public slots:
    void FormActivate();
    void FormClose();

    void prefClick();
    void ClearDatabases1Click();
    void Exit1Click();

    void mnCategoryLookupTableClick();
    void mnConditionLookupTableClick();
    void mnBookTypeLookupTableClick();
    void RomLookupTable1Click();
    void StatusLookupTable1Click();
    void ManufacturerLookupTable1Click();
    void mnPlaceofPurchaseLookupTableClick();
    void mnMusicMediaClick();
    void mnWarrantyLookupTableClick();
    void MusicGenre1Click();
    void MusicArtistLookupTable1Click();

    void HomeInventory1Click();
    void mnBooksClick();
    void mnVehicleClick();
    void mnRecipiesClick();
    void mnCouponOrganizerClick();
    void mnMusicCDTapesClick();
    void MedicalRecords1Click();
    void mnAccountsClick();
    void mnAddressBookClick();

    void Contents1Click();
    void ReportBuilderManual1Click();
    void About1Click();

    void tbCloseClick();
    void tbReportsClick();
    // The report explorer, modal, over the shared report's repository.
    void openReportExplorer();
    void tbHelpClick();

signals:
    // Activation step 1: Options Label01 to Label06, for the custom-field labels of the inventory editor.
    void customFieldCaptionsRefreshed(const QStringList& captions);
    // Activation step 5: the recipe categories collected at this activation (empty after the first),
    // appended to the recipe editor's category word list.
    void recipeCategoriesCollected(const QStringList& categories);
    // Activation steps 4 and 6: the lines of the immunization memo; the checklist offers exactly these.
    void immunizationChoicesRefreshed(const QStringList& choices);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The menus and the tool bar, from the table of commands.
    void buildCommands();
    void buildReportsMenu();

    void runActivation();
    bool runFirstActivation(CategoryList& categories); // false when the program is ending
    bool checkLocalShare();
    void remindOfBackup();
    void collectRecipeCategories(CategoryList& categories);
    QStringList customFieldCaptions() const;

    // A window of the program by its instance name, when it has been created.
    static QWidget* formByName(const QString& name);
    // Shows the window of a command, when that window exists.
    void showFormOf(QObject* command);
    void updateCommands();
    void openLookupTable(const QString& caption, dw::DataSource* source);
    void openDocument(const QString& fileName);

    QString programDirectory_;
    ActivationWatch* activationWatch_;
    bool settingsRestored_ = false; // the first activation read dwell.ini
    bool activating_ = false;
    bool activationPending_ = false;
    // Each record-book command with the window it shows.
    QList<QPair<QObject*, QString>> formCommands_;
    QList<QPair<QAction*, QString>> reportCommands_;
    std::unique_ptr<dw::reports::ReportPreviewer> reports_;
};

extern TfmMain* fmMain;
