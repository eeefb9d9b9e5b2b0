/*
 * Edits a copy of a layout's page setup: paper size, orientation and the four margins, with
 * lengths shown in inches or millimetres as the caller chooses. The constructor builds the boxes
 * from the given setup through length(), picks the paper entry by name and then runs paperChosen
 * once, so a listed paper locks and fills the width and height boxes. pageSetup() reads the boxes
 * back into a copy of the original, so fields the dialog does not show pass through unchanged.
 */
#include "report/designer/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dw::report {

namespace {
// A paper the size list offers, with its exact size in micrometres; a combo entry's index is also
// its index in this table.
struct Paper
{
    const char* name;
    Micrometres width;
    Micrometres height;
};
// Letter keeps the size that new layouts have always started from.
const Paper Papers[] = {{"Letter", 215900, 279401},
                        {"Legal", 215900, 355600},
                        {"A4", 210000, 297000},
                        {"A5", 148000, 210000},
                        {"Executive", 184150, 266700}};
} // namespace

PageSetupDialog::PageSetupDialog(const PageSetup& page, design::Unit unit, QWidget* parent)
    : QDialog(parent), page_(page), unit_(unit)
{
    setWindowTitle(QStringLiteral("Page Setup"));
    setObjectName(QStringLiteral("dlgPageSetup"));
    auto* layout = new QVBoxLayout(this);
    auto* paperBox = new QGroupBox(QStringLiteral("Paper"));
    auto* pf = new QFormLayout(paperBox);
    paper_ = new QComboBox;
    for (const Paper& p : Papers)
        paper_->addItem(QString::fromLatin1(p.name));
    paper_->addItem(QStringLiteral("Custom"));
    // A paper name not in the list, or an empty one, selects the trailing Custom entry, whose
    // index equals the size of Papers.
    const int known = paper_->findText(page.paperName);
    paper_->setCurrentIndex(known >= 0 ? known : paper_->count() - 1);
    width_ = length(page.paperWidth);
    height_ = length(page.paperHeight);
    pf->addRow(QStringLiteral("Size:"), paper_);
    pf->addRow(QStringLiteral("Width:"), width_);
    pf->addRow(QStringLiteral("Height:"), height_);
    portrait_ = new QRadioButton(QStringLiteral("Portrait"));
    landscape_ = new QRadioButton(QStringLiteral("Landscape"));
    (page.orientation == Orientation::Portrait ? portrait_ : landscape_)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait_);
    orientation->addWidget(landscape_);
    pf->addRow(QStringLiteral("Orientation:"), orientation);
    layout->addWidget(paperBox);

    auto* marginBox = new QGroupBox(QStringLiteral("Margins"));
    auto* mf = new QFormLayout(marginBox);
    left_ = length(page.marginLeft);
    top_ = length(page.marginTop);
    right_ = length(page.marginRight);
    bottom_ = length(page.marginBottom);
    mf->addRow(QStringLiteral("Left:"), left_);
    mf->addRow(QStringLiteral("Top:"), top_);
    mf->addRow(QStringLiteral("Right:"), right_);
    mf->addRow(QStringLiteral("Bottom:"), bottom_);
    layout->addWidget(marginBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // activated fires only on a user's choice, so the call below sets up the boxes for the
    // starting entry.
    connect(paper_, &QComboBox::activated, this, &PageSetupDialog::paperChosen);
    paperChosen();
}

// Builds a length box in the dialog's unit: 3 decimals, steps of 1/8 and a limit of 60 for inches;
// 1 decimal, steps of 1 and a limit of 1500 for millimetres.
QDoubleSpinBox* PageSetupDialog::length(Micrometres value)
{
    auto* box = new QDoubleSpinBox;
    box->setDecimals(unit_ == design::Unit::Inches ? 3 : 1);
    box->setRange(0, unit_ == design::Unit::Inches ? 60 : 1500);
    box->setSingleStep(unit_ == design::Unit::Inches ? 0.125 : 1);
    box->setSuffix(unit_ == design::Unit::Inches ? QStringLiteral(" in") : QStringLiteral(" mm"));
    box->setValue(design::inUnit(value, unit_));
    return box;
}

void PageSetupDialog::paperChosen()
{
    const int index = paper_->currentIndex();
    // Custom is the one entry past the table, and only it unlocks width and height. A listed paper
    // refills both boxes from its exact size, in the table's figures whatever the orientation
    // buttons say.
    const bool custom = index >= int(std::size(Papers));
    width_->setEnabled(custom);
    height_->setEnabled(custom);
    if (!custom) {
        width_->setValue(design::inUnit(Papers[index].width, unit_));
        height_->setValue(design::inUnit(Papers[index].height, unit_));
    }
}

PageSetup PageSetupDialog::pageSetup() const
{
    // Starting from the stored copy keeps every setting the dialog does not edit.
    PageSetup page = page_;
    const int index = paper_->currentIndex();
    page.paperName = paper_->currentText();
    // The listed papers keep their exact sizes rather than the rounded figures of the boxes.
    if (index < int(std::size(Papers))) {
        page.paperWidth = Papers[index].width;
        page.paperHeight = Papers[index].height;
    } else {
        page.paperWidth = design::fromUnit(width_->value(), unit_);
        page.paperHeight = design::fromUnit(height_->value(), unit_);
    }
    page.orientation = portrait_->isChecked() ? Orientation::Portrait : Orientation::Landscape;
    // A box read back within 50 µm of the stored margin counts as untouched: a 6350 µm margin
    // shown in millimetres as 6.4 reads back as 6400, a difference of 50, so 6350 is kept.
    auto margin = [&](QDoubleSpinBox* box, Micrometres old) {
        const Micrometres v = design::fromUnit(box->value(), unit_);
        return std::abs(v - old) <= 50 ? old : v; // unchanged boxes keep the exact figure
    };
    page.marginLeft = margin(left_, page_.marginLeft);
    page.marginTop = margin(top_, page_.marginTop);
    page.marginRight = margin(right_, page_.marginRight);
    page.marginBottom = margin(bottom_, page_.marginBottom);
    return page;
}

} // namespace dw::report
