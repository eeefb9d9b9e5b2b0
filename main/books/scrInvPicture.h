#pragma once

#include "kit/FormBuilder.h"
#include "kit/RecordWindow.h"

class QPushButton;

namespace dw {
class DBEdit;
class PictureView;
} // namespace dw

// The picture window: adds or replaces one picture of the current item from a picture file. The
// inventory editor puts the picture table into inserting or editing and then shows this window; OK
// posts the picture, Cancel drops its changes, and closing the window by its close box does neither.
class TfmInvPicture : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmInvPicture(QWidget* parent = nullptr);
    ~TfmInvPicture() override;

    void linkDataModule();

    static constexpr const char* CancelledMessage = "Open file was cancelled";

    dw::PictureView* fldPic;
    dw::DBEdit *fldDesc, *fldFilePath;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4;

    // The folder the open dialog starts in: the process's current directory at first, then the
    // folder of the picture chosen last.
    QString pictureFolder() const { return pictureFolder_; }

public slots:
    void BitBtn1Click(); // Load
    void BitBtn3Click(); // OK
    void BitBtn4Click(); // Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    dw::FormBuilders forms_;
    QString pictureFolder_;
    bool linked_ = false;
};

extern TfmInvPicture* fmInvPicture;
