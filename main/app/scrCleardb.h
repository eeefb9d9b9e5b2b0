#pragma once

#include "kit/RecordWindow.h"

#include <QStringList>

class QPushButton;

// Empties one record book at a time: every table of the book loses all its rows after one warning.
// Lookup tables, the Options record with its counters, the report tables and dwell.ini stay as they are.
class TfmCleardb : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmCleardb(QWidget* parent = nullptr);
    ~TfmCleardb() override;

    QPushButton *btnInventory, *btnVehicles, *btnCookBook, *btnCoupons, *btnBooks;
    QPushButton *btnMusic, *btnMedical, *btnAccounts, *btnNames;
    QPushButton* btnOK;

    // The book each button empties: its confirmation and its tables in the order emptied.
    struct Book
    {
        const char* button;
        const char* caption;
        const char* database; // as named in the confirmation
        QStringList tables;
    };
    static const QList<Book>& books();
    static QString confirmationText(const Book& book);

public slots:
    void btnInventoryClick();
    void btnVehiclesClick();
    void btnCookBookClick();
    void btnCouponsClick();
    void btnBooksClick();
    void btnMusicClick();
    void btnMedicalClick();
    void btnAccountsClick();
    void btnNamesClick();
    void btnOKClick();

private:
    void clearBook(int index);
};

extern TfmCleardb* fmCleardb;
