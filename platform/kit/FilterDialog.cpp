/*
 * Builds the filter dialog and keeps one FilterCriterion per field in criteria_, matched by field
 * name ignoring case. Picking a field runs loadCurrent(), which shows that field's stored
 * criterion, or a blank one with the default match. Each user edit runs storeCurrent(), which
 * reads the widgets back and stores them through setCriterion(). The loading_ flag keeps the two
 * from feeding each other, since toggled and currentRowChanged also fire for changes made from
 * code. OK stores the last edit, builds the expression and sets it on the table, closing only when
 * that went through.
 */
#include "FilterDialog.h"

#include "ActionGuard.h"
#include "DialogService.h"
#include "engine/Field.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace dw {

using Match = FilterCriterion::Match;

FilterDialog::FilterDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Filter"));
    resize(520, 360);

    auto* fieldsBox = new QGroupBox(QStringLiteral("Fields"), this);
    auto* fieldsLayout = new QVBoxLayout(fieldsBox);
    fields_ = new QListWidget(fieldsBox);
    fields_->setObjectName(QStringLiteral("lbFields"));
    logicalOrder_ = new QRadioButton(QStringLiteral("Logical order"), fieldsBox);
    alphabeticOrder_ = new QRadioButton(QStringLiteral("Alphabetic order"), fieldsBox);
    logicalOrder_->setChecked(true);
    fieldsLayout->addWidget(fields_, 1);
    fieldsLayout->addWidget(logicalOrder_);
    fieldsLayout->addWidget(alphabeticOrder_);

    auto* searchBox = new QWidget(this);
    auto* searchLayout = new QVBoxLayout(searchBox);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    byValue_ = new QRadioButton(QStringLiteral("Search by value"), searchBox);
    byRange_ = new QRadioButton(QStringLiteral("Search by range"), searchBox);
    byValue_->setChecked(true);

    valueBox_ = new QGroupBox(searchBox);
    auto* valueLayout = new QVBoxLayout(valueBox_);
    value_ = new QLineEdit(valueBox_);
    value_->setObjectName(QStringLiteral("edValue"));
    valueLayout->addWidget(value_);
    matchGroup_ = new QButtonGroup(this);
    const QList<QPair<Match, QString>> matches{
        {Match::Exact, QStringLiteral("Exact match")},
        {Match::Beginning, QStringLiteral("Partial match at beginning")},
        {Match::Anywhere, QStringLiteral("Partial match anywhere")}};
    for (const auto& [match, caption] : matches) {
        auto* b = new QRadioButton(caption, valueBox_);
        // Each button's id is its Match value, which storeCurrent() and loadCurrent() convert back
        // and forth.
        matchGroup_->addButton(b, int(match));
        valueLayout->addWidget(b);
    }
    caseSensitive_ = new QCheckBox(QStringLiteral("Case sensitive"), valueBox_);
    // nonMatching_ is added to the outer layout below, which reparents it, so it stays enabled
    // when the value box is disabled for a range search.
    nonMatching_ = new QCheckBox(QStringLiteral("Non-matching records"), valueBox_);
    valueLayout->addWidget(caseSensitive_);

    rangeBox_ = new QGroupBox(searchBox);
    auto* rangeLayout = new QFormLayout(rangeBox_);
    from_ = new QLineEdit(rangeBox_);
    to_ = new QLineEdit(rangeBox_);
    from_->setObjectName(QStringLiteral("edFrom"));
    to_->setObjectName(QStringLiteral("edTo"));
    rangeLayout->addRow(QStringLiteral("From:"), from_);
    rangeLayout->addRow(QStringLiteral("To:"), to_);

    searchLayout->addWidget(byValue_);
    searchLayout->addWidget(valueBox_);
    searchLayout->addWidget(byRange_);
    searchLayout->addWidget(rangeBox_);
    searchLayout->addWidget(nonMatching_);
    searchLayout->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(fieldsBox, 1);
    top->addWidget(searchBox, 1);

    newSearch_ = new QPushButton(QStringLiteral("New Search"), this);
    summary_ = new QPushButton(QStringLiteral("Summary"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(newSearch_);
    bottom->addWidget(summary_);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    connect(buttons, &QDialogButtonBox::accepted, this, &FilterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FilterDialog::reject);
    connect(fields_, &QListWidget::currentRowChanged, this, &FilterDialog::fieldPicked);
    // Only the logical button is watched: checking either button flips it, so one handler covers
    // both.
    connect(logicalOrder_, &QRadioButton::toggled, this,
            [this](bool on) { setFieldOrder(on ? FieldOrder::Logical : FieldOrder::Alphabetic); });
    connect(newSearch_, &QPushButton::clicked, this, &FilterDialog::newSearch);
    connect(summary_, &QPushButton::clicked, this,
            [this] { DialogService::information(summaryText(), this); });
    // textEdited fires only for typing, not for setText() in loadCurrent(), so these store only
    // the user's changes.
    for (QLineEdit* e : {value_, from_, to_})
        connect(e, &QLineEdit::textEdited, this, [this] { storeCurrent(); });
    connect(matchGroup_, &QButtonGroup::idClicked, this, [this] { storeCurrent(); });
    // toggled also fires when loadCurrent() checks boxes from code; storeCurrent() ignores those
    // calls while loading_ is set.
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{caseSensitive_, nonMatching_, byValue_, byRange_})
        connect(b, &QAbstractButton::toggled, this, [this] {
            storeCurrent();
            updateEnabled();
        });
    updateEnabled();
}

Table* FilterDialog::table() const
{
    return source_ ? source_->dataSet() : nullptr;
}

void FilterDialog::setDataSource(DataSource* source)
{
    // Criteria belong to one table's fields, so a new source starts with none and no picked field.
    source_ = source;
    criteria_.clear();
    current_.clear();
    fillFields();
}

void FilterDialog::setFieldOrder(FieldOrder order)
{
    order_ = order;
    {
        // Blocking both buttons keeps setChecked from re-entering setFieldOrder through the
        // toggled handler.
        const QSignalBlocker block(logicalOrder_);
        const QSignalBlocker block2(alphabeticOrder_);
        logicalOrder_->setChecked(order == FieldOrder::Logical);
        alphabeticOrder_->setChecked(order == FieldOrder::Alphabetic);
    }
    fillFields();
}

void FilterDialog::fillFields()
{
    // The picked field is kept across the refill and picked again by name afterwards.
    const QString keep = current_;
    {
        // While loading_ is set, the row changes that clear() and the new items cause are ignored
        // by fieldPicked().
        const QScopedValueRollback<bool> guard(loading_, true);
        fields_->clear();
        Table* t = table();
        if (t) {
            QList<Field*> list;
            for (Field* f : t->fields())
                list << f;
            if (order_ == FieldOrder::Alphabetic)
                std::sort(list.begin(), list.end(), [](const Field* a, const Field* b) {
                    return a->displayLabel().compare(b->displayLabel(), Qt::CaseInsensitive) < 0;
                });
            for (Field* f : list) {
                auto* item = new QListWidgetItem(f->displayLabel(), fields_);
                item->setData(Qt::UserRole, f->fieldName());
            }
        }
    }
    markFields();
    // With loading_ cleared, the selection change reaches fieldPicked() and loads that field's
    // criterion; with no kept field, the first row is picked.
    if (!keep.isEmpty())
        selectField(keep);
    else if (fields_->count() > 0)
        fields_->setCurrentRow(0);
}

void FilterDialog::selectField(const QString& fieldName)
{
    // Matches the stored field name, not the label, ignoring case; an unknown name leaves the
    // selection as it is.
    for (int i = 0; i < fields_->count(); ++i)
        if (fields_->item(i)->data(Qt::UserRole).toString().compare(fieldName, Qt::CaseInsensitive) == 0) {
            fields_->setCurrentRow(i);
            return;
        }
}

QRadioButton* FilterDialog::matchButton(Match match) const
{
    // Range has no button in the match group; the by-range radio stands for it.
    if (match == Match::Range)
        return byRange_;
    return qobject_cast<QRadioButton*>(matchGroup_->button(int(match)));
}

QList<FilterCriterion> FilterDialog::criteria() const
{
    QList<FilterCriterion> out;
    // Criteria whose inputs are all blank are left out of the result but stay in criteria_.
    for (const FilterCriterion& c : criteria_)
        if (!c.isEmpty())
            out << c;
    return out;
}

void FilterDialog::setCriterion(const FilterCriterion& criterion)
{
    bool replaced = false;
    // Every stored criterion for the same field is replaced; when there is none, the new one is
    // appended.
    for (FilterCriterion& c : criteria_)
        if (c.field.compare(criterion.field, Qt::CaseInsensitive) == 0) {
            c = criterion;
            replaced = true;
        }
    if (!replaced)
        criteria_ << criterion;
    // A criterion set from outside for the shown field is shown at once; storeCurrent() sets
    // loading_, so its own call does not reload the widgets.
    if (!loading_ && current_.compare(criterion.field, Qt::CaseInsensitive) == 0)
        loadCurrent();
    markFields();
}

void FilterDialog::newSearch()
{
    criteria_.clear();
    // Reloading shows a blank criterion for the current field, since criteria_ is now empty.
    loadCurrent();
    markFields();
}

void FilterDialog::fieldPicked()
{
    if (loading_)
        return;
    QListWidgetItem* item = fields_->currentItem();
    current_ = item ? item->data(Qt::UserRole).toString() : QString();
    loadCurrent();
}

void FilterDialog::loadCurrent()
{
    const QScopedValueRollback<bool> guard(loading_, true);
    FilterCriterion c;
    // Starts from a blank criterion with the default match, replaced by the stored one for
    // current_ when there is one.
    c.match = defaultMatch_;
    for (const FilterCriterion& known : criteria_)
        if (known.field.compare(current_, Qt::CaseInsensitive) == 0)
            c = known;
    const bool range = c.match == Match::Range;
    byValue_->setChecked(!range);
    byRange_->setChecked(range);
    value_->setText(c.value);
    from_->setText(c.from);
    to_->setText(c.to);
    // In range mode the match buttons show the default match, or Beginning when the default is
    // itself Range, so a match button is checked for a later switch back to by-value.
    const Match shown = range ? defaultMatch_ : c.match;
    if (QAbstractButton* b = matchGroup_->button(int(shown == Match::Range ? Match::Beginning : shown)))
        b->setChecked(true);
    caseSensitive_->setChecked(c.caseSensitive);
    nonMatching_->setChecked(c.nonMatching);
    updateEnabled();
}

void FilterDialog::storeCurrent()
{
    // Nothing is stored while widgets are being filled from code, or while no field is picked.
    if (loading_ || current_.isEmpty())
        return;
    FilterCriterion c;
    c.field = current_;
    // checkedId() is -1 when no match button is checked; clamping it to 0 reads that as Exact.
    c.match = byRange_->isChecked() ? Match::Range : Match(std::max(0, matchGroup_->checkedId()));
    c.value = value_->text();
    c.from = from_->text();
    c.to = to_->text();
    c.caseSensitive = caseSensitive_->isChecked();
    c.nonMatching = nonMatching_->isChecked();
    const QScopedValueRollback<bool> guard(loading_, true); // what the user sees is already the criterion
    setCriterion(c);
}

void FilterDialog::markFields()
{
    for (int i = 0; i < fields_->count(); ++i) {
        QListWidgetItem* item = fields_->item(i);
        bool has = false;
        // A field is bold only when it has a criterion with some input.
        for (const FilterCriterion& c : criteria_)
            has = has || (!c.isEmpty() &&
                          c.field.compare(item->data(Qt::UserRole).toString(), Qt::CaseInsensitive) == 0);
        QFont f = item->font();
        f.setBold(has);
        item->setFont(f);
    }
}

void FilterDialog::updateEnabled()
{
    valueBox_->setEnabled(byValue_->isChecked());
    rangeBox_->setEnabled(byRange_->isChecked());
}

QString FilterDialog::filterExpression() const
{
    Table* t = table();
    // Without a table there are no fields to filter on, so the expression is empty.
    return t ? dw::filterExpression(criteria(), t->definition(), settings_) : QString();
}

QString FilterDialog::summaryText() const
{
    QMap<QString, QString> labels;
    if (Table* t = table())
        for (Field* f : t->fields())
            labels.insert(f->fieldName().toUpper(), f->displayLabel());
    return filterSummary(criteria(), labels);
}

void FilterDialog::applyFilter()
{
    Table* t = table();
    if (!t)
        return;
    // The expression is built first, so a value a field cannot hold throws before the table is
    // touched.
    const QString expression = filterExpression();
    FilterOptions options;
    options.caseInsensitive = false; // each criterion says how it compares
    options.partialCompare = false;  // a typed '*' is a character, not a wildcard
    // The filter is switched off while its options and text change, then back on only for a
    // non-empty expression; no criteria leave the table unfiltered.
    t->setFiltered(false);
    t->setFilterOptions(options);
    t->setFilter(expression);
    t->setFiltered(!expression.isEmpty());
}

bool FilterDialog::execute()
{
    // Shows the picked field's stored criterion before the dialog opens.
    loadCurrent();
    return DialogService::instance().runModal(*this) == QDialog::Accepted;
}

void FilterDialog::accept()
{
    // Captures the widgets' state for the current field before the filter is built from criteria_.
    storeCurrent();
    // The dialog closes only when guarded() returns true for the applyFilter call.
    if (guarded([this] { applyFilter(); }, this))
        QDialog::accept();
}

} // namespace dw
