#pragma once

#include <QMarginsF>

class QMenu;
class QPrinter;
class QTextEdit;
class QToolBar;
class QWidget;

// The formatting commands that every rich-text box offers: on the selection, or on the typing
// position when nothing is selected.
namespace dw::richtext {

void toggleBold(QTextEdit* edit);
void toggleItalic(QTextEdit* edit);
void toggleUnderline(QTextEdit* edit);
void toggleBullets(QTextEdit* edit);
void chooseFont(QTextEdit* edit);  // asks with the font dialog
void chooseColor(QTextEdit* edit); // asks with the colour dialog
// Prints the box's text with the given margins in inches; asks for the printer unless one is given.
void print(QTextEdit* edit, const QMarginsF& marginsInches, QPrinter* printer = nullptr);

// Adds undo, cut, copy, paste and the formatting commands to a menu or a tool bar.
void addEditCommands(QTextEdit* edit, QMenu* menu);
void addFormatCommands(QTextEdit* edit, QMenu* menu);
void addFormatCommands(QTextEdit* edit, QToolBar* bar);

} // namespace dw::richtext
