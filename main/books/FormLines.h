#pragma once

#include <initializer_list>

class QGridLayout;
class QWidget;

namespace dw {
class FormBuilder;
}

// Lays out a form's controls in lines: each line has the label of its first control on the right of
// a label column and its controls side by side (an address's city, state and postal code on one line).
namespace formlines {

// A grid of lines on the page, its control column taking the spare width.
QGridLayout* linesOf(QWidget* page);
// Appends a line with these controls, labelled with the first control's label from the form.
void placeLine(QGridLayout* grid, const dw::FormBuilder& form, std::initializer_list<QWidget*> controls);
// A box wide enough for this many average characters of its font.
void fitToCharacters(QWidget* box, int characters);

} // namespace formlines
