#pragma once

#include "kit/DialogService.h"

// A dialog service that never blocks: every message is written to the error stream and gets its
// default answer (OK when it has none), every file dialog and modal window is cancelled, and no
// document is opened.
class QuietDialogs : public dw::DialogService
{
public:
    QuietDialogs() { dw::DialogService::install(this); }
    ~QuietDialogs() override { dw::DialogService::install(nullptr); }

    dw::Answer message(QWidget* parent, const dw::MessageRequest& request) override;
    QString file(QWidget* parent, const dw::FileRequest& request) override;
    int runModal(QDialog& dialog) override;
    bool openDocument(const QUrl& url) override;
};
