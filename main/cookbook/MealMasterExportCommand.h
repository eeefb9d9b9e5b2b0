#pragma once

#include <QString>

class QWidget;

namespace cookbook {

// The recipe browser's command "Export to Meal-Master…": asks for a file name and writes the marked
// recipes, or when none is marked the recipes in view, as a Meal-Master file while the progress
// window shows how far it has got; then says how many recipes went into which file. Errors are shown
// in the error box and end the export, leaving no file behind.
void exportMealMaster(QWidget* over);

inline constexpr const char* ExportCommandCaption = "Export to Meal-Master\u2026";
inline constexpr const char* ExportFilter = "Meal-Master files (*.mmf *.txt)";
inline constexpr const char* ExportProgressCaption = "Export Progress";
inline constexpr const char* ExportProgressText = "Exporting recipes......";
inline constexpr const char* NothingToExportText = "There are no recipes to export.";
// "%1 recipes exported to %2"
QString exportedText(int recipes, const QString& path);

} // namespace cookbook
