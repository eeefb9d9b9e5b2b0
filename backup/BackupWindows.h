#pragma once

#include <memory>

class TfmConfig;
class TfmMain;
class TfmRestore;
class TfrmProgress;

// The windows of dwbackup, created once in the program's order (main window, progress window, restore
// window, configuration dialog) and living for the whole run; fmMain and the other instances point at them.
class BackupWindows
{
public:
    BackupWindows();
    ~BackupWindows();
    BackupWindows(const BackupWindows&) = delete;
    BackupWindows& operator=(const BackupWindows&) = delete;

private:
    std::unique_ptr<TfmMain> main_;
    std::unique_ptr<TfrmProgress> progress_;
    std::unique_ptr<TfmRestore> restore_;
    std::unique_ptr<TfmConfig> config_;
};
