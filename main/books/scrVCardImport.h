#pragma once

#include "VCardImporter.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

// The preview of a vCard import, shown before anything is written: the people the file's cards
// become (name, telephone, e-mail, birthday, and which values go to the notes) and the cards that are
// refused, each with its reason. OK imports the people, Cancel leaves the address book as it was.
// It is made for one import and run modally through the dialog service.
class TfmVCardImport : public QDialog
{
    Q_OBJECT
public:
    explicit TfmVCardImport(QWidget* parent = nullptr);

    void setPlan(const books::VCardImporter::Plan& plan, const QString& fileName);
    const books::VCardImporter::Plan& plan() const { return plan_; }

    static constexpr const char* Caption = "Import from vCard";

    QLabel* lblSummary;
    QTableWidget* grdPeople;
    QLabel* lblRefused;
    QTableWidget* grdRefused;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    books::VCardImporter::Plan plan_;
};
