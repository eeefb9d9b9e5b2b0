#include "scrPref.h"

#include "dmDwell.h"
#include "engine/Table.h"
#include "kit/ActionGuard.h"
#include "kit/DBEdit.h"
#include "kit/DBMemo.h"
#include "kit/DialogService.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TfmPref* fmPref = nullptr;

namespace {

// A box wide enough for `characters` average characters of its font.
void fitToCharacters(QLineEdit* box, int characters)
{
    box->setFixedWidth(box->fontMetrics().averageCharWidth() * characters + 16);
}

QFormLayout* pageForm(QWidget* page)
{
    auto* form = new QFormLayout(page);
    form->setContentsMargins(24, 20, 24, 20);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return form;
}

dw::DBEdit* boundEdit(QWidget* parent, const QString& name, int characters)
{
    auto* edit = new dw::DBEdit(parent);
    edit->setObjectName(name);
    fitToCharacters(edit, characters);
    return edit;
}

} // namespace

TfmPref::TfmPref(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fmPref"));
    setWindowTitle(QStringLiteral("Preferences"));
    resize(481, 381);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildUserPage(), QStringLiteral(" User Information "));
    PageControl1->addTab(buildSystemPage(), QStringLiteral(" System Settings "));
    PageControl1->addTab(buildCustomPage(), QStringLiteral(" Custom Fields "));
    PageControl1->addTab(buildImmunizationPage(), QStringLiteral("Immunizations"));
    PageControl1->setCurrentIndex(0);
    // The four captions, blanks included, fit the window's width side by side.
    PageControl1->setUsesScrollButtons(false);
    QFont tabFont = PageControl1->tabBar()->font();
    tabFont.setPixelSize(11);
    PageControl1->tabBar()->setFont(tabFont);

    auto* Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    btnOK = new QPushButton(QStringLiteral("&OK"), Panel1);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setFixedWidth(90);
    connect(btnOK, &QPushButton::clicked, this, &TfmPref::btnOKClick);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 6, 0, 6);
    panelLayout->addStretch();
    panelLayout->addWidget(btnOK);
    panelLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(Panel1);

    if (dataMod)
        linkDataModule();
}

TfmPref::~TfmPref()
{
    if (fmPref == this)
        fmPref = nullptr;
}

QWidget* TfmPref::buildUserPage()
{
    tsUserInfo = new QWidget;
    tsUserInfo->setObjectName(QStringLiteral("tsUserInfo"));
    QFormLayout* form = pageForm(tsUserInfo);
    fldName = boundEdit(tsUserInfo, QStringLiteral("fldName"), 25);
    fldAddress = boundEdit(tsUserInfo, QStringLiteral("fldAddress"), 30);
    fldCityStZip = boundEdit(tsUserInfo, QStringLiteral("fldCityStZip"), 30);
    fldPhone = boundEdit(tsUserInfo, QStringLiteral("fldPhone"), 17);
    form->addRow(QStringLiteral("Name:"), fldName);
    form->addRow(QStringLiteral("Address:"), fldAddress);
    form->addRow(QStringLiteral("City/ST/Zip:"), fldCityStZip);
    form->addRow(QStringLiteral("Phone:"), fldPhone);
    return tsUserInfo;
}

QWidget* TfmPref::buildSystemPage()
{
    tsSystemSettings = new QWidget;
    tsSystemSettings->setObjectName(QStringLiteral("tsSystemSettings"));
    QFormLayout* form = pageForm(tsSystemSettings);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    lvDateLastBackup = new QLineEdit(tsSystemSettings);
    lvDateLastBackup->setObjectName(QStringLiteral("lvDateLastBackup"));
    fitToCharacters(lvDateLastBackup, 12);
    lvBackupInterval = new QLineEdit(tsSystemSettings);
    lvBackupInterval->setObjectName(QStringLiteral("lvBackupInterval"));
    fitToCharacters(lvBackupInterval, 6);
    lvPathBackup = new QLineEdit(tsSystemSettings);
    lvPathBackup->setObjectName(QStringLiteral("lvPathBackup"));
    form->addRow(QStringLiteral("Last Backup Date:"), lvDateLastBackup);
    form->addRow(QStringLiteral("Backup Interval:"), lvBackupInterval);
    form->addRow(QStringLiteral("Backup Path:"), lvPathBackup);
    return tsSystemSettings;
}

QWidget* TfmPref::buildCustomPage()
{
    tsCustomFields = new QWidget;
    tsCustomFields->setObjectName(QStringLiteral("tsCustomFields"));
    QFormLayout* form = pageForm(tsCustomFields);
    form->setVerticalSpacing(6);
    for (int i = 0; i < 8; ++i) {
        fldLabel[i] =
            boundEdit(tsCustomFields, QStringLiteral("fldLabel%1").arg(i + 1, 2, 10, QLatin1Char('0')), 20);
        form->addRow(QStringLiteral("Field %1:").arg(i + 1), fldLabel[i]);
    }
    return tsCustomFields;
}

QWidget* TfmPref::buildImmunizationPage()
{
    tsImmunizations = new QWidget;
    tsImmunizations->setObjectName(QStringLiteral("tsImmunizations"));
    fldImm = new dw::DBMemo(tsImmunizations);
    fldImm->setObjectName(QStringLiteral("fldImm"));
    fldImm->setToolTip(QStringLiteral("One immunization per line"));
    auto* layout = new QVBoxLayout(tsImmunizations);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(fldImm);
    return tsImmunizations;
}

void TfmPref::linkDataModule()
{
    dw::DataSource* source = dataMod ? dataMod->dsOptions : nullptr;
    const struct
    {
        dw::DBEdit* edit;
        const char* field;
    } edits[] = {{fldName, "NAME"},        {fldAddress, "ADDRESS"},  {fldCityStZip, "CITYSTZIP"},
                 {fldPhone, "PHONE"},      {fldLabel[0], "Label01"}, {fldLabel[1], "Label02"},
                 {fldLabel[2], "Label03"}, {fldLabel[3], "Label04"}, {fldLabel[4], "Label05"},
                 {fldLabel[5], "Label06"}, {fldLabel[6], "Label07"}, {fldLabel[7], "Label08"}};
    for (const auto& e : edits) {
        e.edit->setDataSource(source);
        e.edit->setDataField(QString::fromLatin1(e.field));
    }
    fldImm->setDataSource(source);
    fldImm->setDataField(QStringLiteral("Immunizations"));
    linked_ = source != nullptr;
}

void TfmPref::ensureLinked()
{
    if (!linked_ && dataMod)
        linkDataModule();
}

QStringList TfmPref::immunizationLines()
{
    ensureLinked();
    QString text = fldImm->toPlainText();
    text.remove(QLatin1Char('\r'));
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TfmPref::showEvent(QShowEvent* event)
{
    ensureLinked();
    QWidget::showEvent(event);
}

void TfmPref::btnOKClick()
{
    close();
}

bool TfmPref::FormCloseQuery()
{
    ensureLinked();
    dw::Table* options = dataMod ? dataMod->tbOptions : nullptr;
    if (!options || !options->isEditing())
        return true;
    switch (dw::DialogService::ask(QString::fromLatin1(SaveQuestion),
                                   dw::Button::Yes | dw::Button::No | dw::Button::Cancel, dw::Answer::Yes,
                                   this)) {
    case dw::Answer::Yes:
        options->post();
        return true;
    case dw::Answer::No:
        options->cancel();
        return true;
    default:
        return false;
    }
}

void TfmPref::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    // A post that the engine refuses is reported and keeps the window open with the edits pending.
    dw::guarded([&] { mayClose = FormCloseQuery(); }, this);
    event->setAccepted(mayClose);
}
