/*
 * Builds the Preferences window: four tabs (user information, system settings, custom-field labels
 * and an immunization memo) above a single OK button. The user, custom-field and immunization
 * pages are made by FormBuilders kept in forms_, and all of them are bound to the data module's
 * options source. The three system-settings boxes are plain line edits that are not added to
 * forms_. Binding happens in the constructor when the data module already exists; otherwise
 * ensureLinked does it on the first show, immunization read or close query. The close query offers
 * to save the options table.
 */
#include "scrPref.h"

#include "dmDwell.h"
#include "engine/Table.h"
#include "kit/ActionGuard.h"
#include "kit/DBEdit.h"
#include "kit/DBMemo.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// The one Preferences window; the destructor resets it when that window is destroyed.
TfmPref* fmPref = nullptr;

namespace {

// A box wide enough for `characters` average characters of its font.
void fitToCharacters(QLineEdit* box, int characters)
{
    // Width is the average character width times the count, plus a fixed 16 pixels. For example,
    // 7-pixel characters and 12 characters give 7 * 12 + 16 = 100 pixels.
    box->setFixedWidth(box->fontMetrics().averageCharWidth() * characters + 16);
}

// Shared spacing for every tab page. Fields keep their size hint unless a page overrides this, as
// the system page does.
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

} // namespace

using Kind = dw::ControlKind;

TfmPref::TfmPref(QWidget* parent) : dw::RecordWindow(parent)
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
    dw::connectGuarded(btnOK, &QPushButton::clicked, this, &TfmPref::btnOKClick);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 6, 0, 6);
    panelLayout->addStretch();
    panelLayout->addWidget(btnOK);
    panelLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(Panel1);

    // Without a data module yet, linking waits for ensureLinked.
    if (dataMod)
        linkDataModule();
}

TfmPref::~TfmPref()
{
    // The global is cleared only when it still points at this window, so a newer window it points
    // to is kept.
    if (fmPref == this)
        fmPref = nullptr;
}

QWidget* TfmPref::buildUserPage()
{
    tsUserInfo = new QWidget(this);
    tsUserInfo->setObjectName(QStringLiteral("tsUserInfo"));
    // The builder is kept in forms_ so that linkDataModule can later bind every page in one pass.
    dw::FormBuilder& form = forms_.emplace_back(tsUserInfo, pageForm(tsUserInfo));
    form.setFitToFieldWidth(true);
    form.add({
        {"Name:", Kind::Edit, "fldName", "NAME", nullptr, ""},
        {"Address:", Kind::Edit, "fldAddress", "ADDRESS", nullptr, ""},
        {"City/ST/Zip:", Kind::Edit, "fldCityStZip", "CITYSTZIP", nullptr, ""},
        {"Phone:", Kind::Edit, "fldPhone", "PHONE", nullptr, ""},
    });
    fldName = form.control<dw::DBEdit>(QStringLiteral("fldName"));
    fldAddress = form.control<dw::DBEdit>(QStringLiteral("fldAddress"));
    fldCityStZip = form.control<dw::DBEdit>(QStringLiteral("fldCityStZip"));
    fldPhone = form.control<dw::DBEdit>(QStringLiteral("fldPhone"));
    return tsUserInfo;
}

QWidget* TfmPref::buildSystemPage()
{
    tsSystemSettings = new QWidget(this);
    tsSystemSettings->setObjectName(QStringLiteral("tsSystemSettings"));
    QFormLayout* form = pageForm(tsSystemSettings);
    // This page lets its boxes grow, but the two fixed-width boxes below keep their set widths;
    // only the backup path stretches.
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
    tsCustomFields = new QWidget(this);
    tsCustomFields->setObjectName(QStringLiteral("tsCustomFields"));
    QFormLayout* layout = pageForm(tsCustomFields);
    layout->setVerticalSpacing(6);
    dw::FormBuilder& form = forms_.emplace_back(tsCustomFields, layout);
    form.setFitToFieldWidth(true);
    form.add({
        {"Field 1:", Kind::Edit, "fldLabel01", "Label01", nullptr, ""},
        {"Field 2:", Kind::Edit, "fldLabel02", "Label02", nullptr, ""},
        {"Field 3:", Kind::Edit, "fldLabel03", "Label03", nullptr, ""},
        {"Field 4:", Kind::Edit, "fldLabel04", "Label04", nullptr, ""},
        {"Field 5:", Kind::Edit, "fldLabel05", "Label05", nullptr, ""},
        {"Field 6:", Kind::Edit, "fldLabel06", "Label06", nullptr, ""},
        {"Field 7:", Kind::Edit, "fldLabel07", "Label07", nullptr, ""},
        {"Field 8:", Kind::Edit, "fldLabel08", "Label08", nullptr, ""},
    });
    // i + 1 is padded to two digits, so i = 0 gives fldLabel01 and i = 7 gives fldLabel08,
    // matching the names passed to add above.
    for (int i = 0; i < 8; ++i)
        fldLabel[i] =
            form.control<dw::DBEdit>(QStringLiteral("fldLabel%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    return tsCustomFields;
}

QWidget* TfmPref::buildImmunizationPage()
{
    tsImmunizations = new QWidget(this);
    tsImmunizations->setObjectName(QStringLiteral("tsImmunizations"));
    // No layout is given to this builder; the memo is placed by the vertical layout below, so it
    // fills the page.
    dw::FormBuilder& form = forms_.emplace_back(tsImmunizations);
    form.add({"", Kind::Memo, "fldImm", "Immunizations", nullptr, "One immunization per line"});
    fldImm = form.control<dw::DBMemo>(QStringLiteral("fldImm"));
    auto* layout = new QVBoxLayout(tsImmunizations);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(fldImm);
    return tsImmunizations;
}

void TfmPref::linkDataModule()
{
    // With no data module, every form is bound to a null source.
    dw::DataSource* source = dataMod ? dataMod->dsOptions : nullptr;
    for (dw::FormBuilder& form : forms_)
        form.bind(source, dataMod);
    // linked_ stays false when there is no source, so the next ensureLinked tries again.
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
    // Links first, so the memo holds the stored immunizations rather than an unbound, empty text.
    QString text = fldImm->toPlainText();
    text.remove(QLatin1Char('\r'));
    // An empty memo gives an empty list rather than a list holding one empty line.
    if (text.isEmpty())
        return {};
    // Carriage returns were removed above, so Windows line ends split the same way. For example,
    // "Tetanus\r\nFlu\r\n" becomes ["Tetanus", "Flu", ""], and the trailing empty entry is
    // dropped. Blank lines in the middle stay in the list.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TfmPref::showEvent(QShowEvent* event)
{
    // Links before the base show, so the bound controls already carry data when the window
    // appears.
    ensureLinked();
    QWidget::showEvent(event);
}

void TfmPref::btnOKClick()
{
    // OK only closes the window and saves nothing itself.
    close();
}

bool TfmPref::FormCloseQuery()
{
    ensureLinked();
    // One entry pairs the options table with the save question; the table is null when no data
    // module exists.
    return closeQuery({{dataMod ? dataMod->tbOptions : nullptr, QString::fromLatin1(SaveQuestion)}});
}
