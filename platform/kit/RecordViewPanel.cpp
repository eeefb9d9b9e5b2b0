/*
 * Builds a scrollable form with one data-aware control for each visible display field of the
 * source's table, sized by the field's type. rebuild runs at construction, on each setDataSource
 * that changes the source or its table, and whenever the source is assigned a new table; each run
 * replaces the whole page and emits controlsRebuilt. controlFor then finds controls by field name,
 * ignoring case.
 */
#include "RecordViewPanel.h"

#include "ControlFactory.h"
#include "DataControl.h"
#include "engine/Field.h"

#include <QFormLayout>
#include <QLabel>

namespace dw {

RecordViewPanel::RecordViewPanel(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    rebuild();
}

void RecordViewPanel::setDataSource(DataSource* source)
{
    // Skips only when both the source and the table built for are unchanged; the same source with
    // a different table still rebuilds.
    if (source_ == source && builtFor_ == (source ? source->dataSet() : nullptr))
        return;
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_)
        connect(source_, &DataSource::dataSetAssigned, this, &RecordViewPanel::rebuild);
    rebuild();
}

QWidget* RecordViewPanel::controlFor(const QString& fieldName) const
{
    for (QWidget* w : controls_)
        if (w->objectName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

void RecordViewPanel::rebuild()
{
    // The listed controls belong to the old page, which setWidget deletes below, so their pointers
    // are dropped first.
    controls_.clear();
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setContentsMargins(10, 10, 10, 10);
    form->setVerticalSpacing(8);
    Table* t = source_ ? source_->dataSet() : nullptr;
    builtFor_ = t;
    const int charWidth = fontMetrics().averageCharWidth();
    if (t)
        for (Field* f : t->displayFields()) {
            if (!f->isVisible())
                continue;
            DataControl* bound = createControlFor(*f, page);
            bound->setDataSource(source_);
            bound->setDataField(f->fieldName());
            QWidget* control = bound->widget();
            switch (f->type()) {
            case FieldType::Logical:
                break;
            case FieldType::Date:
                // Room for 14 average characters plus 30 pixels.
                control->setFixedWidth(14 * charWidth + 30);
                break;
            case FieldType::Memo:
                control->setMinimumSize(40 * charWidth, 4 * fontMetrics().height());
                break;
            case FieldType::Blob:
                control->setFixedSize(120, 90);
                break;
            default:
                // The display width is held between 4 and 40 characters: with a character width of
                // 7, a width of 2 gives 4 * 7 + 12 = 40 pixels and a width of 60 gives 40 * 7 + 12
                // = 292.
                control->setFixedWidth(std::clamp(f->displayWidth(), 4, 40) * charWidth + 12);
                break;
            }
            // The field name becomes the object name, which controlFor compares against.
            control->setObjectName(f->fieldName());
            form->addRow(f->displayLabel() + QLatin1Char(':'), control);
            controls_ << control;
        }
    setWidget(page); // deletes the previous page with its controls
    emit controlsRebuilt();
}

} // namespace dw
