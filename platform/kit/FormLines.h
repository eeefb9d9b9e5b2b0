#pragma once

#include <initializer_list>

class QGridLayout;
class QLabel;
class QWidget;

namespace dw {

class FormBuilder;

// Lays out a page's controls in lines, the way the record books' pages read: a right-aligned label
// column and, beside each label, one or more controls side by side (an address's city, state and
// postal code on one line). The control column takes the spare width; the controls keep theirs.
class FormLines
{
public:
    explicit FormLines(QWidget* page);

    // A line of these controls, labelled with the first control's label from the form, if it has one.
    void add(const FormBuilder& form, std::initializer_list<QWidget*> controls);
    // A line with a label of its own, or none.
    void add(QLabel* label, std::initializer_list<QWidget*> controls);
    // A control that takes the rest of the page's height (notes, comments), its label at the top.
    void addStretching(QLabel* label, QWidget* control);

    QGridLayout* layout() const { return grid_; }
    // The grid row the next line takes.
    int nextRow() const { return next_; }

private:
    QGridLayout* grid_;
    int next_ = 0; // an empty grid counts one row already
};

// A box wide enough for this many average characters of its font.
void fitToCharacters(QWidget* box, int characters);

} // namespace dw
