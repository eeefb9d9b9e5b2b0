#pragma once

#include "kit/DialogService.h"

// A dialog service that never blocks: every message is written to the error stream and gets its
// default answer (OK when it has none), and every file dialog is cancelled.
class QuietDialogs : public dw::DialogService
{
public:
    QuietDialogs() { dw::DialogService::install(this); }
    ~QuietDialogs() override { dw::DialogService::install(nullptr); }

    dw::Answer message(QWidget* parent, const dw::MessageRequest& request) override;
    QString file(QWidget* parent, const dw::FileRequest& request) override;
};
