// The main program DWELL: the splash window checks the tables when the program's version changed,
// then every window and the data module are created once, in their fixed order, and the message loop
// runs until the main window closes.
#include "FormCreation.h"
#include "scrSplashScreen.h"

#include "kit/ActionGuard.h"
#include "kit/DialogService.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(TfmSplashScreen::picture(64))));
    const QString programDirectory = QCoreApplication::applicationDirPath();

    // 1. The splash window; its creation handler runs the version check before it is shown.
    fmSplashScreen = new TfmSplashScreen(programDirectory);
    dw::guarded([] { fmSplashScreen->FormCreate(); });
    // 2. to 4. Show it and have it painted at once.
    fmSplashScreen->show();
    fmSplashScreen->repaint();
    QCoreApplication::processEvents();
    // 5. The application title, the caption of its messages.
    QApplication::setApplicationName(QStringLiteral("Dwellkeeper"));
    dw::DialogService::setApplicationTitle(QStringLiteral("Dwellkeeper"));

    // 6. The windows and the data module.
    FormCreation create;
    createForms(create, programDirectory);

    // 7. The splash window goes; its connection closes with it.
    fmSplashScreen->hide();
    delete fmSplashScreen;
    fmSplashScreen = nullptr;

    // 8. The message loop, until the main window closes.
    QWidget* mainWindow = create.mainWindow();
    if (!mainWindow)
        return 0;
    mainWindow->show();
    return QApplication::exec();
}
