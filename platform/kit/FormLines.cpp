/*
 * Places controls on a page's grid one line at a time: column 0 holds an optional label and column
 * 1 holds either a horizontal box of the line's controls or a single control whose row takes the
 * spare height. A running row counter hands each call the next grid row, so lines appear in the
 * order they are added.
 */
#include "FormLines.h"

#include "FormBuilder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace dw {

FormLines::FormLines(QWidget* page) : grid_(new QGridLayout(page))
{
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(4);
    // Column 1 takes all spare width, while the stretch at the end of each line keeps its controls
    // at their own widths.
    grid_->setColumnStretch(1, 1);
}

void FormLines::add(const FormBuilder& form, std::initializer_list<QWidget*> controls)
{
    // An empty list has no first control to ask, so the line gets no label; otherwise the label is
    // whatever the form returns for the first control's object name, which may be null.
    add(controls.size() ? form.label((*controls.begin())->objectName()) : nullptr, controls);
}

void FormLines::add(QLabel* label, std::initializer_list<QWidget*> controls)
{
    const int row = next_++;
    if (label) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->addWidget(label, row, 0);
    }
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    for (QWidget* control : controls)
        line->addWidget(control);
    line->addStretch();
    grid_->addLayout(line, row, 1);
}

void FormLines::addStretching(QLabel* label, QWidget* control)
{
    const int row = next_++;
    if (label) {
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        grid_->addWidget(label, row, 0);
    }
    grid_->addWidget(control, row, 1);
    grid_->setRowStretch(row, 1);
}

void fitToCharacters(QWidget* box, int characters)
{
    // For example, an average character width of 7 and 10 characters give 7 * 10 + 16 = 86 pixels;
    // the 16 is added on top of the characters.
    box->setFixedWidth(box->fontMetrics().averageCharWidth() * characters + 16);
}

} // namespace dw
