#pragma once

#include "engine/DataSource.h"
#include "engine/Table.h"

#include <QPointer>
#include <QScrollArea>

namespace dw {

// One labelled control per visible field of a data source, in the table's display order: a check box
// for a logical field, a date picker for a date, a memo box for a memo, a picture for a blob and an
// edit box for the rest. Each control is named after its field.
class RecordViewPanel : public QScrollArea
{
    Q_OBJECT
public:
    explicit RecordViewPanel(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }

    QWidget* controlFor(const QString& fieldName) const;
    QList<QWidget*> controls() const { return controls_; }

signals:
    // The controls were made anew for another table; the window may place them in its keyboard order.
    void controlsRebuilt();

private:
    void rebuild();

    QPointer<DataSource> source_;
    QPointer<Table> builtFor_;
    QList<QWidget*> controls_;
};

} // namespace dw
