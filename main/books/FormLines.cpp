/*
 * Lays out form pages as a two-column grid: linesOf() creates the grid, each placeLine() call
 * appends one row of label and controls, and fitToCharacters() sizes a single box.
 */
#include "FormLines.h"

#include "kit/FormBuilder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace formlines {

QGridLayout* linesOf(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    return grid;
}

void placeLine(QGridLayout* grid, const dw::FormBuilder& form, std::initializer_list<QWidget*> controls)
{
    // Each line goes at the grid's current row count, so lines stack in the order of the calls.
    const int row = grid->rowCount();
    // The first control names the line's label, so the list must hold at least one control.
    QWidget* first = *controls.begin();
    // The label is looked up by the first control's object name; with no label, column 0 of the
    // row stays empty.
    if (QLabel* label = form.label(first->objectName())) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
    }
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    for (QWidget* control : controls)
        line->addWidget(control);
    // The trailing stretch packs the controls to the left at their own widths.
    line->addStretch();
    grid->addLayout(line, row, 1);
}

void fitToCharacters(QWidget* box, int characters)
{
    // Average character width times the count, plus 16 pixels: a width of 7 and 10 characters give
    // 86 pixels.
    box->setFixedWidth(box->fontMetrics().averageCharWidth() * characters + 16);
}

} // namespace formlines
