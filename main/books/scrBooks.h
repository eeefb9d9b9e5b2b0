#pragma once

#include "kit/FormBuilder.h"
#include "kit/RecordWindow.h"

#include <list>

class QGroupBox;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace dw {
class DBDatePicker;
class DBEdit;
class DBGrid;
class DBLookupCombo;
class DBNavigator;
class DBRichEdit;
} // namespace dw

// The book collection: one window with a navigator, a grid of every book (ordered by title, then
// ISBN, which together are the key) and three pages below it that edit the current book: its basic
// and publication data, its value and acquisition, and its abstract as formatted text. The buttons
// beside the lookup combos run the main window's lookup commands, as if chosen from its menu.
class TfmBooks : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmBooks(QWidget* parent = nullptr);
    ~TfmBooks() override;

    // Binds the navigator, the grid and the pages to the data module's books, at creation when the
    // data module exists already, otherwise once it has been created.
    void linkDataModule();

    static constexpr const char* SaveQuestion = "Save changes to Books?";

    dw::DBNavigator* wwDBNavigator1;
    QToolButton* wwDBNavigator1Button;
    dw::DBGrid* wwDBGrid1;
    QWidget* pnlPages;
    QTabWidget* PageControl1;
    QWidget *tsBasic, *tsValue, *tsAbstract;

    // " Basic "
    dw::DBEdit *fldTitle, *fldAuthor, *fldSubject, *fldPages;
    QGroupBox *grpGeneral, *grpPublication;
    dw::DBLookupCombo *fldCategory, *fldType;
    QToolButton *btnCategory, *btnBookType;
    dw::DBEdit *fldEditor, *fldPublisher, *fldISBN, *fldIssue, *fldedition;
    // " Value "
    dw::DBEdit *fldCost, *fldRCost, *fldCurrentvalue, *fldOnLoanTo;
    dw::DBDatePicker *fldCurvaldate, *fldDateAcquired;
    dw::DBLookupCombo *fldAcqFrom, *fldCondition;
    QToolButton *btnPlace, *btnCondition;
    // " Abstract "
    QPushButton* BitBtn1;
    dw::DBRichEdit* fldAbstract;

public slots:
    void wwDBNavigator1ButtonClick();
    void btnCategoryClick();
    void btnBookTypeClick();
    void btnPlaceClick();
    void btnConditionClick();
    void BitBtn1Click();
    bool FormCloseQuery() override;

private:
    QWidget* buildBasicPage();
    QWidget* buildValuePage();
    QWidget* buildAbstractPage();
    QToolButton* lookupButton(QWidget* parent, const char* name, void (TfmBooks::*handler)());

    // One per page or group, all on the book table; a list, so that a form stays where it is while the
    // next ones are added.
    dw::FormBuilders forms_;
};

extern TfmBooks* fmBooks;
