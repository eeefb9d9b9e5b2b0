/*
 * Shows each of the four program windows with sample values filled in, grabs it as an image and
 * checks its directly placed visible controls: each lies inside the window, none overlaps another,
 * and labels and buttons are as wide as their captions need.
 */
#include "BackupProgramFixture.h"

#include <QAbstractButton>
#include <QFontMetrics>

namespace {

using namespace dw::test;

class BackupWindowLayoutTest : public BackupProgramFixture
{
};

// Every visible control lies inside its window, no two overlap, and no caption is cut off. With
// DW_SCREENSHOT_DIR set, each window is also saved there as a picture to look at.
TEST_F(BackupWindowLayoutTest, EveryControlFitsItsWindow)
{
    fmMain->FormActivate();
    // The progress bars, file label and archive name get sample values so the grabbed pictures
    // show filled controls.
    frmProgress->gOverall->setValue(40);
    frmProgress->gFile->setValue(75);
    frmProgress->lbFile->setText(QStringLiteral("HomeInvPic.DB"));
    fmRestore->edFilename->setText(QStringLiteral("/home/user/Dwell/Backup_2004_3_9.zip"));
    for (QWidget* window : QList<QWidget*>{fmMain, frmProgress, fmRestore, fmConfig}) {
        window->show();
        const QImage picture = window->grab().toImage();
        EXPECT_EQ(picture.size(), window->size());
        if (const QString dir = qEnvironmentVariable("DW_SCREENSHOT_DIR"); !dir.isEmpty())
            picture.save(QDir(dir).filePath(window->objectName() + QStringLiteral(".png")));

        QList<QWidget*> controls;
        // Only direct children are compared, so a control nested in a container is checked only as
        // part of that container.
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                controls << child;
        for (QWidget* control : controls) {
            const std::string name = (window->objectName() + "." + control->objectName()).toStdString();
            EXPECT_TRUE(window->rect().contains(control->geometry())) << name;
            for (QWidget* other : controls) {
                if (other != control) {
                    // Each pair is met from both sides, so one overlap fails twice.
                    EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                        << name << " overlaps " << other->objectName().toStdString();
                }
            }
            // A word-wrapped label is skipped, because its width need not match its single-line
            // size hint.
            if (auto* label = qobject_cast<QLabel*>(control); label && !label->wordWrap()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << name;
            }
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                // Buttons get 6 pixels of slack: with a size hint of 81, a width of 75 passes and
                // 74 fails.
                EXPECT_GE(button->width(), button->sizeHint().width() - 6) << name;
            }
        }
        window->hide();
    }
}

} // namespace
