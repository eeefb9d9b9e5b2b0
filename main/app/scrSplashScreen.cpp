/*
 * Builds the frameless splash window, whose picture is painted in code, and on FormCreate checks
 * whether the tables must be brought up to this version. FormCreate compares the first line of the
 * version file with the hidden programversion box; when they differ it passes the tables
 * directory, as counted text, to dw::schema::CheckTables together with TableCheckCallback, shows a
 * message and rewrites the file with the current version. tablesDirectory opens Database1 only
 * when its alias is defined, and the destructor closes it. File failures become thrown dw::Error
 * values.
 */
#include "scrSplashScreen.h"

#include "AliasDatabase.h"
#include "MakeDB.h"
#include "Status.h"
#include "base/Error.h"
#include "engine/Session.h"
#include "kit/DialogService.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

TfmSplashScreen* fmSplashScreen = nullptr;

namespace {

// The runtime's words for a file that cannot be opened.
QString fileErrorText(const QFile& file)
{
    // Existence is checked first, so a missing file gets its own wording before any open error is
    // looked at.
    if (!QFileInfo::exists(file.fileName()))
        return QStringLiteral("File not found");
    if (file.error() == QFileDevice::PermissionsError || file.error() == QFileDevice::OpenError)
        return QStringLiteral("File access denied");
    return file.errorString();
}

// The first line without its line end, as text of the system's encoding.
QString firstLine(QFile& file)
{
    QByteArray line = file.readLine();
    // Strips a trailing "\r\n" as well as a bare "\n", so a file saved with either line end
    // compares equal.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromLocal8Bit(line);
}

} // namespace

TfmSplashScreen::TfmSplashScreen(const QString& programDirectory, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      Database1(std::make_unique<AliasDatabase>(QStringLiteral("DW"), QStringLiteral("new"))),
      programDirectory_(programDirectory)
{
    setObjectName(QStringLiteral("fmSplashScreen"));
    // The splash does not count as the last window closing, so closing it does not end the
    // application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(381, 379);
    QPalette red = palette();
    red.setColor(QPalette::Window, Qt::red);
    setPalette(red);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    // Image1 fills the whole 381 by 379 window; Image2 at (2, 2) with 375 pixels leaves a red
    // margin of 2 on the left and top, 4 on the right and 2 at the bottom.
    Image1->setGeometry(rect());

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setScaledContents(true);
    Image2->setGeometry(2, 2, 375, 375);
    Image2->setPixmap(QPixmap::fromImage(picture(375)));

    Label1 = new QLabel(QStringLiteral("Dwellkeeper Version 4.0"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font = Label1->font();
    font.setBold(true);
    font.setPixelSize(16);
    Label1->setFont(font);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::Window, Qt::blue);
    blue.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(blue);
    Label1->setAutoFillBackground(true);
    Label1->adjustSize();
    Label1->move(96, 316);

    // The hidden box holds the version compared with the file, and its text is what recordVersion
    // writes.
    programversion = new QLineEdit(QStringLiteral("4.00"), this);
    programversion->setObjectName(QStringLiteral("programversion"));
    programversion->setVisible(false);

    // Subtracting the window's own centre from the screen's centre gives the top-left corner that
    // centres it on the primary screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfmSplashScreen::~TfmSplashScreen()
{
    Database1->close();
}

void TfmSplashScreen::FormCreate()
{
    QFile file(QString::fromLatin1(VersionFile));
    // A version file that cannot be opened throws rather than running the check.
    if (!file.open(QIODevice::ReadOnly))
        throw dw::Error(fileErrorText(file));
    const QString recorded = firstLine(file);
    file.close();
    // The comparison is exact text: "4.00" against a recorded "4.0" differs and runs the check.
    if (recorded == programversion->text())
        return;

    // The block holds a 32-bit count followed by the directory's bytes: a 10-byte directory gives
    // a 14-byte block, which writeCountedText fills.
    const QByteArray directory = QFile::encodeName(tablesDirectory());
    QByteArray block(qsizetype(sizeof(std::int32_t)) + directory.size(), '\0');
    dw::scan::writeCountedText(block.data(),
                               std::string_view(directory.constData(), std::size_t(directory.size())));
    const dw::scan::Arg args[] = {dw::scan::Arg::ofBoolean(false),
                                  dw::scan::Arg::ofCountedText(block.constData()),
                                  dw::scan::Arg::ofRoutine(&TableCheckCallback)};
    dw::schema::CheckTables(args);
    dw::DialogService::information(QString::fromLatin1(RestructuredMessage));
    // The version is written only after the check and the message, so when CheckTables throws the
    // old version stays and the check runs again on the next start.
    recordVersion();
}

QString TfmSplashScreen::tablesDirectory()
{
    // On the very first start the alias does not exist yet: the data module, created later, defines
    // it for the program directory. The tables are checked there, so that a first start creates them.
    if (!dw::Session::instance().isAlias(Database1->aliasName()))
        return programDirectory_;
    // The database is opened so that its directory can be read; the destructor closes it again.
    Database1->open();
    return Database1->directory();
}

void TfmSplashScreen::recordVersion()
{
    QFile file(QString::fromLatin1(VersionFile));
    // Truncate keeps nothing of a longer earlier line after the new one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw dw::Error(fileErrorText(file));
    const QByteArray line = programversion->text().toLocal8Bit() + '\n';
    // A short write or a failed flush throws, so the version is never taken as recorded when it is
    // not on disk.
    if (file.write(line) != line.size() || !file.flush())
        throw dw::Error(file.errorString());
}

QImage TfmSplashScreen::picture(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling maps a 100 by 100 grid onto the image, so every coordinate below is a share of the
    // size: 375 pixels gives a factor of 3.75.
    p.scale(size / 100.0, size / 100.0);

    QLinearGradient sky(0, 0, 0, 70);
    sky.setColorAt(0, QColor(40, 90, 180));
    sky.setColorAt(1, QColor(170, 210, 245));
    p.fillRect(QRectF(0, 0, 100, 70), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 215, 80));
    p.drawEllipse(QPointF(80, 16), 8, 8);
    p.setBrush(QColor(70, 150, 70));
    p.drawRect(QRectF(0, 68, 100, 32));

    // The house: walls, roof, chimney, door and two windows.
    p.setBrush(QColor(235, 225, 200));
    p.drawRect(QRectF(25, 42, 50, 32));
    p.setBrush(QColor(150, 50, 40));
    QPainterPath roof;
    roof.moveTo(20, 44);
    roof.lineTo(50, 20);
    roof.lineTo(80, 44);
    roof.closeSubpath();
    p.drawPath(roof);
    p.drawRect(QRectF(64, 24, 6, 12));
    p.setBrush(QColor(110, 70, 40));
    p.drawRect(QRectF(45, 56, 10, 18));
    p.setBrush(QColor(250, 240, 150));
    p.drawRect(QRectF(30, 50, 10, 9));
    p.drawRect(QRectF(60, 50, 10, 9));
    // A thin vertical bar down the middle of each window.
    p.setPen(QPen(QColor(110, 70, 40), 0.8));
    p.drawLine(QPointF(35, 50), QPointF(35, 59));
    p.drawLine(QPointF(65, 50), QPointF(65, 59));
    return image;
}
