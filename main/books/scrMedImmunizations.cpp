#include "scrMedImmunizations.h"

#include "dmDwell.h"

#include "base/Clock.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "kit/DBNavigator.h"
#include "kit/Glyphs.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

TfmMedImmunizations* fmMedImmunizations = nullptr;

TfmMedImmunizations::TfmMedImmunizations(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmMedImmunizations"));
    setWindowTitle(QStringLiteral("Immunization Checklist"));
    resize(365, 459);

    rgImm = new QGroupBox(this);
    rgImm->setObjectName(QStringLiteral("rgImm"));
    choicesLayout_ = new QVBoxLayout(rgImm);
    choicesLayout_->setSpacing(2);
    choicesLayout_->addStretch();
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);

    // A long list scrolls rather than pushing the OK button off the window.
    auto* scroller = new QScrollArea(this);
    scroller->setWidget(rgImm);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);

    BitBtn1 = new QPushButton(dw::glyphs::navigator(dw::NavButton::Post), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setMinimumWidth(90);
    dw::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TfmMedImmunizations::BitBtn1Click);
    setDefaultButton(BitBtn1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(scroller, 1);
    layout->addLayout(buttons);
}

TfmMedImmunizations::~TfmMedImmunizations()
{
    if (fmMedImmunizations == this)
        fmMedImmunizations = nullptr;
}

void TfmMedImmunizations::setChoices(const QStringList& choices)
{
    for (QAbstractButton* button : group_->buttons()) {
        group_->removeButton(button);
        delete button;
    }
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new QRadioButton(choices[i], rgImm);
        button->setObjectName(QStringLiteral("rgImmItem%1").arg(i));
        group_->addButton(button, i);
        choicesLayout_->insertWidget(i, button);
    }
}

QStringList TfmMedImmunizations::choices() const
{
    QStringList out;
    for (QAbstractButton* button : group_->buttons())
        out << button->text();
    return out;
}

int TfmMedImmunizations::itemIndex() const
{
    return group_->checkedId();
}

void TfmMedImmunizations::setItemIndex(int index)
{
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group never unchecks its last checked button by itself.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

void TfmMedImmunizations::BitBtn1Click()
{
    const int picked = itemIndex();
    // Without a member in the medical records the entry would belong to no one and show nowhere.
    const bool member = dataMod && (!dataMod->tbMRBase->isEmpty() || dataMod->tbMRBase->isEditing());
    if (picked >= 0 && member) {
        // Appended to the history that the medical records show, so it belongs to the current member.
        dw::Table* history = dataMod->tbMRHistory;
        history->append();
        history->fieldByName(QStringLiteral("HDate"))->setAsDate(dw::Clock::today());
        history->fieldByName(QStringLiteral("Reason"))
            ->setAsString(QString::fromLatin1(ReasonPrefix) + group_->button(picked)->text());
        history->post(); // a refused post leaves the entry pending and this window open
    }
    close();
}
