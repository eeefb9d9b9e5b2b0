/*
 * Builds the picture window over the inventory picture table. A picture control is bound to the
 * Pic field, and two edits are bound to Desc and FilePath, with Load, Clear, OK and Cancel buttons
 * below them. Load reads a chosen file through PictureLoader and writes its bytes and its path
 * into the picture table's current row. OK posts that row and Cancel cancels it, and each of them
 * then closes the window. Binding happens in the constructor when the data module already exists,
 * and otherwise on the first showing.
 */
#include "scrInvPicture.h"

#include "PictureLoader.h"

#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "kit/ActionGuard.h"
#include "kit/DBEdit.h"
#include "kit/DialogService.h"
#include "kit/PictureView.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Cleared by the destructor when it still points at this window, so other code never reaches a
// destroyed picture window through it.
TfmInvPicture* fmInvPicture = nullptr;

using Kind = dw::ControlKind;

TfmInvPicture::TfmInvPicture(QWidget* parent) : dw::RecordWindow(parent), pictureFolder_(QDir::currentPath())
{
    setObjectName(QStringLiteral("fmInvPicture"));
    setWindowTitle(QStringLiteral("Inventory Pictures"));
    resize(461, 497);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pnlTop"));
    strip->setFixedHeight(27);

    auto* fields = new QWidget(this);
    fields->setObjectName(QStringLiteral("pnlFields"));
    // The picture gets a builder of its own, built on the window rather than on the fields panel,
    // so it can sit in the main layout between the top strip and the fields. linkDataModule still
    // binds it to the same source as the fields.
    dw::FormBuilder& pictureForm = forms_.emplace_back(this);
    pictureForm.add({"", Kind::Picture, "fldPic", "Pic", nullptr, ""});
    fldPic = pictureForm.control<dw::PictureView>(QStringLiteral("fldPic"));
    dw::FormBuilder& form = forms_.emplace_back(fields);
    form.add({
        {"Picture Description:", Kind::Edit, "fldDesc", "Desc", nullptr, ""},
        {"Path:", Kind::Edit, "fldFilePath", "FilePath", nullptr, ""},
    });
    fldDesc = form.control<dw::DBEdit>(QStringLiteral("fldDesc"));
    fldFilePath = form.control<dw::DBEdit>(QStringLiteral("fldFilePath"));
    // The path is written only by Load, from the absolute name of the chosen file.
    fldFilePath->setReadOnly(true);
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(form.label(QStringLiteral("fldDesc")), 0, 0, 1, 2);
    grid->addWidget(fldDesc, 1, 0, 1, 2);
    grid->addWidget(form.label(QStringLiteral("fldFilePath")), 2, 0);
    grid->addWidget(fldFilePath, 3, 0, 1, 2);

    auto* buttonBar = new QWidget(this);
    buttonBar->setObjectName(QStringLiteral("pnlButtons"));
    auto makeButton = [buttonBar](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromLatin1(caption), buttonBar);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    BitBtn1 = makeButton("BitBtn1", "Load");
    BitBtn2 = makeButton("BitBtn2", "Clear"); // no action is bound to it
    BitBtn3 = makeButton("BitBtn3", "OK");
    BitBtn4 = makeButton("BitBtn4", "Cancel");
    auto* buttons = new QHBoxLayout(buttonBar);
    buttons->setContentsMargins(8, 4, 8, 6);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn4);
    dw::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TfmInvPicture::BitBtn1Click);
    dw::connectGuarded(BitBtn3, &QPushButton::clicked, this, &TfmInvPicture::BitBtn3Click);
    dw::connectGuarded(BitBtn4, &QPushButton::clicked, this, &TfmInvPicture::BitBtn4Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    // Stretch factor 1 gives all spare height to the picture, while the strip, the fields and the
    // buttons keep their own heights.
    layout->addWidget(fldPic, 1);
    layout->addWidget(fields);
    layout->addWidget(buttonBar);

    if (dataMod)
        linkDataModule();
}

TfmInvPicture::~TfmInvPicture()
{
    if (fmInvPicture == this)
        fmInvPicture = nullptr;
}

void TfmInvPicture::linkDataModule()
{
    dw::DataSource* source = dataMod ? dataMod->dsHomeInvPic : nullptr;
    for (dw::FormBuilder& form : forms_)
        form.bind(source, dataMod);
    // Counts as linked only when there was a source to bind. With no data module every builder is
    // bound to null, and showEvent tries again on the next showing.
    linked_ = source != nullptr;
}

void TfmInvPicture::showEvent(QShowEvent* event)
{
    if (!linked_ && dataMod)
        linkDataModule();
    dw::RecordWindow::showEvent(event);
}

void TfmInvPicture::BitBtn1Click()
{
    dw::FileRequest request;
    request.mode = dw::FileRequest::Mode::Open;
    request.caption = QStringLiteral("Open");
    request.directory = pictureFolder_;
    request.filter = PictureLoader::openDialogFilter();
    const QString path = dw::DialogService::instance().file(this, request);
    // An empty path means the dialog was dismissed, so the message is shown and the record is not
    // touched.
    if (path.isEmpty()) {
        dw::DialogService::showMessage(QString::fromLatin1(CancelledMessage), this);
        return;
    }
    const QString fullName = QFileInfo(path).absoluteFilePath();
    // Remembered before the file is read, so even a file that fails to load makes the next Load
    // open in the same folder.
    pictureFolder_ = QFileInfo(fullName).absolutePath();
    // Everything is read and converted before the record changes, so that a file that is no picture
    // leaves both the picture and the path as they were.
    const std::optional<QByteArray> picture = PictureLoader::load(fullName);
    // Checked only after the load, so without a data module the folder is still remembered but
    // nothing is written.
    if (!dataMod)
        return;
    dw::Table* pictures = dataMod->tbHomeInvPic;
    if (picture)
        pictures->fieldByName(QStringLiteral("Pic"))->setAsBytes(*picture);
    // Stored with the platform's separators: for example, C:/pics/a.jpg is stored as C:\pics\a.jpg
    // on Windows.
    pictures->fieldByName(QStringLiteral("FilePath"))->setAsString(QDir::toNativeSeparators(fullName));
}

void TfmInvPicture::BitBtn3Click()
{
    if (!dataMod)
        return;
    // Posts the row that the inventory editor put into inserting or editing, and the window closes
    // only after post returns.
    dataMod->tbHomeInvPic->post();
    close();
}

void TfmInvPicture::BitBtn4Click()
{
    if (!dataMod)
        return;
    // Loaded picture bytes, the path and a typed description all sit in this same row, so
    // cancelling drops all of them at once.
    dataMod->tbHomeInvPic->cancel();
    close();
}
