#pragma once

#include "ActionGuard.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace dw {

class Table;

// The base of the program's windows that live for the whole run: each is centred on the screen the
// first time it shows, and closing only hides it. A close (its own button, the close box, Escape)
// first asks FormCloseQuery, inside the action guard, whether the window may go. Enter presses the
// default button, if the window has one, and Escape presses the cancel button, if it has one, or
// closes the window.
class RecordWindow : public QWidget
{
    Q_OBJECT
public:
    explicit RecordWindow(QWidget* parent = nullptr);

    // One closing question: asked when the table is being inserted into or edited.
    struct CloseQuestion
    {
        Table* table;
        QString question; // "Save changes to Vehicle?"
    };
    // Where several questions are asked, which answers decide whether the window closes.
    enum class CloseDecision {
        LastAnswer, // the last question asked decides: Cancel keeps the window open
        AnyCancel,  // a Cancel to any question keeps the window open
    };
    // The closing questions of a record book, in the order given: for each table in insert or edit
    // state at that moment, ask its question with Yes, No and Cancel; Yes posts the row, No cancels
    // it, Cancel leaves it pending. True when the window may close (so, without a question asked).
    // A post that fails is shown and keeps the window open with the row still being edited; no
    // further question is asked then.
    bool closeQuery(const QList<CloseQuestion>& questions,
                    CloseDecision decision = CloseDecision::LastAnswer);

    void setDefaultButton(QPushButton* button) { defaultButton_ = button; }
    void setCancelButton(QPushButton* button) { cancelButton_ = button; }

public slots:
    // Whether the window may close now; the windows with closing questions answer through closeQuery.
    virtual bool FormCloseQuery() { return true; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QPushButton> defaultButton_;
    QPointer<QPushButton> cancelButton_;
    bool placed_ = false;
};

} // namespace dw
