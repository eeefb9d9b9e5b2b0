#pragma once

#include "kit/RecordWindow.h"

#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

// The immunization checklist: the immunization choices of the program's options as a list of which
// one can be picked, and OK, which records the picked one for the current member of the medical
// records as a health-history entry dated today. The main window puts the choices in each time it
// becomes active; the pick is kept between showings until then.
class TfmMedImmunizations : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmMedImmunizations(QWidget* parent = nullptr);
    ~TfmMedImmunizations() override;

    // The choices, one per line of the options' list; nothing is picked afterwards.
    void setChoices(const QStringList& choices);
    QStringList choices() const;
    // The picked choice's place in the list; -1 when none is picked.
    int itemIndex() const;
    void setItemIndex(int index);

    QGroupBox* rgImm;
    QPushButton* BitBtn1;

    static constexpr const char* ReasonPrefix = "Immunizaztion - ";

public slots:
    void BitBtn1Click();

private:
    QButtonGroup* group_;
    QVBoxLayout* choicesLayout_;
};

extern TfmMedImmunizations* fmMedImmunizations;
