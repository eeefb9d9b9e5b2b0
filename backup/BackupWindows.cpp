/*
 * Owns the four windows and publishes each one through its global pointer. The constructor creates
 * them in order and sets each pointer right after its window exists. The destructor frees them in
 * reverse order and nulls each pointer, so no pointer is left on a freed window.
 */
#include "BackupWindows.h"

#include "scrConfig.h"
#include "scrRestore.h"
#include "uMain.h"
#include "uProgress.h"

BackupWindows::BackupWindows()
{
    main_ = std::make_unique<TfmMain>();
    fmMain = main_.get();
    progress_ = std::make_unique<TfrmProgress>();
    frmProgress = progress_.get();
    restore_ = std::make_unique<TfmRestore>();
    fmRestore = restore_.get();
    config_ = std::make_unique<TfmConfig>();
    fmConfig = config_.get();
}

BackupWindows::~BackupWindows()
{
    config_.reset();
    fmConfig = nullptr;
    restore_.reset();
    fmRestore = nullptr;
    progress_.reset();
    frmProgress = nullptr;
    main_.reset();
    fmMain = nullptr;
}
