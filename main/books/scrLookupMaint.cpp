/*
 * Builds the lookup maintenance window, a navigator over a grid, and hands new rows to the lookup
 * edit window. ShowLookupTable points both the navigator and the grid at one lookup table's
 * source. The navigator's Insert first binds the edit window's panel to the grid's source and
 * shows it, so that window's OK and Cancel act on the row inserted here.
 */
#include "scrLookupMaint.h"

#include "scrLookupEdit.h"

#include "kit/DBGrid.h"
#include "kit/DBNavigator.h"
#include "kit/Glyphs.h"
#include "kit/RecordViewPanel.h"

#include <QVBoxLayout>

TfmLookupMaint* fmLookupMaint = nullptr;

using dw::NavButton;

TfmLookupMaint::TfmLookupMaint(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmLookupMaint"));
    setWindowTitle(QStringLiteral("Lookup Maintenance"));
    resize(378, 388);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    dbNav = new dw::DBNavigator(this);
    dbNav->setObjectName(QStringLiteral("dbNav"));
    dbNav->setButtons(
        {NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post, NavButton::Cancel});
    // Image 1 of the main window's image list; the kit's own door where there is no main window.
    QIcon closeGlyph = dw::glyphs::sharedImage(1);
    if (closeGlyph.isNull())
        closeGlyph = dw::glyphs::close();
    dbNav->addCustomButton(QStringLiteral("dbNavButton"), closeGlyph, QStringLiteral("Close this screen"),
                           [this] { dbNavButtonClick(); });
    dbNav->setFixedHeight(30);
    // Runs before the navigator's own action for a button. Only Insert is intercepted; the other
    // buttons act on the table alone.
    dbNav->setBeforeAction([this](NavButton kind) {
        if (kind == NavButton::Insert)
            dbNavInsertClick();
    });
    layout->addWidget(dbNav);

    dbGrid = new dw::DBGrid(this);
    dbGrid->setObjectName(QStringLiteral("dbGrid"));
    dbGrid->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(dbGrid, 1);
}

TfmLookupMaint::~TfmLookupMaint()
{
    if (fmLookupMaint == this)
        fmLookupMaint = nullptr;
}

void TfmLookupMaint::ShowLookupTable(const QString& caption, dw::DataSource* source)
{
    setWindowTitle(caption);
    // The grid is disabled while it and the navigator are pointed at the new source, and it is
    // enabled again once both share that source.
    dbGrid->setEnabled(false);
    dbNav->setDataSource(source);
    dbGrid->setDataSource(source);
    dbGrid->setEnabled(true);
    show();
    raise();
    activateWindow();
}

void TfmLookupMaint::dbNavInsertClick()
{
    if (!fmLookupEdit)
        return;
    // The grid's source is also the navigator's, as ShowLookupTable set both, so the edit window's
    // fields show the row being inserted here.
    fmLookupEdit->rvLookup->setDataSource(dbGrid->dataSource());
    fmLookupEdit->show();
    fmLookupEdit->raise();
    fmLookupEdit->activateWindow();
    const QList<QWidget*> controls = fmLookupEdit->rvLookup->controls();
    // A source without fields leaves the panel with no controls, so focus is set only when there
    // is at least one.
    if (!controls.isEmpty())
        controls.first()->setFocus();
}

void TfmLookupMaint::dbNavButtonClick()
{
    close();
}
