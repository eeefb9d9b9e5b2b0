#include "FormCreation.h"

#include "dmDwell.h"
#include "kit/ActionGuard.h"
#include "scrAccounts.h"
#include "scrAddr.h"
#include "scrBooks.h"
#include "scrCbook.h"
#include "scrCbookEdit.h"
#include "scrCleardb.h"
#include "scrCoupon.h"
#include "scrInv.h"
#include "scrInvEdit.h"
#include "scrInvPicture.h"
#include "scrLookupEdit.h"
#include "scrLookupMaint.h"
#include "scrMMImport.h"
#include "scrMMProgress.h"
#include "scrMain.h"
#include "scrMedImmunizations.h"
#include "scrMedRecords.h"
#include "scrMusic.h"
#include "scrMusicEdit.h"
#include "scrPref.h"
#include "scrReminders.h"
#include "scrVehEdit.h"
#include "scrVehicle.h"

FormCreation::~FormCreation()
{
    while (!created_.isEmpty()) {
        auto [object, forget] = created_.takeLast();
        forget();
        delete object;
    }
}

void FormCreation::adopt(QObject* object, std::function<void()> forget)
{
    created_.append({object, std::move(forget)});
    auto* window = qobject_cast<QWidget*>(object);
    if (!window)
        return;
    if (!mainWindow_)
        mainWindow_ = window;
    else
        window->setAttribute(Qt::WA_QuitOnClose, false); // only the main window's closing ends the run
}

QList<QWidget*> FormCreation::windows() const
{
    QList<QWidget*> out;
    for (const auto& [object, forget] : created_)
        if (auto* window = qobject_cast<QWidget*>(object))
            out << window;
    return out;
}

void FormCreation::dataModule(const QString& programDirectory)
{
    dataModuleCreated_ = true;
    dataMod = nullptr;
    dw::guarded([&programDirectory] { dataMod = new TdataMod(programDirectory); });
    if (!dataMod)
        return;
    adopt(dataMod, [] { dataMod = nullptr; });
    dw::guarded([] { dataMod->DataModuleCreate(); });
    for (const auto& link : pendingLinks_)
        dw::guarded(link);
    pendingLinks_.clear();
}

// A window's print button names a stored report; the main window previews it.
template <typename Window>
void printsThroughTheMainWindow(Window* window, void (Window::*printRequested)(const QString&))
{
    if (!fmMain || !window)
        return;
    QObject::connect(window, printRequested, fmMain,
                     [](const QString& name) { dw::guarded([&] { fmMain->PreviewReport(name); }, fmMain); });
}

// The complete order is TfmMain, TfmInv, TfmInvenEdit, TfmAccounts, TfmCbook, TfmCEdit, TfmPref,
// TfmVehicle, TfmVehEdit, the data module, TfmAddr, TfmLookupMaint, TfmBooks, TfmCoupon,
// TfmLookupEdit, TfmMusic, TfmMusicEdit, TfmMedRecords, TfmMMImport, TfmMMProgress,
// TfmMedImmunizations, TfmInvPicture, TfmCleardb. Each window takes its place here, one line, as it
// is built.
void createForms(FormCreation& create, const QString& programDirectory)
{
    create.form(fmMain);
    if (fmMain)
        fmMain->setProgramDirectory(programDirectory);
    create.form(fmInv);
    create.form(fmInvenEdit);
    if (fmMain && fmInvenEdit)
        QObject::connect(fmMain, &TfmMain::customFieldCaptionsRefreshed, fmInvenEdit,
                         &TfmInvenEdit::setCustomFieldCaptions);
    printsThroughTheMainWindow(fmInvenEdit, &TfmInvenEdit::printRequested);
    create.form(fmAccounts);
    create.form(fmCbook);
    create.form(fmCEdit);
    if (fmMain && fmCEdit)
        QObject::connect(fmMain, &TfmMain::recipeCategoriesCollected, fmCEdit,
                         &TfmCEdit::appendCategoryWords);
    printsThroughTheMainWindow(fmCbook, &TfmCbook::printRequested);
    printsThroughTheMainWindow(fmCEdit, &TfmCEdit::printRequested);
    create.form(fmPref);
    create.form(fmVehicle);
    create.form(fmVehEdit);
    create.dataModule(programDirectory);
    create.form(fmAddr);
    create.form(fmLookupMaint);
    create.form(fmBooks);
    create.form(fmCoupon);
    create.form(fmLookupEdit);
    create.form(fmMusic);
    create.form(fmMusicEdit);
    create.form(fmMedRecords);
    create.form(fmMMImport);
    if (fmCbook && fmMMImport) {
        QObject::connect(fmCbook, &TfmCbook::importRequested, fmMMImport, &TfmMMImport::btnImportClick);
        QObject::connect(fmMMImport, &TfmMMImport::recipesImported, fmCbook, &TfmCbook::refreshAfterImport);
    }
    if (fmCEdit && fmMMImport)
        QObject::connect(fmMMImport, &TfmMMImport::recipesImported, fmCEdit, &TfmCEdit::rebuildCategoryWords);
    create.form(fmMMProgress);
    create.form(fmMedImmunizations);
    if (fmMain && fmMedImmunizations)
        QObject::connect(fmMain, &TfmMain::immunizationChoicesRefreshed, fmMedImmunizations,
                         &TfmMedImmunizations::setChoices);
    create.form(fmInvPicture);
    create.form(fmCleardb);
    // After the windows of the start-up order: what falls due soon, shown at the first activation.
    create.form(fmReminders);
    // F1 opens the user manual from every window of the program, not only from the main window: the
    // action's shortcut is live in each window it is added to.
    for (QWidget* window : create.windows())
        if (window != fmMain)
            window->addAction(fmMain->Contents1);
}
