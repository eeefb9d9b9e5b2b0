/*
 * Previews a CSV file and then imports it into a record book through CsvImporter. The constructor
 * reads the first PreviewRows rows into preview_ and shows each column with the field it fills. OK
 * runs the import on the GUI thread; its progress observer pumps events so that Cancel or closing
 * the window can set cancelRequested_, which the observer hands back to the importer as a request
 * to stop. running_ and ran_ let the import run only once and decide whether closing counts as
 * accepted. addImportAction is the way in: it puts the action on a grid and, when chosen, asks for
 * a file and runs this dialog modally.
 */
#include "scrCsvImport.h"

#include "base/Error.h"
#include "dmDwell.h"
#include "engine/DataSource.h"
#include "engine/Field.h"
#include "engine/Messages.h"
#include "kit/ActionGuard.h"
#include "kit/DBGrid.h"
#include "kit/DialogService.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using Use = books::CsvImporter::ColumnUse;

// The second line of a column's title: what the column fills in.
QString useText(const books::CsvImporter::Column& column)
{
    // column.field is read only for Use::Field; any other value, including one outside the listed
    // cases, falls through to the text after the switch.
    switch (column.use) {
    case Use::Field:
        return QStringLiteral("\u2192 ") + column.field->fieldName();
    case Use::SetByProgram:
        return QStringLiteral("(numbered or set by the program)");
    case Use::NotImported:
        return QStringLiteral("(not imported)");
    case Use::Duplicate:
        return QStringLiteral("(repeated column, not read)");
    case Use::NoField:
        break;
    }
    return QStringLiteral("(matches no field)");
}

QString rows(int count)
{
    // 1 gives "1 row", while 0 gives "0 rows" and 3 gives "3 rows".
    return count == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(count);
}

} // namespace

TfmCsvImport::TfmCsvImport(books::CsvBook book, const QString& path, QWidget* parent)
    : QDialog(parent), importer_(std::move(book)), path_(path)
{
    setObjectName(QStringLiteral("fmCsvImport"));
    setWindowTitle(QStringLiteral("Import from CSV - %1").arg(importer_.book().caption));
    resize(720, 480);

    lblFile = new QLabel(this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    // The name says which file it is; the folder, often long, is there when the mouse rests on it.
    lblFile->setText(QStringLiteral("File: %1").arg(QFileInfo(path).fileName()));
    lblFile->setToolTip(QDir::toNativeSeparators(path));
    lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblColumns = new QLabel(this);
    lblColumns->setObjectName(QStringLiteral("lblColumns"));
    lblColumns->setWordWrap(true);
    grdPreview = new QTableWidget(this);
    grdPreview->setObjectName(QStringLiteral("grdPreview"));
    grdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPreview->setWordWrap(false);
    lblUnmatched = new QLabel(this);
    lblUnmatched->setObjectName(QStringLiteral("lblUnmatched"));
    lblUnmatched->setWordWrap(true);
    pbImport = new QProgressBar(this);
    pbImport->setObjectName(QStringLiteral("pbImport"));
    // The observer maps done/total onto 0 to 1000, so the bar moves in steps of a tenth of a
    // percent.
    pbImport->setRange(0, 1000);
    pbImport->setVisible(false);
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    lblResult->setVisible(false);
    lvRefused = new QTreeWidget(this);
    lvRefused->setObjectName(QStringLiteral("lvRefused"));
    lvRefused->setHeaderLabels({QStringLiteral("Line"), QStringLiteral("Why the row was refused")});
    lvRefused->setRootIsDecorated(false);
    lvRefused->setColumnWidth(0, 70);
    lvRefused->setVisible(false);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFile);
    layout->addWidget(lblColumns);
    layout->addWidget(grdPreview, 2);
    layout->addWidget(lblUnmatched);
    layout->addWidget(pbImport);
    layout->addWidget(lblResult);
    layout->addWidget(lvRefused, 1);
    layout->addLayout(buttons);

    dw::connectGuarded(btnOK, &QPushButton::clicked, this, &TfmCsvImport::btnOKClick);
    dw::connectGuarded(btnCancel, &QPushButton::clicked, this, &TfmCsvImport::btnCancelClick);

    // A file that cannot be imported still yields a preview, with the reason in preview_.error.
    preview_ = importer_.preview(path, PreviewRows);
    showPreview();
}

void TfmCsvImport::showPreview()
{
    const int columns = int(preview_.columns.size());
    grdPreview->setColumnCount(columns);
    grdPreview->setRowCount(int(preview_.rows.size()));
    for (int c = 0; c < columns; ++c) {
        const books::CsvImporter::Column& column = preview_.columns[c];
        auto* title = new QTableWidgetItem(column.name + QLatin1Char('\n') + useText(column));
        if (column.use != Use::Field)
            title->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        grdPreview->setHorizontalHeaderItem(c, title);
    }
    for (int r = 0; r < preview_.rows.size(); ++r) {
        // A value may hold line breaks, so the header shows the row's file line from
        // preview_.lines rather than its index.
        grdPreview->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(preview_.lines[r])));
        const QStringList& values = preview_.rows[r];
        // Values past the header's column count are dropped, and a short row leaves its last cells
        // empty.
        for (int c = 0; c < values.size() && c < columns; ++c) {
            QString shown = values[c];
            // Line breaks show as an arrow sign and carriage returns are dropped, keeping each
            // cell on one line; at most 200 characters are shown.
            shown.replace(QLatin1Char('\n'), QChar(0x21B5)).remove(QLatin1Char('\r'));
            grdPreview->setItem(r, c, new QTableWidgetItem(shown.left(200)));
        }
    }
    grdPreview->resizeColumnsToContents();
    // Columns are sized to their contents first and then capped at 240 pixels.
    for (int c = 0; c < columns; ++c)
        grdPreview->setColumnWidth(c, std::min(grdPreview->columnWidth(c), 240));

    lblColumns->setText(
        QStringLiteral("The columns of the file, each above the field of %1 it fills, and the "
                       "first rows of the file (by line):")
            .arg(importer_.book().caption));
    // An error disables OK, so only Cancel is left.
    if (!preview_.error.isEmpty()) {
        lblUnmatched->setText(QStringLiteral("This file cannot be imported. %1").arg(preview_.error));
        btnOK->setEnabled(false);
    } else if (preview_.unmatched.isEmpty()) {
        lblUnmatched->setText(QStringLiteral("Every column matches a field."));
    } else {
        lblUnmatched->setText(QStringLiteral("Columns that match no field and are not imported: %1")
                                  .arg(preview_.unmatched.join(QStringLiteral(", "))));
    }
}

void TfmCsvImport::btnOKClick()
{
    // Ignores an OK that arrives while processEvents is running the import, or after it has run.
    if (running_ || ran_)
        return;
    running_ = true;
    cancelRequested_ = false;
    btnOK->setEnabled(false);
    pbImport->setValue(0);
    pbImport->setVisible(true);
    importer_.setProgressObserver([this](qint64 done, qint64 total) {
        // For example, 250 done of 1000 puts the bar at 250; a total of 0 fills it.
        pbImport->setValue(total > 0 ? int(done * 1000 / total) : 1000);
        QApplication::processEvents(); // keeps the window painted and lets Cancel through
        return !cancelRequested_;
    });
    try {
        result_ = importer_.run(path_);
    } catch (...) {
        // Restores the window so OK can be tried again, then lets the exception carry on to the
        // caller.
        running_ = false;
        btnOK->setEnabled(true);
        pbImport->setVisible(false);
        throw;
    }
    running_ = false;
    ran_ = true;
    pbImport->setVisible(false);
    if (result_.cancelled) {
        // Calls the base reject directly: with ran_ now set, the override would accept whenever
        // result_.written() held.
        QDialog::reject();
        return;
    }
    showResult();
    // The error is shown both in the result label and in a message box.
    if (!result_.error.isEmpty())
        dw::DialogService::error(QStringLiteral("Nothing was imported.\n%1").arg(result_.error), this);
}

void TfmCsvImport::showResult()
{
    btnOK->setVisible(false);
    btnCancel->setText(QStringLiteral("Close"));
    lblResult->setVisible(true);
    if (!result_.error.isEmpty()) {
        lblResult->setText(QStringLiteral("Nothing was imported. %1").arg(result_.error));
        return;
    }
    lblResult->setText(QStringLiteral("%1 imported into %2, %3 refused.")
                           .arg(rows(result_.imported), importer_.book().caption)
                           .arg(result_.refused.size()));
    lvRefused->setVisible(!result_.refused.isEmpty());
    // A file refused row by row (the wrong book's file, say) would bury the window under its list;
    // the first rows tell what is wrong.
    QList<QTreeWidgetItem*> items;
    for (const books::CsvImporter::Refusal& refusal : result_.refused) {
        // For example, 1500 refusals list the first 1000 and then "... and 500 more".
        if (items.size() == RefusalsListed) {
            items << new QTreeWidgetItem(
                {QString(), QStringLiteral("... and %1 more").arg(result_.refused.size() - RefusalsListed)});
            break;
        }
        items << new QTreeWidgetItem({QString::number(refusal.line), refusal.reason});
    }
    lvRefused->addTopLevelItems(items);
}

void TfmCsvImport::btnCancelClick()
{
    // After a run the button reads Close and always accepts, whatever was imported.
    if (ran_)
        accept();
    else
        reject();
}

void TfmCsvImport::reject()
{
    // Closing the window while the rows go in cancels the import, which then rolls back.
    if (running_) {
        // Only raises the flag; the observer returns false at its next call and the run ends
        // inside btnOKClick.
        cancelRequested_ = true;
        return;
    }
    // After a run, Escape or the window's close button still reports Accepted when rows were
    // written.
    if (ran_ && result_.written())
        accept();
    else
        QDialog::reject();
}

QAction* TfmCsvImport::addImportAction(dw::DBGrid* grid)
{
    auto* action = new QAction(QStringLiteral("Import from CSV\u2026"), grid);
    action->setObjectName(QStringLiteral("actImportCsv"));
    QObject::connect(action, &QAction::triggered, grid, [grid] {
        dw::guarded(
            [grid] {
                // The table is looked up at the moment of choice; no data module, no data source
                // or an inactive table throws inside dw::guarded.
                dw::Table* table = grid->dataSource() ? grid->dataSource()->dataSet() : nullptr;
                if (!dataMod || !table || !table->isActive())
                    throw dw::Error(QString::fromLatin1(dw::msg::ClosedDataset));
                books::CsvBook book = books::CsvImporter::bookFor(*dataMod, table);
                dw::FileRequest request;
                request.mode = dw::FileRequest::Mode::Open;
                request.caption = QStringLiteral("Import from CSV");
                request.filter = QStringLiteral("CSV files (*.csv);;All files (*)");
                const QString path = dw::DialogService::instance().file(grid->window(), request);
                // An empty path ends here, without opening the import window.
                if (path.isEmpty())
                    return;
                // The window exists only for the length of the modal run.
                TfmCsvImport window(std::move(book), path, grid->window());
                dw::DialogService::instance().runModal(window);
            },
            grid->window());
    });
    grid->addAction(action);
    return action;
}
