/*
 * Empties the tables of one record book per button, after the user answers Yes to a warning.
 * books() is the single list behind everything here: the buttons' names, captions and places, the
 * confirmation text and the files emptied. Each click handler passes its position in that list to
 * clearBook. clearBook finds each file in the data module and empties it under exclusive use
 * inside the action guard, so the first failure is shown and stops the book's remaining tables.
 */
#include "scrCleardb.h"

#include "base/Error.h"
#include "dmDwell.h"
#include "engine/Table.h"
#include "kit/ActionGuard.h"
#include "kit/DialogService.h"

#include <QPushButton>

// Global handle on the window; the destructor clears it only when it points at this instance.
TfmCleardb* fmCleardb = nullptr;

namespace {

constexpr int ButtonWidth = 125;
constexpr int ButtonHeight = 25;

// Empties one table through the engine's exclusive use. Whatever goes wrong, the table is put back
// into shared use before the error goes on, so that no window is left with a closed table.
void emptyExclusively(dw::Table& table)
{
    // Exclusive use can only change while the table is closed. So the table is closed, flagged,
    // reopened and emptied, and the same close, flag, open sequence then returns it to shared use.
    try {
        table.close();
        table.setExclusive(true);
        table.open();
        table.emptyTable();
        table.close();
        table.setExclusive(false);
        table.open();
    } catch (const dw::Error&) {
        // If putting the table back fails too, that second error is dropped, so the rethrow below
        // passes on the original one.
        try {
            table.close();
            table.setExclusive(false);
            table.open();
        } catch (const dw::Error&) {
            // The first error is the one the user needs to see.
        }
        // A bare throw passes on the original dw::Error unchanged, for the guard in clearBook to
        // show.
        throw;
    }
}

} // namespace

// The position of each entry is the index its click handler passes, from 0 for Inventory to 8 for
// Names. It is also the creation order of the buttons, so inserting an entry shifts every
// handler's book and every button's place.
const QList<TfmCleardb::Book>& TfmCleardb::books()
{
    static const QList<Book> list = {
        {"btnInventory", "Inventory", "Inventory", {"Homeinv.db", "HomeInvMaint.db", "HomeInvPic.db"}},
        {"btnVehicles", "Vehicles", "Vehicle", {"Vehicle.db", "Vehhist.DB"}},
        {"btnCookBook", "Cook Book", "Recipe (Cook Book)", {"cbook.DB", "Cbooki.db"}},
        {"btnCoupons", "Coupons", "Coupon", {"Coupon.db"}},
        {"btnBooks", "Books", "Books", {"books.DB"}},
        {"btnMusic", "Music CD", "Music/CD", {"Music.db"}},
        {"btnMedical",
         "Medical Records",
         "Medical Records",
         {"MRBase.db", "MRMeds.db", "MRDoctors.db", "MREmerContact.db", "MRHistory.db"}},
        {"btnAccounts", "Accounts", "Accounts", {"Account.db"}},
        {"btnNames", "Names/Address", "Name/Address", {"Addr.DB", "Addrcard.db"}},
    };
    return list;
}

// The book's database name goes on its own line. For the cook-book entry it reads "Recipe (Cook
// Book)".
QString TfmCleardb::confirmationText(const Book& book)
{
    return QStringLiteral(
               "You are about to delete all of the data in the\n%1 database.\n\nDo you want to proceed?")
        .arg(QString::fromLatin1(book.database));
}

TfmCleardb::TfmCleardb(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmCleardb"));
    setWindowTitle(QStringLiteral("Clear Databases"));
    setFixedSize(414, 309);

    // Both arrays run parallel to books(): entry i of each belongs to book i, so all three must
    // keep the same order.
    QPushButton** targets[] = {&btnInventory, &btnVehicles, &btnCookBook, &btnCoupons, &btnBooks,
                               &btnMusic,     &btnMedical,  &btnAccounts, &btnNames};
    void (TfmCleardb::*handlers[])() = {
        &TfmCleardb::btnInventoryClick, &TfmCleardb::btnVehiclesClick, &TfmCleardb::btnCookBookClick,
        &TfmCleardb::btnCouponsClick,   &TfmCleardb::btnBooksClick,    &TfmCleardb::btnMusicClick,
        &TfmCleardb::btnMedicalClick,   &TfmCleardb::btnAccountsClick, &TfmCleardb::btnNamesClick};

    // Left column: the first five books; right column: the other four.
    const int left = width() / 2 - 20 - ButtonWidth;
    // With the fixed width of 414, the left column starts at x = 207 - 20 - 125 = 62 and the right
    // one at x = 227, leaving a 40-pixel gap centred on the window.
    const int right = width() / 2 + 20;
    const int top = 36;
    const int step = 44;
    for (int i = 0; i < books().size(); ++i) {
        const Book& book = books()[i];
        auto* button = new QPushButton(QString::fromLatin1(book.caption), this);
        button->setObjectName(QString::fromLatin1(book.button));
        // Books 0 to 4 fill the left column and 5 to 8 the right, one row per 44 pixels. Books (i
        // = 4) sits at y = 36 + 4*44 = 212, and Music (i = 5) starts the right column at y = 36.
        const bool inLeftColumn = i < 5;
        button->setGeometry(inLeftColumn ? left : right, top + (inLeftColumn ? i : i - 5) * step, ButtonWidth,
                            ButtonHeight);
        *targets[i] = button;
        // Each button's click reaches the handler at the same index through the guarded
        // connection.
        dw::connectGuarded(button, &QPushButton::clicked, this, handlers[i]);
    }

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Centred 75-pixel button 18 pixels above the bottom edge: x = (414 - 75) / 2 = 169, y = 309 -
    // 25 - 18 = 266.
    btnOK->setGeometry((width() - 75) / 2, height() - ButtonHeight - 18, 75, ButtonHeight);
    dw::connectGuarded(btnOK, &QPushButton::clicked, this, &TfmCleardb::btnOKClick);

    // The keyboard goes across the columns row by row.
    const QList<QWidget*> order = {btnInventory, btnMusic,   btnVehicles, btnMedical, btnCookBook,
                                   btnAccounts,  btnCoupons, btnNames,    btnBooks,   btnOK};
    // Chains each widget to the next, so Tab goes Inventory, Music, Vehicles, Medical and on,
    // alternating between the columns, and ends at OK.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

TfmCleardb::~TfmCleardb()
{
    // The global is cleared only when it names this window, so destroying any other instance
    // leaves it alone.
    if (fmCleardb == this)
        fmCleardb = nullptr;
}

void TfmCleardb::clearBook(int index)
{
    const Book& book = books()[index];
    // No is the default answer, so pressing Enter alone never empties a book.
    const dw::Answer answer = dw::DialogService::instance().message(
        this, {dw::MessageKind::Warning, dw::DialogService::applicationTitle(), confirmationText(book),
               dw::Button::Yes | dw::Button::No, dw::Answer::No});
    if (answer != dw::Answer::Yes)
        return;
    // This window is the parent of any error shown. A failure stops the loop: tables already
    // emptied stay empty and the later ones are left untouched.
    dw::guarded(
        [&book] {
            for (const QString& name : book.tables) {
                // With no data module, or a file name the module does not know, the book fails
                // with a message naming that file.
                dw::Table* table = dataMod ? dataMod->tableByFileName(name) : nullptr;
                if (!table)
                    throw dw::Error(QStringLiteral("Table %1 is not available").arg(name));
                emptyExclusively(*table);
            }
        },
        this);
}

void TfmCleardb::btnInventoryClick()
{
    // Index 0 is the Inventory entry of books(); each handler below passes the index of its own
    // entry.
    clearBook(0);
}

void TfmCleardb::btnVehiclesClick()
{
    clearBook(1);
}

void TfmCleardb::btnCookBookClick()
{
    clearBook(2);
}

void TfmCleardb::btnCouponsClick()
{
    clearBook(3);
}

void TfmCleardb::btnBooksClick()
{
    clearBook(4);
}

void TfmCleardb::btnMusicClick()
{
    clearBook(5);
}

void TfmCleardb::btnMedicalClick()
{
    clearBook(6);
}

void TfmCleardb::btnAccountsClick()
{
    clearBook(7);
}

void TfmCleardb::btnNamesClick()
{
    clearBook(8);
}

void TfmCleardb::btnOKClick()
{
    close();
}
