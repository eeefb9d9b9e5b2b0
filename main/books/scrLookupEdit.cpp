#include "scrLookupEdit.h"

#include "scrLookupMaint.h"

#include "kit/ActionGuard.h"
#include "kit/DBNavigator.h"
#include "kit/RecordViewPanel.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TfmLookupEdit* fmLookupEdit = nullptr;

TfmLookupEdit::TfmLookupEdit(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fmLookupEdit"));
    setWindowTitle(QStringLiteral("Lookup Edit"));
    resize(387, 303);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    rvLookup = new dw::RecordViewPanel(this);
    rvLookup->setObjectName(QStringLiteral("rvLookup"));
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

    connect(btnOK, &QPushButton::clicked, this, &TfmLookupEdit::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmLookupEdit::btnCancelClick);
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

void TfmLookupEdit::showEvent(QShowEvent* event)
{
    if (!placed_) {
        placed_ = true;
        if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}
