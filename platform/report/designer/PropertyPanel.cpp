/*
 * Shows and edits the properties of whatever the design scene has selected: a form for a single
 * item, a note when several items are selected, or a form for the current band when none are. The
 * form is thrown away and built again on each selectionOrBandChanged signal from the scene. Each
 * editor holds the reference, section path or group index of what it edits, never a pointer, and
 * writes through the design document with changeItem, changeBand, changeGroup, setPageSetup or
 * change. Field lists for the combo boxes come from fieldsOf, which reads the report's datasets
 * and the host's data dictionary.
 */
#include "report/designer/PropertyPanel.h"

#include "report/design/DataDictionary.h"
#include "report/design/DesignDocument.h"
#include "report/designer/DesignScene.h"
#include "report/designer/DesignViews.h"
#include "report/designer/DesignerHost.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dw::report {

namespace {
// Each of these lists is indexed by the numeric value of its enum, both to show the current
// setting and to turn a chosen combo index back into the enum, so entries must stay in the enum's
// order.
const QStringList KindNames = {"Text",
                               "Field",
                               "Memo",
                               "Rich Text",
                               "Picture",
                               "Line",
                               "Rectangle",
                               "Page Number",
                               "Page Count",
                               "Page N of M",
                               "Print Date",
                               "Print Time",
                               "Print Date and Time",
                               "Calculated"};
const QStringList FormatNames = {"Automatic", "Text",          "Number", "Money",     "Date (mm/dd/yyyy)",
                                 "Time",      "Date and Time", "Yes/No", "Check Mark"};
const QStringList FunctionNames = {"Sum", "Count", "Average", "Minimum", "Maximum"};
const QStringList ScopeNames = {"Group", "Page", "Report"};
const QStringList VisibilityNames = {"Always", "When the field is empty", "When the field is not empty"};
const QStringList AlignNames = {"Left", "Center", "Right"};

// Kinds that take their value from a dataset field or a calculation, and so get the dataset and
// field editors.
bool showsValue(ItemKind k)
{
    return k == ItemKind::Field || k == ItemKind::Memo || k == ItemKind::RichText || k == ItemKind::Picture ||
           k == ItemKind::Calculated;
}
// Kinds that print text and so get the font, alignment and wrap editors; Line, Rectangle and
// Picture do not.
bool showsText(ItemKind k)
{
    return k != ItemKind::Line && k != ItemKind::Rectangle && k != ItemKind::Picture;
}
} // namespace

PropertyPanel::PropertyPanel(DesignScene& scene, DesignerHost& host, QWidget* parent)
    : QWidget(parent), scene_(scene), document_(scene.document()), host_(host)
{
    setObjectName(QStringLiteral("pnlProperties"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addStretch();
    connect(&scene_, &DesignScene::selectionOrBandChanged, this, &PropertyPanel::rebuild);
    rebuild();
}

// Resolves a dataset's field names in a fixed order: an unknown dataset gives none; a named
// pipeline gives the fields of the dictionary pipeline whose name matches ignoring case, or none
// if no pipeline matches, with no fall-back to the other sources; otherwise the dataset's own
// field list if it has one; otherwise the fields of its dictionary table that are selectable or
// mandatory, or none if the table is not found.
QStringList PropertyPanel::fieldsOf(const Report& report, const QString& dataset,
                                    const DataDictionary& dictionary)
{
    const DatasetSpec* definition = report.dataset(dataset);
    if (!definition)
        return {};
    if (!definition->pipeline.isEmpty()) {
        for (const PipelineInfo& p : dictionary.pipelines())
            if (p.name.compare(definition->pipeline, Qt::CaseInsensitive) == 0) {
                QStringList names;
                for (const FieldInfo& f : p.fields)
                    names.append(f.name);
                return names;
            }
        return {};
    }
    if (!definition->fields.isEmpty())
        return definition->fields;
    QStringList names;
    if (const auto table = dictionary.table(definition->table))
        for (const DictionaryField& f : table->fields)
            if (f.selectable || f.mandatory)
                names.append(f.name);
    return names;
}

void PropertyPanel::rebuild()
{
    // The editor that made the change may be the one asking for the rebuild: the old form goes once
    // its signal has returned.
    if (body_) {
        // Hiding it now keeps the old rows from showing beside the new form until then.
        body_->hide();
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    form_ = new QFormLayout(body_);
    form_->setContentsMargins(0, 0, 0, 0);
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Inserting at index 0 keeps the stretch added by the constructor below the form, so the rows
    // sit at the top.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, body_);

    const QList<ItemRef> refs = scene_.selectedItems();
    // A single selected item whose reference no longer resolves leaves the form empty.
    if (refs.size() == 1) {
        if (const Item* item = itemAt(document_.report(), refs.first()))
            buildItem(refs.first(), *item);
    } else if (refs.size() > 1) {
        form_->addRow(new QLabel(
            QStringLiteral("%1 items selected.\nUse Edit > Align to line them up.").arg(refs.size())));
    } else if (const Band* band = bandAt(document_.report(), scene_.currentBand())) {
        buildBand(scene_.currentBand(), *band);
    }
}

// Applies an edit to a copy of the item as it is now in the document, not as it was when the form
// was built, and hands the whole copy to changeItem with the given text; a reference that no
// longer resolves does nothing. Reselecting the item afterwards keeps it the one the panel shows.
void PropertyPanel::editItem(const ItemRef& ref, const QString& text, const std::function<void(Item&)>& edit)
{
    const Item* current = itemAt(document_.report(), ref);
    if (!current)
        return;
    Item copy = *current;
    edit(copy);
    document_.changeItem(ref, copy, text);
    scene_.selectItems({ref});
}

// Builds a length box in the scene's unit, with limits of 100 in or 2500 mm, and calls done on
// editingFinished only when the value read back differs from the starting value by more than 1 µm,
// so leaving a box whose figure converts back to the starting value records nothing.
QWidget* PropertyPanel::lengthBox(Micrometres value, const std::function<void(Micrometres)>& done)
{
    auto* box = new QDoubleSpinBox;
    const design::Unit unit = scene_.unit();
    box->setDecimals(unit == design::Unit::Inches ? 3 : 1);
    box->setRange(0, unit == design::Unit::Inches ? 100 : 2500);
    box->setSingleStep(unit == design::Unit::Inches ? 0.125 : 1);
    box->setSuffix(unit == design::Unit::Inches ? QStringLiteral(" in") : QStringLiteral(" mm"));
    box->setValue(design::inUnit(value, unit));
    connect(box, &QDoubleSpinBox::editingFinished, this, [box, unit, value, done] {
        const Micrometres v = design::fromUnit(box->value(), unit);
        if (std::abs(v - value) > 1)
            done(v);
    });
    return box;
}

// Builds a button showing the colour's name, or None for an invalid colour, painted in that colour
// with white text on dark colours (lightness below 128) and black text on light ones. Clicking
// opens a colour dialog through the host, starting from white when there is no colour, and passes
// an accepted choice to done. With allowNone, a second button passes an invalid QColor to clear
// the colour; it appears only while a colour is set.
QWidget* PropertyPanel::colourButton(const QColor& colour, bool allowNone,
                                     const std::function<void(const QColor&)>& done)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(colour.isValid() ? colour.name() : QStringLiteral("None"));
    if (colour.isValid())
        button->setStyleSheet(QStringLiteral("background:%1;color:%2")
                                  .arg(colour.name(), colour.lightness() < 128 ? "white" : "black"));
    connect(button, &QPushButton::clicked, this, [this, colour, done] {
        QColorDialog dialog(colour.isValid() ? colour : QColor(Qt::white), this);
        if (host_.runModal(dialog) == QDialog::Accepted)
            done(dialog.selectedColor());
    });
    h->addWidget(button, 1);
    if (allowNone && colour.isValid()) {
        auto* none = new QPushButton(QStringLiteral("None"));
        connect(none, &QPushButton::clicked, this, [done] { done(QColor()); });
        h->addWidget(none);
    }
    return row;
}

void PropertyPanel::buildItem(const ItemRef& ref, const Item& item)
{
    const Report& report = document_.report();
    // An unknown kind value gives an empty name, since value() returns a default string past the
    // list's end.
    auto* kind = new QLabel(QStringLiteral("<b>%1</b>").arg(KindNames.value(int(item.kind))));
    form_->addRow(QStringLiteral("Item:"), kind);

    if (item.kind == ItemKind::Text || item.kind == ItemKind::PageNofM) {
        auto* text = new QLineEdit(item.text);
        text->setObjectName(QStringLiteral("edText"));
        // Compared with the document's current text so that leaving the box unchanged records no
        // edit.
        connect(text, &QLineEdit::editingFinished, this, [this, ref, text] {
            const Item* now = itemAt(document_.report(), ref);
            if (now && now->text != text->text())
                editItem(ref, QStringLiteral("Change Text"), [&](Item& i) { i.text = text->text(); });
        });
        form_->addRow(QStringLiteral("Text:"), text);
    }
    if (showsValue(item.kind)) {
        const Section* section = sectionAt(report, ref.band.section);
        const QString bandDataset = section ? section->dataset : QString();
        auto* dataset = new QComboBox;
        // The first entry stores an empty dataset, meaning the item follows its section's dataset,
        // whose name it shows; a stored dataset missing from the list also lands on this entry.
        dataset->addItem(QStringLiteral("(the band's: %1)").arg(bandDataset), QString());
        for (const DatasetSpec& d : report.datasets)
            dataset->addItem(d.name, d.name);
        dataset->setCurrentIndex(std::max(0, dataset->findData(item.dataset)));
        connect(dataset, &QComboBox::activated, this, [this, ref, dataset] {
            editItem(ref, QStringLiteral("Change Dataset"),
                     [&](Item& i) { i.dataset = dataset->currentData().toString(); });
        });
        form_->addRow(QStringLiteral("Dataset:"), dataset);

        auto* field = new QComboBox;
        field->setObjectName(QStringLiteral("cbField"));
        field->addItem(QString());
        // Fields come from the item's own dataset, or from the section's when the item has none;
        // the empty first entry means no field.
        field->addItems(
            fieldsOf(report, item.dataset.isEmpty() ? bandDataset : item.dataset, host_.dictionary()));
        // A stored field missing from the list is appended so the current choice still shows.
        if (field->findText(item.field) < 0 && !item.field.isEmpty())
            field->addItem(item.field);
        field->setCurrentIndex(std::max(0, field->findText(item.field)));
        connect(field, &QComboBox::activated, this, [this, ref, field] {
            editItem(ref, QStringLiteral("Change Field"), [&](Item& i) {
                i.field = field->currentText();
                // Choosing a real field drops any expression, so the field alone supplies the
                // value; choosing the empty entry leaves the expression as it was.
                if (!i.field.isEmpty())
                    i.expression.clear();
            });
        });
        form_->addRow(QStringLiteral("Field:"), field);
    }
    // Format and decimals apply to kinds that show text, except plain Text.
    if (showsText(item.kind) && item.kind != ItemKind::Text) {
        auto* format = new QComboBox;
        format->addItems(FormatNames);
        format->setCurrentIndex(int(item.format));
        connect(format, &QComboBox::activated, this, [this, ref, format] {
            editItem(ref, QStringLiteral("Change Format"),
                     [&](Item& i) { i.format = ValueFormat(format->currentIndex()); });
        });
        form_->addRow(QStringLiteral("Format:"), format);
        auto* decimals = new QSpinBox;
        decimals->setRange(0, 8);
        decimals->setValue(item.decimals);
        connect(decimals, &QSpinBox::editingFinished, this, [this, ref, decimals] {
            const Item* now = itemAt(document_.report(), ref);
            if (now && now->decimals != decimals->value())
                editItem(ref, QStringLiteral("Change Decimals"),
                         [&](Item& i) { i.decimals = decimals->value(); });
        });
        form_->addRow(QStringLiteral("Decimals:"), decimals);
    }
    // Calculated items choose what to compute and over which range; both combos record the same
    // edit text.
    if (item.kind == ItemKind::Calculated) {
        auto* function = new QComboBox;
        function->addItems(FunctionNames);
        function->setCurrentIndex(int(item.function));
        connect(function, &QComboBox::activated, this, [this, ref, function] {
            editItem(ref, QStringLiteral("Change Calculation"),
                     [&](Item& i) { i.function = CalcFunction(function->currentIndex()); });
        });
        form_->addRow(QStringLiteral("Calculation:"), function);
        auto* scope = new QComboBox;
        scope->addItems(ScopeNames);
        scope->setCurrentIndex(int(item.scope));
        connect(scope, &QComboBox::activated, this, [this, ref, scope] {
            editItem(ref, QStringLiteral("Change Calculation"),
                     [&](Item& i) { i.scope = CalcScope(scope->currentIndex()); });
        });
        form_->addRow(QStringLiteral("Over:"), scope);
    }
    if (showsText(item.kind)) {
        auto* family = new QFontComboBox;
        family->setCurrentFont(QFont(item.font.family));
        family->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        family->setMinimumContentsLength(8);
        connect(family, &QFontComboBox::activated, this, [this, ref, family] {
            editItem(ref, QStringLiteral("Change Font"),
                     [&](Item& i) { i.font.family = family->currentFont().family(); });
        });
        form_->addRow(QStringLiteral("Font:"), family);
        auto* styleRow = new QWidget;
        auto* h = new QHBoxLayout(styleRow);
        h->setContentsMargins(0, 0, 0, 0);
        auto* size = new QDoubleSpinBox;
        size->setRange(4, 96);
        size->setDecimals(1);
        size->setValue(item.font.pointSize);
        // The point size runs from 4 to 96 with one decimal; leaving the box at the current size
        // records nothing.
        connect(size, &QDoubleSpinBox::editingFinished, this, [this, ref, size] {
            const Item* now = itemAt(document_.report(), ref);
            if (now && now->font.pointSize != size->value())
                editItem(ref, QStringLiteral("Change Font"),
                         [&](Item& i) { i.font.pointSize = size->value(); });
        });
        h->addWidget(size);
        // One pointer-to-member helper serves bold, italic and underline, each checkbox editing
        // its own flag of the item's font.
        auto addStyle = [&](const QString& name, bool on, bool FontSpec::*member) {
            auto* check = new QCheckBox(name);
            check->setChecked(on);
            connect(check, &QCheckBox::toggled, this, [this, ref, member](bool value) {
                editItem(ref, QStringLiteral("Change Font"), [&](Item& i) { i.font.*member = value; });
            });
            h->addWidget(check);
        };
        addStyle(QStringLiteral("B"), item.font.bold, &FontSpec::bold);
        addStyle(QStringLiteral("I"), item.font.italic, &FontSpec::italic);
        addStyle(QStringLiteral("U"), item.font.underline, &FontSpec::underline);
        form_->addRow(QStringLiteral("Size:"), styleRow);

        auto* align = new QComboBox;
        align->addItems(AlignNames);
        align->setCurrentIndex(int(item.align));
        connect(align, &QComboBox::activated, this, [this, ref, align] {
            editItem(ref, QStringLiteral("Change Alignment"),
                     [&](Item& i) { i.align = HAlign(align->currentIndex()); });
        });
        form_->addRow(QStringLiteral("Alignment:"), align);
        auto* wrap = new QCheckBox(QStringLiteral("Word wrap"));
        wrap->setChecked(item.wordWrap);
        connect(wrap, &QCheckBox::toggled, this, [this, ref](bool on) {
            editItem(ref, QStringLiteral("Change Word Wrap"), [&](Item& i) { i.wordWrap = on; });
        });
        auto* grow = new QCheckBox(QStringLiteral("Can grow"));
        grow->setChecked(item.canGrow);
        connect(grow, &QCheckBox::toggled, this, [this, ref](bool on) {
            editItem(ref, QStringLiteral("Change Grow"), [&](Item& i) { i.canGrow = on; });
        });
        auto* flags = new QWidget;
        auto* fh = new QHBoxLayout(flags);
        fh->setContentsMargins(0, 0, 0, 0);
        fh->addWidget(wrap);
        fh->addWidget(grow);
        form_->addRow(QString(), flags);
    }
    // The foreground colour can't be cleared; the background can, through its None button.
    form_->addRow(QStringLiteral("Colour:"), colourButton(item.color, false, [this, ref](const QColor& c) {
                      editItem(ref, QStringLiteral("Change Colour"), [&](Item& i) { i.color = c; });
                  }));
    form_->addRow(QStringLiteral("Background:"),
                  colourButton(item.background, true, [this, ref](const QColor& c) {
                      editItem(ref, QStringLiteral("Change Colour"), [&](Item& i) { i.background = c; });
                  }));
    auto* border = new QWidget;
    auto* bh = new QHBoxLayout(border);
    bh->setContentsMargins(0, 0, 0, 0);
    // Border sides show as one-letter boxes with the full side name as a tooltip.
    auto addSide = [&](const QString& name, bool on, bool Border::*member) {
        auto* check = new QCheckBox(name.left(1));
        check->setToolTip(name);
        check->setChecked(on);
        connect(check, &QCheckBox::toggled, this, [this, ref, member](bool value) {
            editItem(ref, QStringLiteral("Change Border"), [&](Item& i) { i.border.*member = value; });
        });
        bh->addWidget(check);
    };
    addSide(QStringLiteral("Left"), item.border.left, &Border::left);
    addSide(QStringLiteral("Top"), item.border.top, &Border::top);
    addSide(QStringLiteral("Right"), item.border.right, &Border::right);
    addSide(QStringLiteral("Bottom"), item.border.bottom, &Border::bottom);
    form_->addRow(QStringLiteral("Border:"), border);

    auto* visibility = new QComboBox;
    visibility->addItems(VisibilityNames);
    visibility->setCurrentIndex(int(item.visibility));
    connect(visibility, &QComboBox::activated, this, [this, ref, visibility] {
        editItem(ref, QStringLiteral("Change Visibility"),
                 [&](Item& i) { i.visibility = Visibility(visibility->currentIndex()); });
    });
    form_->addRow(QStringLiteral("Printed:"), visibility);
    // The field to check is offered only when printing depends on one. Its list comes from the
    // item's dataset, or from the section's when the item has none and the section resolves; the
    // first entry stores an empty name, meaning the item's own field.
    if (item.visibility != Visibility::Always) {
        const Section* section = sectionAt(report, ref.band.section);
        auto* on = new QComboBox;
        on->setObjectName(QStringLiteral("cbVisibilityField"));
        on->addItem(QStringLiteral("(its own field)"), QString());
        for (const QString& f :
             fieldsOf(report, item.dataset.isEmpty() && section ? section->dataset : item.dataset,
                      host_.dictionary()))
            on->addItem(f, f);
        on->setCurrentIndex(std::max(0, on->findData(item.visibilityField)));
        connect(on, &QComboBox::activated, this, [this, ref, on] {
            editItem(ref, QStringLiteral("Change Visibility"),
                     [&](Item& i) { i.visibilityField = on->currentData().toString(); });
        });
        form_->addRow(QStringLiteral("Field checked:"), on);
    }
    if (item.kind == ItemKind::Picture) {
        auto* load = new QPushButton(item.image.isEmpty() ? QStringLiteral("Keep a Picture in the Layout...")
                                                          : QStringLiteral("Replace the Kept Picture..."));
        load->setObjectName(QStringLiteral("btnLoadPicture"));
        connect(load, &QPushButton::clicked, this, [this, ref] {
            QFileDialog dialog(this, QStringLiteral("Picture"), QString(),
                               QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)"));
            dialog.setFileMode(QFileDialog::ExistingFile);
            if (host_.runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return;
            // The file must decode as an image; a file that can't be opened gives empty bytes,
            // which fail the same test, and the error names the file.
            QFile file(dialog.selectedFiles().first());
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            if (QImage::fromData(bytes).isNull()) {
                host_.showError(this, QStringLiteral("\"%1\" is not a picture that can be read.")
                                          .arg(QDir::toNativeSeparators(file.fileName())));
                return;
            }
            // The file's bytes are kept in the layout itself and the field is cleared, so the item
            // no longer names a field.
            editItem(ref, QStringLiteral("Change Picture"), [&](Item& i) {
                i.image = bytes;
                i.field.clear();
            });
        });
        form_->addRow(QString(), load);
    }

    // Turns a pointer to one of the item's position or size members into a callback for lengthBox;
    // all four record their change as Resize.
    auto geometry = [this, ref](auto member) {
        return [this, ref, member](Micrometres v) {
            editItem(ref, QStringLiteral("Resize"), [&](Item& i) { i.*member = v; });
        };
    };
    form_->addRow(QStringLiteral("Left:"), lengthBox(item.x, geometry(&Item::x)));
    form_->addRow(QStringLiteral("Top:"), lengthBox(item.y, geometry(&Item::y)));
    form_->addRow(QStringLiteral("Width:"), lengthBox(item.width, geometry(&Item::width)));
    form_->addRow(QStringLiteral("Height:"), lengthBox(item.height, geometry(&Item::height)));
}

// Builds the band form: height and keep-together for every band, then group editors for group
// headers and footers, and dataset, group and column editors for detail bands.
void PropertyPanel::buildBand(const BandRef& ref, const Band& band)
{
    const Report& report = document_.report();
    form_->addRow(QStringLiteral("Band:"),
                  new QLabel(QStringLiteral("<b>%1</b>").arg(bandCaption(report, ref))));
    // Band edits re-read the band from the document at the time of the edit and pass the whole
    // band to changeBand.
    form_->addRow(QStringLiteral("Height:"), lengthBox(band.height, [this, ref](Micrometres v) {
                      Band b = *bandAt(document_.report(), ref);
                      b.height = v;
                      document_.changeBand(ref, b);
                  }));
    auto* keep = new QCheckBox(QStringLiteral("Keep together on one page"));
    keep->setChecked(band.keepTogether);
    connect(keep, &QCheckBox::toggled, this, [this, ref](bool on) {
        Band b = *bandAt(document_.report(), ref);
        b.keepTogether = on;
        document_.changeBand(ref, b);
    });
    form_->addRow(QString(), keep);

    const Section* section = sectionAt(report, ref.section);
    if (!section)
        return;
    if (ref.slot == BandSlot::GroupHeader || ref.slot == BandSlot::GroupFooter) {
        // Group editors hold the section path and group index, not pointers, and each edit
        // re-reads the group from the document; value() gives a default Group for an index past
        // the end.
        const QList<int> path = ref.section;
        const int index = ref.group;
        const Group group = section->groups.value(index);
        auto* field = new QComboBox;
        field->setObjectName(QStringLiteral("cbGroupField"));
        field->addItems(fieldsOf(report, section->dataset, host_.dictionary()));
        // A group field not among the dataset's fields is appended, so the current field can
        // always be found; with no fields and an empty group field, the list holds just that empty
        // entry.
        if (field->findText(group.field) < 0)
            field->addItem(group.field);
        field->setCurrentIndex(field->findText(group.field));
        // Choosing a field also renames the group after it and drops any expression.
        connect(field, &QComboBox::activated, this, [this, path, index, field] {
            Group g = sectionAt(document_.report(), path)->groups.value(index);
            g.field = field->currentText();
            g.name = g.field;
            g.expression.clear();
            document_.changeGroup(path, index, g);
        });
        form_->addRow(QStringLiteral("Group on:"), field);
        // Each flag checkbox edits one bool of the group through a pointer to member and passes
        // the whole group to changeGroup.
        auto addFlag = [&](const QString& text, bool on, bool Group::*member) {
            auto* check = new QCheckBox(text);
            check->setChecked(on);
            connect(check, &QCheckBox::toggled, this, [this, path, index, member](bool value) {
                Group g = sectionAt(document_.report(), path)->groups.value(index);
                g.*member = value;
                document_.changeGroup(path, index, g);
            });
            form_->addRow(QString(), check);
        };
        addFlag(QStringLiteral("Start each group on a new page"), group.newPage, &Group::newPage);
        addFlag(QStringLiteral("Keep each group together"), group.keepTogether, &Group::keepTogether);
        addFlag(QStringLiteral("Print the header again on each page"), group.repeatHeader,
                &Group::repeatHeader);
        auto* remove = new QPushButton(QStringLiteral("Remove Group"));
        connect(remove, &QPushButton::clicked, this,
                [this, path, index] { document_.removeGroup(path, index); });
        form_->addRow(QString(), remove);
    }
    // A detail band picks the dataset whose rows it prints; the empty first entry clears it, and a
    // stored name missing from the list also shows as that entry.
    if (ref.slot == BandSlot::Detail) {
        const QList<int> path = ref.section;
        auto* dataset = new QComboBox;
        dataset->setObjectName(QStringLiteral("cbBandDataset"));
        dataset->addItem(QString());
        for (const DatasetSpec& d : report.datasets)
            dataset->addItem(d.name);
        dataset->setCurrentIndex(std::max(0, dataset->findText(section->dataset)));
        connect(dataset, &QComboBox::activated, this, [this, path, dataset] {
            const QString name = dataset->currentText();
            document_.change(QStringLiteral("Change Data"),
                             [&](Report& r) { sectionAt(r, path)->dataset = name; });
        });
        form_->addRow(QStringLiteral("Rows of:"), dataset);
        auto* group = new QPushButton(QStringLiteral("Add Group..."));
        // A new group is keyed on the first field of the section's dataset as it stands when
        // clicked, or on an empty name when it has no fields.
        connect(group, &QPushButton::clicked, this, [this, path] {
            const QStringList fields = fieldsOf(
                document_.report(), sectionAt(document_.report(), path)->dataset, host_.dictionary());
            document_.addGroup(path, fields.value(0));
        });
        form_->addRow(QString(), group);
        // Column settings appear only for the section reached by an empty path, and each change
        // writes a whole copy of the page setup with one member changed.
        if (path.isEmpty()) {
            const Columns columns = report.page.columns;
            auto* count = new QSpinBox;
            count->setObjectName(QStringLiteral("seColumns"));
            count->setRange(1, 12);
            count->setValue(columns.count);
            connect(count, &QSpinBox::editingFinished, this, [this, count] {
                PageSetup page = document_.report().page;
                page.columns.count = count->value();
                document_.setPageSetup(page);
            });
            form_->addRow(QStringLiteral("Columns:"), count);
            form_->addRow(QStringLiteral("Column width:"), lengthBox(columns.width, [this](Micrometres v) {
                              PageSetup page = document_.report().page;
                              page.columns.width = v;
                              document_.setPageSetup(page);
                          }));
            form_->addRow(QStringLiteral("Column gap:"), lengthBox(columns.gap, [this](Micrometres v) {
                              PageSetup page = document_.report().page;
                              page.columns.gap = v;
                              document_.setPageSetup(page);
                          }));
        }
    }
}

} // namespace dw::report
