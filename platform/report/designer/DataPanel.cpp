/*
 * Edits the datasets of the designed report: a list on the left, filled from DesignDocument, and
 * an editor on the right for the selected dataset. The panel never changes the report directly.
 * Adding, removing and applying each build a new dataset list and hand it to the document, whose
 * changed() signal runs rebuild(), which refills the list and shows the dataset at current_. For
 * that reason current_ is set before each document call, to choose which dataset is shown
 * afterwards. Field, order and condition choices come from the host's data dictionary and apply
 * only to table datasets; pipeline datasets keep just a name and a master link.
 */
#include "report/designer/DataPanel.h"

#include "base/Error.h"
#include "report/design/DataDictionary.h"
#include "report/design/DesignDocument.h"
#include "report/designer/DesignerHost.h"
#include "report/designer/PropertyPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace dw::report {

namespace {
// The number of sort rows in the Order box; apply() keeps only the rows that have a field chosen.
constexpr int OrderTerms = 3;

// Falls back to the stored table name when the dictionary does not know the table.
QString tableAlias(const DataDictionary& dictionary, const QString& table)
{
    const auto t = dictionary.table(table);
    return t ? t->alias : table;
}
} // namespace

DataPanel::DataPanel(DesignDocument& document, DesignerHost& host, QWidget* parent)
    : QWidget(parent), document_(document), host_(host)
{
    auto* split = new QSplitter(this);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(split);

    auto* left = new QWidget;
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(new QLabel(QStringLiteral("Datasets of this report:")));
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("lbDatasets"));
    lv->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    auto* addTable = new QToolButton;
    addTable->setText(QStringLiteral("New Table..."));
    addTable->setPopupMode(QToolButton::InstantPopup);
    auto* tables = new QMenu(addTable);
    // The menus are filled once, here, from the dictionary. Each action captures its table or
    // pipeline name by value.
    for (const DictionaryTable& t : host_.dictionary().tables())
        tables->addAction(t.alias, this, [this, name = t.name] { addTableDataset(name); });
    addTable->setMenu(tables);
    auto* addPipeline = new QToolButton;
    addPipeline->setText(QStringLiteral("Ready Data..."));
    addPipeline->setPopupMode(QToolButton::InstantPopup);
    auto* pipelines = new QMenu(addPipeline);
    for (const PipelineInfo& p : host_.dictionary().pipelines())
        pipelines->addAction(p.title, this, [this, name = p.name] { addPipelineDataset(name); });
    addPipeline->setMenu(pipelines);
    auto* remove = new QPushButton(QStringLiteral("Delete"));
    connect(remove, &QPushButton::clicked, this, &DataPanel::removeDataset);
    buttons->addWidget(addTable);
    buttons->addWidget(addPipeline);
    buttons->addWidget(remove);
    lv->addLayout(buttons);
    split->addWidget(left);

    editor_ = new QWidget;
    auto* ev = new QVBoxLayout(editor_);
    ev->setContentsMargins(0, 0, 0, 0);
    auto* top = new QFormLayout;
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("edDatasetName"));
    source_ = new QLabel;
    master_ = new QComboBox;
    master_->setObjectName(QStringLiteral("cbMaster"));
    masterField_ = new QComboBox;
    detailField_ = new QComboBox;
    auto* link = new QHBoxLayout;
    link->addWidget(masterField_, 1);
    link->addWidget(new QLabel(QStringLiteral("equals")));
    link->addWidget(detailField_, 1);
    top->addRow(QStringLiteral("Name:"), name_);
    top->addRow(QStringLiteral("Data:"), source_);
    top->addRow(QStringLiteral("Detail of:"), master_);
    top->addRow(QStringLiteral("Linked by:"), link);
    ev->addLayout(top);
    // Picking a master refills the master-side field choices at once, before Apply is pressed.
    connect(master_, &QComboBox::activated, this, [this] {
        masterField_->clear();
        masterField_->addItems(masterFields(master_->currentData().toString()));
    });

    auto* middle = new QHBoxLayout;
    auto* fieldsBox = new QGroupBox(QStringLiteral("Fields"));
    auto* fv = new QVBoxLayout(fieldsBox);
    fields_ = new QListWidget;
    fields_->setObjectName(QStringLiteral("lbFields"));
    fv->addWidget(fields_);
    middle->addWidget(fieldsBox, 1);
    auto* right = new QVBoxLayout;
    auto* orderBox = new QGroupBox(QStringLiteral("Order"));
    auto* ov = new QFormLayout(orderBox);
    for (int i = 0; i < OrderTerms; ++i) {
        auto* field = new QComboBox;
        auto* descending = new QCheckBox(QStringLiteral("Descending"));
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(descending);
        ov->addRow(i == 0 ? QStringLiteral("Sort by:") : QStringLiteral("then by:"), row);
        orderFields_.append(field);
        orderDescending_.append(descending);
    }
    right->addWidget(orderBox);
    auto* condBox = new QGroupBox(QStringLiteral("Only rows where (all of these)"));
    auto* cv = new QVBoxLayout(condBox);
    conditions_ = new QTableWidget(0, 3);
    conditions_->setObjectName(QStringLiteral("grConditions"));
    conditions_->setHorizontalHeaderLabels(
        {QStringLiteral("Field"), QStringLiteral("Is"), QStringLiteral("Value")});
    conditions_->horizontalHeader()->setStretchLastSection(true);
    conditions_->verticalHeader()->hide();
    cv->addWidget(conditions_);
    auto* condButtons = new QHBoxLayout;
    auto* addCond = new QPushButton(QStringLiteral("Add Condition"));
    auto* removeCond = new QPushButton(QStringLiteral("Remove Condition"));
    condButtons->addWidget(addCond);
    condButtons->addWidget(removeCond);
    condButtons->addStretch();
    cv->addLayout(condButtons);
    right->addWidget(condBox, 1);
    middle->addLayout(right, 2);
    ev->addLayout(middle, 1);
    auto* applyRow = new QHBoxLayout;
    applyRow->addStretch();
    auto* applyButton = new QPushButton(QStringLiteral("Apply"));
    applyButton->setObjectName(QStringLiteral("btnApplyDataset"));
    applyRow->addWidget(applyButton);
    ev->addLayout(applyRow);
    split->addWidget(editor_);
    split->setStretchFactor(1, 3);

    connect(addCond, &QPushButton::clicked, this, [this] {
        // Conditions apply only to table datasets the dictionary knows; for any other dataset the
        // button does nothing.
        const DatasetSpec* definition = current_ >= 0 ? &document_.report().datasets[current_] : nullptr;
        const auto table = definition ? host_.dictionary().table(definition->table) : std::nullopt;
        if (!table)
            return;
        const int row = conditions_->rowCount();
        conditions_->insertRow(row);
        auto* field = new QComboBox;
        // Only searchable fields are offered. The alias is shown and the field name is stored as
        // item data, which apply() reads back.
        for (const DictionaryField& f : table->fields)
            if (f.searchable)
                field->addItem(f.alias, f.name);
        auto* op = new QComboBox;
        op->addItems(QueryRules::operators());
        conditions_->setCellWidget(row, 0, field);
        conditions_->setCellWidget(row, 1, op);
        conditions_->setItem(row, 2, new QTableWidgetItem);
    });
    connect(removeCond, &QPushButton::clicked, this, [this] {
        if (conditions_->currentRow() >= 0)
            conditions_->removeRow(conditions_->currentRow());
    });
    connect(applyButton, &QPushButton::clicked, this, &DataPanel::apply);
    connect(list_, &QListWidget::currentRowChanged, this, &DataPanel::showDataset);
    // Every document change, including undo and redo, refills the panel.
    connect(&document_, &DesignDocument::changed, this, &DataPanel::rebuild);
    rebuild();
}

void DataPanel::rebuild()
{
    const int keep = current_;
    // Blocks currentRowChanged while the list is cleared and refilled, so showDataset runs once,
    // explicitly, below.
    QSignalBlocker block(list_);
    list_->clear();
    for (const DatasetSpec& d : document_.report().datasets) {
        const QString what = d.pipeline.isEmpty() ? tableAlias(host_.dictionary(), d.table) : d.pipeline;
        list_->addItem(QStringLiteral("%1 (%2)").arg(d.name, what));
    }
    const int count = static_cast<int>(document_.report().datasets.size());
    current_ = -1;
    // A kept index that is still in range stays selected; otherwise the first dataset is shown, or
    // none when the list is empty. With current_ at 2 and the list shrunk to two entries, row 0 is
    // shown.
    const int show = keep >= 0 && keep < count ? keep : (count > 0 ? 0 : -1);
    list_->setCurrentRow(show);
    showDataset(show);
}

QString DataPanel::freeName(const QString& base) const
{
    QString name = base;
    // Appends a number with no space: orders, then orders2, orders3.
    for (int n = 2; document_.report().dataset(name); ++n)
        name = base + QString::number(n);
    return name;
}

QStringList DataPanel::masterFields(const QString& master) const
{
    return PropertyPanel::fieldsOf(document_.report(), master, host_.dictionary());
}

int DataPanel::addTableDataset(const QString& table)
{
    const auto t = host_.dictionary().table(table);
    if (!t)
        return -1;
    DatasetSpec definition;
    // The name is the table name up to its first dot, so a table sales.orders gives sales.
    definition.name = freeName(QString(t->name).section(QLatin1Char('.'), 0, 0));
    definition.table = t->name;
    // A new dataset starts with the fields that are offered, the mandatory ones among them.
    definition = QueryRules(*t).shape(
        [&] {
            DatasetSpec s = definition;
            s.fields = QueryRules(*t).selectableFields();
            return s;
        }(),
        {});
    // current_ is set to the new index before setDatasets, so the rebuild that call triggers
    // selects the new dataset.
    QList<DatasetSpec> all = document_.report().datasets;
    all.append(definition);
    current_ = static_cast<int>(all.size()) - 1;
    document_.setDatasets(all);
    return current_;
}

int DataPanel::addPipelineDataset(const QString& pipeline)
{
    const QList<PipelineInfo> pipelines = host_.dictionary().pipelines();
    const auto found = std::find_if(pipelines.begin(), pipelines.end(),
                                    [&](const PipelineInfo& p) { return p.name == pipeline; });
    if (found == pipelines.end())
        return -1;
    DatasetSpec definition;
    definition.name = freeName(pipeline);
    definition.pipeline = pipeline;
    // Links the new dataset to an existing dataset that reads the pipeline's master. The loop does
    // not stop at the first match, so when several match, the last one in the list wins.
    if (!found->master.isEmpty())
        for (const DatasetSpec& d : document_.report().datasets)
            if (d.pipeline == found->master)
                definition.master = d.name;
    QList<DatasetSpec> all = document_.report().datasets;
    all.append(definition);
    current_ = static_cast<int>(all.size()) - 1;
    document_.setDatasets(all);
    return current_;
}

void DataPanel::showDataset(int index)
{
    // current_ follows the index even when it is out of range and the editor ends up disabled.
    current_ = index;
    const QList<DatasetSpec>& all = document_.report().datasets;
    editor_->setEnabled(index >= 0 && index < all.size());
    // Everything is cleared first, so no widget keeps choices from the dataset shown before.
    fields_->clear();
    conditions_->setRowCount(0);
    master_->clear();
    masterField_->clear();
    detailField_->clear();
    for (QComboBox* c : orderFields_)
        c->clear();
    if (!editor_->isEnabled()) {
        name_->clear();
        source_->clear();
        return;
    }
    const DatasetSpec& definition = all[index];
    name_->setText(definition.name);
    // The first entry, with empty data, stands for no master. findData returns -1 for a master
    // that is not found, and the max with 0 then selects this entry.
    master_->addItem(QStringLiteral("(none: a dataset of its own)"), QString());
    for (const DatasetSpec& d : all)
        if (d.name != definition.name)
            master_->addItem(d.name, d.name);
    master_->setCurrentIndex(std::max(0, master_->findData(definition.master)));
    masterField_->addItems(masterFields(definition.master));
    const bool isTable = definition.pipeline.isEmpty();
    const auto table = isTable ? host_.dictionary().table(definition.table) : std::nullopt;
    source_->setText(
        isTable ? QStringLiteral("The table \"%1\"").arg(tableAlias(host_.dictionary(), definition.table))
                : QStringLiteral("The program's ready data \"%1\"").arg(definition.pipeline));
    // Pipeline datasets have no dictionary table, so their order, condition and field editors are
    // disabled.
    for (QComboBox* c : orderFields_)
        c->setEnabled(isTable);
    conditions_->setEnabled(isTable);
    fields_->setEnabled(isTable);
    if (!definition.links.isEmpty())
        masterField_->setCurrentText(definition.links.first().masterField);
    // Without a dictionary table, the detail-side fields come from PropertyPanel::fieldsOf for
    // this dataset's name, and the table-only editors stay empty.
    if (!table) {
        detailField_->addItems(
            PropertyPanel::fieldsOf(document_.report(), definition.name, host_.dictionary()));
        if (!definition.links.isEmpty())
            detailField_->setCurrentText(definition.links.first().detailField);
        return;
    }
    // detailField_ offers every table field, while the Fields list shows only fields that are
    // selectable or mandatory.
    for (const DictionaryField& f : table->fields) {
        detailField_->addItem(f.name);
        if (!f.selectable && !f.mandatory)
            continue; // not offered to report authors
        auto* row = new QListWidgetItem(QStringLiteral("%1  (%2)").arg(f.alias, f.name), fields_);
        row->setData(Qt::UserRole, f.name);
        // An empty field list counts as all fields chosen. Mandatory fields are always checked and
        // are made uncheckable and disabled.
        const bool chosen =
            definition.fields.isEmpty() || definition.fields.contains(f.name, Qt::CaseInsensitive);
        row->setCheckState(chosen || f.mandatory ? Qt::Checked : Qt::Unchecked);
        if (f.mandatory) {
            row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable & ~Qt::ItemIsEnabled);
            row->setToolTip(QStringLiteral("Always part of this table's data"));
        }
    }
    if (!definition.links.isEmpty())
        detailField_->setCurrentText(definition.links.first().detailField);
    for (int i = 0; i < OrderTerms; ++i) {
        // The blank first entry, with empty data, means no sort term; apply() skips it.
        orderFields_[i]->addItem(QString(), QString());
        for (const DictionaryField& f : table->fields)
            if (f.sortable)
                orderFields_[i]->addItem(f.alias, f.name);
        if (i < definition.order.size()) {
            orderFields_[i]->setCurrentIndex(
                std::max(0, orderFields_[i]->findData(definition.order[i].field)));
            orderDescending_[i]->setChecked(definition.order[i].descending);
        } else {
            orderDescending_[i]->setChecked(false);
        }
    }
    // A filter that conditionsOf cannot turn into conditions gives no rows.
    const auto conditions = QueryRules::conditionsOf(definition.filter);
    for (const Condition& c : conditions.value_or(QList<Condition>{})) {
        const int row = conditions_->rowCount();
        conditions_->insertRow(row);
        auto* field = new QComboBox;
        for (const DictionaryField& f : table->fields)
            if (f.searchable)
                field->addItem(f.alias, f.name);
        field->setCurrentIndex(std::max(0, field->findData(c.field)));
        auto* op = new QComboBox;
        op->addItems(QueryRules::operators());
        op->setCurrentText(c.op);
        conditions_->setCellWidget(row, 0, field);
        conditions_->setCellWidget(row, 1, op);
        conditions_->setItem(row, 2, new QTableWidgetItem(c.value));
    }
}

void DataPanel::apply()
{
    // Reads the editor back into the dataset at current_ and records it, together with any detail
    // band it needs, as one Change Data undo step.
    if (current_ < 0 || current_ >= document_.report().datasets.size())
        return;
    QList<DatasetSpec> all = document_.report().datasets;
    DatasetSpec definition = all[current_];
    const QString oldName = definition.name;
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        host_.showError(this, QStringLiteral("Please give the dataset a name."));
        return;
    }
    // The name must differ from every other dataset's without regard to case. The dataset's own
    // entry is skipped, so keeping its name passes.
    for (int i = 0; i < all.size(); ++i)
        if (i != current_ && all[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            host_.showError(this, QStringLiteral("There is already a dataset named \"%1\".").arg(name));
            return;
        }
    definition.name = name;
    definition.master = master_->currentData().toString();
    definition.links.clear();
    // A link is stored only when a master and both fields are chosen; otherwise the master is kept
    // without a link.
    if (!definition.master.isEmpty() && !masterField_->currentText().isEmpty() &&
        !detailField_->currentText().isEmpty())
        definition.links.append({masterField_->currentText(), detailField_->currentText()});
    // Only table datasets read fields, order and conditions back. A table missing from the
    // dictionary stops here with nothing changed.
    if (definition.pipeline.isEmpty()) {
        const auto table = host_.dictionary().table(definition.table);
        if (!table)
            return;
        definition.fields.clear();
        for (int i = 0; i < fields_->count(); ++i)
            if (fields_->item(i)->checkState() == Qt::Checked)
                definition.fields.append(fields_->item(i)->data(Qt::UserRole).toString());
        definition.order.clear();
        for (int i = 0; i < OrderTerms; ++i)
            if (const QString f = orderFields_[i]->currentData().toString(); !f.isEmpty())
                definition.order.append({f, orderDescending_[i]->isChecked()});
        QList<Condition> conditions;
        for (int row = 0; row < conditions_->rowCount(); ++row) {
            // Every condition row is built by the Add Condition button or by showDataset with
            // combo boxes in columns 0 and 1, which these casts rely on.
            auto* field = static_cast<QComboBox*>(conditions_->cellWidget(row, 0));
            auto* op = static_cast<QComboBox*>(conditions_->cellWidget(row, 1));
            const QTableWidgetItem* value = conditions_->item(row, 2);
            conditions.append(
                {field->currentData().toString(), op->currentText(), value ? value->text() : QString()});
        }
        try {
            // shape() may refuse the result with a dw::Error. The message is shown and the report
            // stays as it was.
            definition = QueryRules(*table).shape(definition, conditions);
        } catch (const Error& e) {
            host_.showError(this, e.message());
            return;
        }
    }
    all[current_] = definition;
    if (all == document_.report().datasets)
        return; // nothing to undo later
    // The macro groups the Change Data step with the detail band that may be added below, so one
    // undo takes back both.
    document_.undoStack()->beginMacro(QStringLiteral("Change Data"));
    document_.change(QStringLiteral("Change Data"), [&](Report& r) {
        r.datasets = all;
        // Bands and items follow a renamed dataset.
        std::function<void(Section&)> rename = [&](Section& s) {
            if (s.dataset == oldName)
                s.dataset = name;
            for (Section& sub : s.subsections)
                rename(sub);
        };
        // The rename is followed through every depth of section and through every master
        // reference. When the name is unchanged, these assignments leave the copy equal.
        rename(r.body);
        for (DatasetSpec& d : r.datasets)
            if (d.master == oldName)
                d.master = name;
        // A report whose body prints no dataset yet takes the first non-detail dataset that is
        // applied.
        if (r.body.dataset.isEmpty() && !definition.isDetail())
            r.body.dataset = name;
    });
    // A detail dataset prints in a detail band under its master's band.
    if (definition.isDetail()) {
        // A depth-first search that returns the path of the first section printing the dataset,
        // with {} standing for the body itself.
        std::function<std::optional<QList<int>>(const Section&, const QList<int>&, const QString&)> find =
            [&](const Section& s, const QList<int>& path,
                const QString& dataset) -> std::optional<QList<int>> {
            if (s.dataset == dataset)
                return path;
            for (size_t i = 0; i < s.subsections.size(); ++i) {
                QList<int> sub = path;
                sub.append(static_cast<int>(i));
                if (auto found = find(s.subsections[i], sub, dataset))
                    return found;
            }
            return std::nullopt;
        };
        const Report& r = document_.report();
        // A detail band is added only when none prints this dataset yet and its master's section
        // exists; otherwise the macro holds just the Change Data step.
        if (!find(r.body, {}, definition.name))
            if (const auto masterPath = find(r.body, {}, definition.master))
                document_.addSubsection(*masterPath, definition.name);
    }
    document_.undoStack()->endMacro();
}

void DataPanel::removeDataset()
{
    if (current_ < 0 || current_ >= document_.report().datasets.size())
        return;
    const QString name = document_.report().datasets[current_].name;
    // Nothing is removed unless the host's question is answered Yes.
    if (host_.ask(this, QStringLiteral("Delete the dataset \"%1\"?").arg(name), false) !=
        DesignerHost::Choice::Yes)
        return;
    QList<DatasetSpec> all = document_.report().datasets;
    all.removeAt(current_);
    // Resetting current_ makes the rebuild show the first remaining dataset, not whichever dataset
    // has moved into the removed one's index.
    current_ = -1;
    // setDatasets also points the body at another dataset when the removed one was the body's.
    document_.setDatasets(all);
}

} // namespace dw::report
