#include "scrLookupEdit.h"

#include "scrLookupMaint.h"

#include "kit/ActionGuard.h"
#include "kit/DBNavigator.h"
#include "kit/RecordViewPanel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfmLookupEdit* fmLookupEdit = nullptr;

TfmLookupEdit::TfmLookupEdit(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmLookupEdit"));
    setWindowTitle(QStringLiteral("Lookup Edit"));
    resize(387, 303);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    rvLookup = new dw::RecordViewPanel(this);
    rvLookup->setObjectName(QStringLiteral("rvLookup"));
    rvLookup->setFocusPolicy(Qt::NoFocus); // the keyboard stops at its fields, not at the panel
    layout->addWidget(rvLookup, 1);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlButtons"));
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(8, 6, 8, 8);
    buttons->addStretch(1);
    btnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), bar);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), bar);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setMinimumWidth(80);
        buttons->addWidget(b);
    }
    layout->addWidget(bar);

    dw::connectGuarded(btnOK, &QPushButton::clicked, this, &TfmLookupEdit::btnOKClick);
    dw::connectGuarded(btnCancel, &QPushButton::clicked, this, &TfmLookupEdit::btnCancelClick);
    // Plain widgets have no default button of their own: Enter is OK and Escape is Cancel, and the
    // keyboard goes through the fields of whatever table is shown, then to the buttons.
    setDefaultButton(btnOK);
    setCancelButton(btnCancel);
    connect(rvLookup, &dw::RecordViewPanel::controlsRebuilt, this, &TfmLookupEdit::orderKeyboard);
}

TfmLookupEdit::~TfmLookupEdit()
{
    if (fmLookupEdit == this)
        fmLookupEdit = nullptr;
}

void TfmLookupEdit::btnOKClick()
{
    // A refused post (a value already in the table, an empty required field, or nothing to post)
    // shows the engine's error and keeps this window open on the row.
    if (fmLookupMaint && dw::guarded([] { fmLookupMaint->dbNav->btnClick(dw::NavButton::Post); }, this))
        close();
}

void TfmLookupEdit::btnCancelClick()
{
    if (fmLookupMaint && dw::guarded([] { fmLookupMaint->dbNav->btnClick(dw::NavButton::Cancel); }, this))
        close();
}

void TfmLookupEdit::orderKeyboard()
{
    QWidget* previous = nullptr;
    for (QWidget* control : rvLookup->controls()) {
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
    if (previous)
        setTabOrder(previous, btnOK);
    setTabOrder(btnOK, btnCancel);
}
