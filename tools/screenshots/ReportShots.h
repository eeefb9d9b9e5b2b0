#pragma once

#include <QString>

// The first page of every supplied report layout over the sample data, as PNG files in
// `folder`/reports, and a few whole reports as PDF files beside them. The layouts are packed into the
// repository of `programDirectory` first, as the build packs them beside DWELL. False when one fails.
bool shootReports(const QString& folder, const QString& programDirectory);
