#pragma once

#include "FilterCriteria.h"
#include "engine/DataSource.h"
#include "engine/Table.h"

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace dw {

// The field-by-field filter dialog: pick fields from a list (logical or alphabetic order) and give
// each a value (exact match, match at the beginning or anywhere, optionally case-sensitive, optionally
// keeping the non-matching rows) or a range. New Search clears every criterion; Summary shows them.
// OK sets the filter on the table of its data source: a row passes when it meets the criteria of
// every field that has some. The criteria stay with the dialog until the user clears them.
class FilterDialog : public QDialog
{
    Q_OBJECT
public:
    enum class FieldOrder { Logical, Alphabetic };

    explicit FilterDialog(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    void setFieldOrder(FieldOrder order);
    FieldOrder fieldOrder() const { return order_; }
    void setDefaultMatch(FilterCriterion::Match match) { defaultMatch_ = match; }
    void setSettings(const FilterSettings& settings) { settings_ = settings; }
    const FilterSettings& settings() const { return settings_; }

    QList<FilterCriterion> criteria() const;
    void setCriterion(const FilterCriterion& criterion);
    void newSearch();

    // The expression the criteria make; throws dw::Error for a value a field cannot hold.
    QString filterExpression() const;
    QString summaryText() const;
    // Sets the criteria as the table's filter (none: the table is unfiltered); throws the engine's errors.
    void applyFilter();

    // Runs the dialog modally; true when the user pressed OK and the filter was applied.
    bool execute();
    void accept() override;

    // For tests and for windows that arrange the dialog.
    QListWidget* fieldList() const { return fields_; }
    void selectField(const QString& fieldName);
    QLineEdit* valueEdit() const { return value_; }
    QLineEdit* fromEdit() const { return from_; }
    QLineEdit* toEdit() const { return to_; }
    QRadioButton* matchButton(FilterCriterion::Match match) const;
    QCheckBox* caseSensitiveBox() const { return caseSensitive_; }
    QCheckBox* nonMatchingBox() const { return nonMatching_; }
    QPushButton* newSearchButton() const { return newSearch_; }
    QPushButton* summaryButton() const { return summary_; }

private:
    void fillFields();
    void fieldPicked();
    void storeCurrent();
    void loadCurrent();
    void markFields();
    void updateEnabled();
    Table* table() const;

    QPointer<DataSource> source_;
    FieldOrder order_ = FieldOrder::Logical;
    FilterCriterion::Match defaultMatch_ = FilterCriterion::Match::Beginning;
    FilterSettings settings_;
    QList<FilterCriterion> criteria_;
    QString current_;
    bool loading_ = false;

    QListWidget* fields_;
    QRadioButton* logicalOrder_;
    QRadioButton* alphabeticOrder_;
    QRadioButton* byValue_;
    QRadioButton* byRange_;
    QLineEdit* value_;
    QLineEdit* from_;
    QLineEdit* to_;
    QButtonGroup* matchGroup_;
    QCheckBox* caseSensitive_;
    QCheckBox* nonMatching_;
    QPushButton* newSearch_;
    QPushButton* summary_;
    QGroupBox* valueBox_;
    QGroupBox* rangeBox_;
};

} // namespace dw
