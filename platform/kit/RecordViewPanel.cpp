#include "RecordViewPanel.h"

#include "DBCheckBox.h"
#include "DBDatePicker.h"
#include "DBEdit.h"
#include "DBMemo.h"
#include "PictureView.h"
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
            QWidget* control = nullptr;
            switch (f->type()) {
            case FieldType::Logical: {
                auto* box = new DBCheckBox(page);
                box->setDataSource(source_);
                box->setDataField(f->fieldName());
                control = box;
                break;
            }
            case FieldType::Date: {
                auto* picker = new DBDatePicker(page);
                picker->setDataSource(source_);
                picker->setDataField(f->fieldName());
                picker->setFixedWidth(14 * charWidth + 30);
                control = picker;
                break;
            }
            case FieldType::Memo: {
                auto* memo = new DBMemo(page);
                memo->setDataSource(source_);
                memo->setDataField(f->fieldName());
                memo->setMinimumSize(40 * charWidth, 4 * fontMetrics().height());
                control = memo;
                break;
            }
            case FieldType::Blob: {
                auto* picture = new PictureView(page);
                picture->setDataSource(source_);
                picture->setDataField(f->fieldName());
                picture->setFixedSize(120, 90);
                control = picture;
                break;
            }
            default: {
                auto* edit = new DBEdit(page);
                edit->setDataSource(source_);
                edit->setDataField(f->fieldName());
                edit->setFixedWidth(std::clamp(f->displayWidth(), 4, 40) * charWidth + 12);
                control = edit;
                break;
            }
            }
            control->setObjectName(f->fieldName());
            form->addRow(f->displayLabel() + QLatin1Char(':'), control);
            controls_ << control;
        }
    setWidget(page); // deletes the previous page with its controls
}

} // namespace dw
