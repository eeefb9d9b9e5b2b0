/*
 * Builds the About box in its constructor. A sunken panel holds the program icon beside the
 * product name and version, with the wrapped description below them. An OK button under the panel
 * accepts the dialog. The window flags leave a title bar and nothing else, and the fixed size
 * gives the dialog a known area, so it can be centred on the primary screen before it is shown.
 */
#include "scrAbout.h"

#include "AppIcons.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// CustomizeWindowHint with only WindowTitleHint drops the system menu and the close and size
// buttons, so OK, or Escape through QDialog's reject, is the way out.
TFAbout::TFAbout(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FAbout"));
    setWindowTitle(QStringLiteral("About Dwellkeeper"));
    setModal(true);
    // The size is fixed so the layout cannot grow the dialog, and the centring at the end works
    // from this known area.
    setFixedSize(340, 230);

    ProgramIcon = new QLabel(this);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(dw::appicons::pixmap(dw::appicons::AppIcon::Inventory, 64));
    ProgramIcon->setFixedSize(64, 64);

    ProductName = new QLabel(QStringLiteral("Dwellkeeper"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont title = ProductName->font();
    title.setPixelSize(22);
    title.setBold(true);
    ProductName->setFont(title);

    Version = new QLabel(QStringLiteral("Version 4.00"), this);
    Version->setObjectName(QStringLiteral("Version"));

    Comments =
        new QLabel(QStringLiteral("A record keeper for your household: inventory, vehicles, recipes, books, "
                                  "music, coupons, accounts, addresses and medical records."),
                   this);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setWordWrap(true);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* heading = new QVBoxLayout;
    heading->addWidget(ProductName);
    heading->addWidget(Version);
    heading->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(ProgramIcon, 0, Qt::AlignTop);
    top->addSpacing(10);
    // Stretch factor 1 gives the name and version all the width left beside the 64-pixel icon.
    top->addLayout(heading, 1);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(top);
    panelLayout->addWidget(Comments);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);

    // rect() is the fixed 340x230 area, whose centre is (169, 114). Moving by the available centre
    // minus that point puts the dialog in the middle. With no primary screen the dialog stays
    // where the window system places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
