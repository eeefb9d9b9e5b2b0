/*
 * Builds and fills the modal preview dialog for a vCard import. The constructor stacks a summary
 * label, a grid of the people to import, a label and grid for refused cards, and OK and Cancel
 * buttons wired to accept and reject. setPlan keeps a copy of the plan, which plan() returns, then
 * writes the summary, fills both grids row by row, caps the column widths, hides the refused part
 * when nothing was refused and enables OK only when someone can be imported. Until setPlan runs,
 * both grids have no rows.
 */
#include "scrVCardImport.h"

#include "base/Clock.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Makes a read-only grid with one column per title and no rows. Clicks select whole rows, row
// numbers are hidden, each row is one text line high plus 8 pixels, and the last column takes the
// spare width.
QTableWidget* table(QWidget* parent, const char* name, const QStringList& titles)
{
    auto* grid = new QTableWidget(0, int(titles.size()), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(false);
    return grid;
}

// Each cell also carries its text as a tooltip, so a value cut off by the 200-pixel column cap in
// setPlan can still be read in full.
void fill(QTableWidget* grid, int row, const QStringList& texts)
{
    for (int column = 0; column < texts.size(); ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        item->setToolTip(texts[column]);
        grid->setItem(row, column, item);
    }
}

// Gives empty text for an invalid date, such as a card without a birthday, and otherwise the date
// as dw::Clock formats it.
QString day(const QDate& date)
{
    if (!date.isValid())
        return {};
    // A day without a year shows as such, not in the year that stands for "no year".
    if (date.year() == books::VCardPerson::NoYear)
        return date.toString(QStringLiteral("MMMM d"));
    return dw::Clock::formatDate(date);
}

} // namespace

TfmVCardImport::TfmVCardImport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmVCardImport"));
    setWindowTitle(QString::fromLatin1(Caption));
    setModal(true);
    resize(760, 460);

    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    grdPeople =
        table(this, "grdPeople",
              {QStringLiteral("Card"), QStringLiteral("Name"), QStringLiteral("Phone"),
               QStringLiteral("E-mail"), QStringLiteral("Birthday"), QStringLiteral("Kept in notes")});
    lblRefused = new QLabel(QStringLiteral("Cards that are not imported:"), this);
    lblRefused->setObjectName(QStringLiteral("lblRefused"));
    grdRefused = table(
        this, "grdRefused",
        {QStringLiteral("Card"), QStringLiteral("Line"), QStringLiteral("Name"), QStringLiteral("Reason")});

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    // The people grid gets three parts of any extra height for each one part the refused grid
    // gets.
    layout->addWidget(grdPeople, 3);
    layout->addWidget(lblRefused);
    layout->addWidget(grdRefused, 1);
    layout->addLayout(buttons);
}

void TfmVCardImport::setPlan(const books::VCardImporter::Plan& plan, const QString& fileName)
{
    plan_ = plan;
    // Every card in the file is either planned or refused, so the total is the sum; with 3 people
    // and 1 refused the summary reads: "x.vcf" holds 4 cards: 3 to import, 1 not imported (listed
    // below). OK adds them to the address book.
    const qsizetype cards = plan.people.size() + plan.refused.size();
    QString summary = QStringLiteral("\"%1\" holds %2 card%3: %4 to import")
                          .arg(fileName)
                          .arg(cards)
                          .arg(cards == 1 ? QString() : QStringLiteral("s"))
                          .arg(plan.people.size());
    if (!plan.refused.isEmpty())
        summary += QStringLiteral(", %1 not imported (listed below)").arg(plan.refused.size());
    // The hint about OK appears only when there is someone to add.
    summary +=
        plan.people.isEmpty() ? QStringLiteral(".") : QStringLiteral(". OK adds them to the address book.");
    lblSummary->setText(summary);

    grdPeople->setRowCount(int(plan.people.size()));
    for (int row = 0; row < plan.people.size(); ++row) {
        const books::VCardImporter::Planned& entry = plan.people[row];
        const books::VCardPerson& p = entry.person;
        // The home number is shown when present; the work number only when the home number is
        // empty.
        QString phone = p.homePh.isEmpty() ? p.workPh : p.homePh;
        fill(grdPeople, row,
             {QString::number(entry.card), p.displayName(), phone, p.email, day(p.birthDate),
              entry.keptInNotes.join(QStringLiteral(", "))});
    }
    grdRefused->setRowCount(int(plan.refused.size()));
    for (int row = 0; row < plan.refused.size(); ++row) {
        const books::VCardImporter::Refused& refused = plan.refused[row];
        fill(grdRefused, row,
             {QString::number(refused.card), QString::number(refused.line), refused.name, refused.reason});
    }
    // Columns first size to their contents, then every column but the last is capped at 200
    // pixels; the last one stretches to fill the rest.
    for (QTableWidget* grid : {grdPeople, grdRefused}) {
        grid->resizeColumnsToContents();
        for (int column = 0; column < grid->columnCount() - 1; ++column)
            grid->setColumnWidth(column, qMin(grid->columnWidth(column), 200));
    }
    // With no refused cards, the refused label and grid are hidden.
    lblRefused->setVisible(!plan.refused.isEmpty());
    grdRefused->setVisible(!plan.refused.isEmpty());
    // With nobody to import, OK is disabled and focus goes to Cancel; otherwise focus goes to OK.
    btnOK->setEnabled(!plan.people.isEmpty());
    (plan.people.isEmpty() ? btnCancel : btnOK)->setFocus();
}
