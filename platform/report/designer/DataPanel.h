#pragma once

#include "report/model/Dataset.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace dw::report {

class DesignDocument;
class DesignerHost;

// The Data tab: the layout's datasets. A dataset is either a table of the dictionary, shaped with
// the query builder (fields, order, conditions, and for a detail dataset its master and the fields
// that link them), or one of the program's ready pipelines. No query text is ever shown or typed.
class DataPanel : public QWidget
{
    Q_OBJECT
public:
    DataPanel(DesignDocument& document, DesignerHost& host, QWidget* parent = nullptr);

    void rebuild();
    // Adds a dataset over `table` (or `pipeline`) with the next free name; its index.
    int addTableDataset(const QString& table);
    int addPipelineDataset(const QString& pipeline);

private:
    void showDataset(int index);
    void apply();
    void removeDataset();
    QString freeName(const QString& base) const;
    QStringList masterFields(const QString& master) const;

    DesignDocument& document_;
    DesignerHost& host_;
    QListWidget* list_ = nullptr;
    QWidget* editor_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* source_ = nullptr;
    QComboBox* master_ = nullptr;
    QComboBox* masterField_ = nullptr;
    QComboBox* detailField_ = nullptr;
    QListWidget* fields_ = nullptr;
    QList<QComboBox*> orderFields_;
    QList<QCheckBox*> orderDescending_;
    QTableWidget* conditions_ = nullptr;
    int current_ = -1;
};

} // namespace dw::report
