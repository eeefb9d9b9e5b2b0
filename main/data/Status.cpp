/*
 * Drives the progress window of the structure check from the records the checker passes to its
 * callback. The Start record creates the global window. Each later record updates the table
 * counter, the labels and the bar, and a Fix record first asks whether to repair. The Finish
 * record reports a cancellation and deletes the window. The window's tag is the stop state that
 * the Cancel button, the repair question and the callback's return value share: -1 means stop. The
 * callback does its work inside dw::guarded so that no exception reaches the checker, and it
 * answers false when that work fails.
 */
#include "Status.h"

#include "kit/ActionGuard.h"
#include "kit/DialogService.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <type_traits>

// Set by openForm and reset to null by closeForm; the callback treats null as "no run shown".
TFormStatus* FormStatus = nullptr;

namespace {

using dw::scan::ProgressKind;

constexpr const char* TerminatedMessage = "Operation terminated by user";

// The label is a child of `parent`, which owns and deletes it; every label has the same fixed
// height of 15 pixels.
QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y, int width, bool italic)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, width, 15);
    QFont font = l->font();
    font.setItalic(italic);
    l->setFont(font);
    return l;
}

// The bar is drawn inverting what lies beneath it, so it stays visible over any background.
class XorShape : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    // XOR with white inverts each pixel under the bar's rectangle; at width 0, as set at the
    // start, nothing is drawn.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(rect(), Qt::white);
    }
};

// The checker's texts are counted texts in the local 8-bit encoding, the same encoding the checker
// check uses when it reads error texts.
QString fromShortString(const std::uint8_t* s)
{
    const std::string_view text = dw::scan::shortStringText(s);
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

// Answers an empty text for any value outside the listed kinds; showProgress only passes kinds no
// greater than Fix.
QString operationLabel(ProgressKind kind)
{
    switch (kind) {
    case ProgressKind::Start:
        return QStringLiteral("Start");
    case ProgressKind::Finish:
        return QStringLiteral("Finish");
    case ProgressKind::Verify:
        return QStringLiteral("Verify");
    case ProgressKind::Create:
        return QStringLiteral("Create");
    case ProgressKind::Modify:
        return QStringLiteral("Modify");
    case ProgressKind::Redo:
        return QStringLiteral("Redo");
    case ProgressKind::Fix:
        return QStringLiteral("Fix");
    }
    return {};
}

// The old window is deleted before the new one is made, so the global never points at a deleted
// window. The bar starts at zero width, and the Start label is set before the first progress
// record arrives.
void openForm()
{
    delete FormStatus; // a run that ended without its closing record leaves no second window
    FormStatus = new TFormStatus();
    FormStatus->setWindowTitle(dw::DialogService::applicationTitle());
    FormStatus->ImageIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    FormStatus->LabelOperation->setText(operationLabel(ProgressKind::Start));
    FormStatus->ShapeProgress->resize(0, TFormStatus::BarHeight);
    FormStatus->show();
}

// Needs a window; the callback calls this only when FormStatus is set. The cancellation message is
// shown while the window still exists, and only then is the window freed and the global cleared.
void closeForm()
{
    FormStatus->LabelOperation->setText(operationLabel(ProgressKind::Finish));
    if (FormStatus->tag() == -1)
        dw::DialogService::showMessage(QString::fromLatin1(TerminatedMessage));
    delete FormStatus;
    FormStatus = nullptr;
}

// Any answer but Yes stops the run.
void askToRepair(const QString& table)
{
    // The box must show above the progress window, which otherwise stays on top of everything.
    const bool onTop = FormStatus->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // In Qt, changing a window flag hides the widget, so show() is called again after each change.
    if (onTop) {
        FormStatus->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        FormStatus->show();
    }
    // No is the default button, so a box dismissed with Enter also stops the run.
    const dw::Answer answer = dw::DialogService::instance().message(
        FormStatus, {dw::MessageKind::Warning, QStringLiteral("Warning"), repairQuestion(table),
                     dw::Button::Yes | dw::Button::No, dw::Answer::No});
    if (onTop) {
        FormStatus->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        FormStatus->show();
    }
    if (answer != dw::Answer::Yes)
        FormStatus->setTag(-1);
}

// The bar's full width is the bevel width less 20 pixels, 345 - 20 = 325, which leaves a 10-pixel
// margin on each side of the bar's x of 10. For table 3 of 30 the bar is 325 * 3 / 30 = 32 pixels.
// The product is taken in 64 bits, a count of 0 gives 0, and qBound keeps a number above the count
// from overflowing the bevel.
void showProgress(const dw::scan::TableCheckProgress& p)
{
    const QString table = fromShortString(p.tableName);
    FormStatus->LabelTables->setText(QStringLiteral("%1/%2").arg(p.tableNumber).arg(p.tableCount));
    FormStatus->LabelCurrent->setText(table);
    const int full = FormStatus->BevelMain->width() - 20;
    const int width = p.tableCount > 0 ? int(qint64(full) * p.tableNumber / p.tableCount) : 0;
    FormStatus->ShapeProgress->resize(qBound(0, width, full), TFormStatus::BarHeight);
    // A kind above Fix leaves the previous operation text in place.
    if (p.kind <= std::uint8_t(ProgressKind::Fix))
        FormStatus->LabelOperation->setText(operationLabel(ProgressKind(p.kind)));
    // The question comes before the action text is shown. A No is turned into tag -1 here, and the
    // callback returns it at once as false.
    if (p.kind == std::uint8_t(ProgressKind::Fix))
        askToRepair(table);
    FormStatus->LabelAction->setText(fromShortString(p.action));
}

} // namespace

// CustomizeWindowHint with only the title hint gives a title bar without a close button, so Cancel
// is the only way to stop the run from the window.
TFormStatus::TFormStatus(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("FormStatus"));
    setFixedSize(401, 118);

    ImageIcon = new QLabel(this);
    ImageIcon->setObjectName(QStringLiteral("ImageIcon"));
    ImageIcon->setGeometry(8, 10, 32, 32);

    BevelMain = new QFrame(this);
    BevelMain->setObjectName(QStringLiteral("BevelMain"));
    BevelMain->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    BevelMain->setGeometry(48, 6, BevelWidth, 69);

    // The title label is bold; every other fixed caption is plain, and every value label is
    // italic.
    LabelTitle =
        label(BevelMain, "LabelTitle", QStringLiteral(" Checking System Database "), 8, 3, 200, false);
    QFont bold = LabelTitle->font();
    bold.setBold(true);
    LabelTitle->setFont(bold);

    LabelTablesT = label(BevelMain, "LabelTablesT", QStringLiteral("Tables:"), 8, 19, 55, false);
    LabelTables = label(BevelMain, "LabelTables", QString(), 64, 19, 100, true);
    LabelOperationT = label(BevelMain, "LabelOperationT", QStringLiteral("Operation:"), 170, 19, 65, false);
    LabelOperation = label(BevelMain, "LabelOperation", QString(), 236, 19, 100, true);
    LabelCurrentT = label(BevelMain, "LabelCurrentT", QStringLiteral("Current:"), 8, 34, 55, false);
    LabelCurrent = label(BevelMain, "LabelCurrent", QString(), 64, 34, 100, true);
    LabelActionT = label(BevelMain, "LabelActionT", QStringLiteral("Action:"), 170, 34, 65, false);
    LabelAction = label(BevelMain, "LabelAction", QString(), 236, 34, 105, true);

    ShapeProgress = new XorShape(BevelMain);
    ShapeProgress->setObjectName(QStringLiteral("ShapeProgress"));
    ShapeProgress->setGeometry(10, 50, 0, BarHeight);

    // Cancel only marks the window; the checker learns of it when the callback next returns.
    BitBtnCancel = new QPushButton(tr("Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnCancel->setGeometry(318, 84, 75, 25);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TFormStatus::BitBtnCancelClick);

    // The window is centred on the primary screen's free area when a screen exists; otherwise it
    // stays where Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Nothing within a run sets the tag back; the next run starts with a new window whose tag is 0.
void TFormStatus::BitBtnCancelClick()
{
    tag_ = -1;
}

// completeBaseName drops the last extension only, so "Addr.DB" is shown as "Addr". %2 is the
// program's title.
QString repairQuestion(const QString& table)
{
    return QStringLiteral(
               "Table %1 seems to be corrupted. %2 is now going to try to fix it. CAUTION: it's strongly "
               "advisable to back the table up before procceeding.\n\nDo you wish to procceed?")
        .arg(QFileInfo(table).completeBaseName(), dw::DialogService::applicationTitle());
}

// goOn starts false, so a failure inside the guarded work also stops the run.
bool TableCheckCallback(dw::scan::TableCheckProgress* progress)
{
    bool goOn = false;
    // Nothing may travel back through the checker: an error here is shown and stops the run.
    const bool ran = dw::guarded([&] {
        const auto kind = ProgressKind(progress->kind);
        if (kind == ProgressKind::Start) {
            openForm();
            goOn = true;
        } else if (!FormStatus) {
            // A record that arrives without a window stops the run, unless it is the closing
            // record.
            goOn = kind == ProgressKind::Finish;
        } else if (kind == ProgressKind::Finish) {
            // The tag is read before closeForm deletes the window.
            goOn = FormStatus->tag() != -1;
            closeForm();
        } else {
            showProgress(*progress);
            goOn = FormStatus->tag() != -1;
        }
    });
    return ran && goOn;
}

// A mismatch against the checker's callback type stops the build instead of failing at run time.
static_assert(std::is_same_v<decltype(&TableCheckCallback), dw::scan::ProgressCallback>,
              "the callback has the signature the checker calls");
