#pragma once

#include "ReportPreviewer.h"

class QWidget;

namespace dw::report {
class PreviewWindow;
}

namespace dw::reports {

// What the shared report does with a layout it has found: reads the stored layout (a layout that does
// not read fails with the engine's message, which the caller's guard shows in the error box) and lays
// it out over the program's data in the report engine's preview window, opened maximized. The report
// is one shared object, so a new preview replaces the one shown before.
ReportPreviewer::Runner previewWindowRunner();

// The preview window opened last, while it is open.
report::PreviewWindow* currentPreviewWindow();

} // namespace dw::reports
