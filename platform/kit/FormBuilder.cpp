/*
 * Builds a form page row by row from FormRow descriptions and binds the resulting data controls
 * afterwards. add() creates each control, names it, gives it its label and a form-layout row, and
 * chains the tab order in the order rows are added. bind() then points every added control at a
 * data source and field, wires lookup combos to their lookup source and optionally sizes text
 * edits to their field. Controls and labels are found again by object name, so they can also be
 * placed in a grid.
 */
#include "FormBuilder.h"

#include "DBCheckBox.h"
#include "DBEdit.h"
#include "DBLookupCombo.h"
#include "DataControl.h"
#include "FieldLink.h"
#include "base/Error.h"
#include "engine/DataSource.h"
#include "engine/Field.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>

namespace dw {

FormBuilder::FormBuilder(QWidget* page, QFormLayout* layout) : page_(page), layout_(layout) {}

void FormBuilder::add(std::initializer_list<FormRow> rows)
{
    for (const FormRow& row : rows)
        add(row);
}

DataControl* FormBuilder::add(const FormRow& row)
{
    DataControl* control = createControl(row.kind, page_);
    QWidget* widget = control->widget();
    widget->setObjectName(QString::fromLatin1(row.name));
    // A null or empty hint leaves the tooltip unset.
    if (row.hint && *row.hint)
        widget->setToolTip(QString::fromLatin1(row.hint));

    const QString labelText = row.label ? QString::fromLatin1(row.label) : QString();
    QLabel* label = nullptr;
    // A check box carries its label as its own text and gets no separate QLabel, so label()
    // returns null for it.
    if (auto* box = dynamic_cast<DBCheckBox*>(control)) {
        box->setText(labelText);
    } else if (!labelText.isEmpty()) {
        label = new QLabel(labelText, page_);
        label->setBuddy(widget);
    }
    // Without a form layout the control is created but not laid out; placeRow() can put it in a
    // grid instead.
    if (layout_) {
        if (label)
            layout_->addRow(label, widget);
        else
            layout_->addRow(QString(), widget);
    }
    // Each control follows the one added before it in the tab chain.
    if (!controls_.isEmpty())
        QWidget::setTabOrder(controls_.last()->widget(), widget);
    controls_ << control;
    built_ << Built{control, label, row};
    return control;
}

void FormBuilder::bind(DataSource* source, const QObject* dataModule)
{
    for (const Built& b : built_) {
        b.control->setDataSource(source);
        b.control->setDataField(QString::fromLatin1(b.row.field));
        if (auto* combo = dynamic_cast<DBLookupCombo*>(b.control); combo && b.row.lookup.isSet()) {
            const LookupSource& lookup = b.row.lookup;
            DataSource* lookupSource = lookup.source;
            // A lookup source given by pointer wins; otherwise it is searched for by object name
            // among the data module's children.
            if (!lookupSource && dataModule)
                lookupSource = dataModule->findChild<DataSource*>(lookup.sourceName);
            if (!lookupSource)
                throw Error(QStringLiteral("%1: lookup table %2 not found")
                                .arg(FieldLink::controlPath(combo), lookup.sourceName));
            combo->setLookup(lookupSource, lookup.field);
            if (!lookup.caption.isEmpty())
                combo->setDialogCaption(lookup.caption);
        }
        if (fitToFieldWidth_) {
            auto* edit = dynamic_cast<DBEdit*>(b.control);
            Field* f = b.control->field();
            // Only plain text edits are sized, and after the field is bound: an average character
            // width of 7 and a field size of 20 give 7 × 20 + 16 = 156 pixels.
            if (edit && !dynamic_cast<DBLookupCombo*>(edit) && f && f->type() == FieldType::Alpha)
                edit->setFixedWidth(edit->fontMetrics().averageCharWidth() * f->size() + 16);
        }
    }
}

DataControl* FormBuilder::control(const QString& name) const
{
    // The first control with that object name is returned; null when there is none.
    for (DataControl* c : controls_)
        if (c->widget()->objectName() == name)
            return c;
    return nullptr;
}

QLabel* FormBuilder::label(const QString& controlName) const
{
    for (const Built& b : built_)
        if (b.control->widget()->objectName() == controlName)
            return b.label;
    return nullptr;
}

void FormBuilder::placeRow(QGridLayout* grid, int row, int column, const QString& controlName,
                           QWidget* beside) const
{
    const DataControl* c = control(controlName);
    // Placing a name that was never added throws, naming the page.
    if (!c)
        throw Error(QStringLiteral("%1: no control %2 to place").arg(page_->objectName(), controlName));
    // The label goes in the given column, the control in the next one and the optional widget
    // after it.
    if (QLabel* l = label(controlName))
        grid->addWidget(l, row, column, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(c->widget(), row, column + 1);
    if (beside)
        grid->addWidget(beside, row, column + 2, Qt::AlignLeft | Qt::AlignVCenter);
}

QWidget* FormBuilder::firstControl() const
{
    return controls_.isEmpty() ? nullptr : controls_.first()->widget();
}

QWidget* FormBuilder::lastControl() const
{
    return controls_.isEmpty() ? nullptr : controls_.last()->widget();
}

} // namespace dw
