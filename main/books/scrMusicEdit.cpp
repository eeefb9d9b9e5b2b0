/*
 * Builds the album editor window: a navigator over the albums with extra Search and Close buttons,
 * an entry panel of captioned data-aware controls set out in two blocks, and a fixed-height bottom
 * panel. The entry controls are declared as a table in one FormBuilder kept in forms_, which
 * creates them by object name; the typed member pointers are then fetched back by those same
 * names. linkDataModule binds the navigator and every form in forms_ to the albums source and
 * hands the forms the data module as well. Three lookup buttons open lookup maintenance on the
 * artist, genre and media tables, and the close query asks about saving unsaved music changes.
 */
#include "scrMusicEdit.h"

#include "dmDwell.h"
#include "scrLookupMaint.h"

#include "kit/DBDatePicker.h"
#include "kit/DBEdit.h"
#include "kit/DBLookupCombo.h"
#include "kit/DBNavigator.h"
#include "kit/Glyphs.h"
#include "kit/LookupButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

TfmMusicEdit* fmMusicEdit = nullptr;

using dw::NavButton;
using Kind = dw::ControlKind;

namespace {

// Fetches a control the form created, by the object name given in its entry table, as a T.
template <class T> T* built(const dw::FormBuilder& form, const char* name)
{
    return form.control<T>(QString::fromLatin1(name));
}

// Width is the average character width times the count plus 16 pixels; with a 7-pixel average, 10
// characters give 7 * 10 + 16 = 86 pixels.
void fitToCharacters(QWidget* box, int characters)
{
    box->setFixedWidth(box->fontMetrics().averageCharWidth() * characters + 16);
}

} // namespace

TfmMusicEdit::TfmMusicEdit(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmMusicEdit"));
    setWindowTitle(QStringLiteral("Music/CD/Tape Edit"));
    resize(696, 480);

    wwDBNavigator1 = new dw::DBNavigator(this);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    wwDBNavigator1->setButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post,
                                NavButton::Cancel, NavButton::Refresh});
    // The search button is there, but no search is bound to it.
    wwDBNavigator1Search = wwDBNavigator1->addCustomButton(QStringLiteral("wwDBNavigator1Search"),
                                                           dw::glyphs::sharedImage(3, dw::glyphs::search()),
                                                           QStringLiteral("Search for Music"), [] {});
    wwDBNavigator1Close = wwDBNavigator1->addCustomButton(
        QStringLiteral("wwDBNavigator1Close"), dw::glyphs::sharedImage(1, dw::glyphs::close()),
        QStringLiteral("Close this Screen"), [this] { wwDBNavigator1CloseClick(); });
    // Matches the 41-pixel height of the browse window's button bar.
    wwDBNavigator1->setFixedHeight(41);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(213);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(wwDBNavigator1);
    // Only the entry panel stretches, so at the initial 480-pixel height it gets 480 - 41 - 213 =
    // 226 pixels.
    layout->addWidget(buildEntryPanel(), 1);
    layout->addWidget(pnlBottom);

    if (dataMod)
        linkDataModule();
}

TfmMusicEdit::~TfmMusicEdit()
{
    if (fmMusicEdit == this)
        fmMusicEdit = nullptr;
}

// Creates a lookup button with the given object name under parent and wires its click to the given
// member handler.
QToolButton* TfmMusicEdit::lookupButton(QWidget* parent, const char* name, void (TfmMusicEdit::*handler)())
{
    QToolButton* button = dw::createLookupButton(QString::fromLatin1(name), parent);
    dw::connectGuarded(button, &QToolButton::clicked, this, handler);
    return button;
}

QWidget* TfmMusicEdit::buildEntryPanel()
{
    pnlEntry = new QWidget(this);
    pnlEntry->setObjectName(QStringLiteral("pnlEntry"));
    // The form is kept in forms_ so that linkDataModule can bind it later.
    dw::FormBuilder& album = forms_.emplace_back(pnlEntry);
    // Each entry gives the caption, the control kind, the object name, the field, and for lookup
    // combos the data module source and field the choices come from.
    album.add({
        {"Album ID:", Kind::Edit, "fldAlbumID", "AlbumID", nullptr, ""},
        {"Title:", Kind::Edit, "fldTitle", "Title", nullptr, ""},
        {"Artist:", Kind::LookupCombo, "wwDBLookupComboDlg1", "Artist", {"dsArtist", "Artist", "Lookup"}, ""},
        {"Genre:", Kind::LookupCombo, "fldGenre", "Genre", {"dsGenre", "Genre", "Lookup"}, ""},
        {"Date Purch:", Kind::DatePicker, "fldDataPurch", "DatePurch", nullptr, ""},
        {"Cost:", Kind::Edit, "fldCost", "Cost", nullptr, ""},
        {"On Loan To:", Kind::Edit, "fldLocation", "Location", nullptr, ""},
        {"Year Released:", Kind::Edit, "wfldYearreleased", "YearReleased", nullptr, ""},
        {"Media:", Kind::LookupCombo, "fldMedia", "Media", {"dsMedia", "Media", "Lookup"}, ""},
        {"Label:", Kind::Edit, "fldLabel", "AlbumLabel", nullptr, ""},
        {"Album Catalog:", Kind::Edit, "fldAlbumcatalogNo", "AlbumCatalogNo", nullptr, ""},
    });
    // Each name here has to match an object name in the table above.
    fldAlbumID = built<dw::DBEdit>(album, "fldAlbumID");
    fldTitle = built<dw::DBEdit>(album, "fldTitle");
    wwDBLookupComboDlg1 = built<dw::DBLookupCombo>(album, "wwDBLookupComboDlg1");
    fldGenre = built<dw::DBLookupCombo>(album, "fldGenre");
    fldDataPurch = built<dw::DBDatePicker>(album, "fldDataPurch");
    fldCost = built<dw::DBEdit>(album, "fldCost");
    fldLocation = built<dw::DBEdit>(album, "fldLocation");
    wfldYearreleased = built<dw::DBEdit>(album, "wfldYearreleased");
    fldMedia = built<dw::DBLookupCombo>(album, "fldMedia");
    fldLabel = built<dw::DBEdit>(album, "fldLabel");
    fldAlbumcatalogNo = built<dw::DBEdit>(album, "fldAlbumcatalogNo");
    btnArtist = lookupButton(pnlEntry, "btnArtist", &TfmMusicEdit::btnArtistClick);
    btnGenre = lookupButton(pnlEntry, "btnGenre", &TfmMusicEdit::btnGenreClick);
    btnMedia = lookupButton(pnlEntry, "btnMedia", &TfmMusicEdit::btnMediaClick);
    // Cost is shown with two decimal places.
    fldCost->setDecimals(2);

    // Widths are in characters, passed through fitToCharacters.
    fitToCharacters(fldAlbumID, 10);
    fitToCharacters(fldDataPurch, 14);
    fitToCharacters(fldCost, 12);
    fitToCharacters(fldLocation, 17);
    fitToCharacters(wfldYearreleased, 6);
    fitToCharacters(fldMedia, 22);
    fitToCharacters(fldLabel, 22);
    fitToCharacters(fldAlbumcatalogNo, 22);

    auto* grid = new QGridLayout(pnlEntry);
    grid->setContentsMargins(12, 10, 12, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    // The left block takes rows 0 to 6 starting at column 0, the right block rows 0 to 3 starting
    // at column 3; the three lookup buttons go beside their combos.
    album.placeRow(grid, 0, 0, QStringLiteral("fldAlbumID"));
    album.placeRow(grid, 1, 0, QStringLiteral("fldTitle"));
    album.placeRow(grid, 2, 0, QStringLiteral("wwDBLookupComboDlg1"), btnArtist);
    album.placeRow(grid, 3, 0, QStringLiteral("fldGenre"), btnGenre);
    album.placeRow(grid, 4, 0, QStringLiteral("fldDataPurch"));
    album.placeRow(grid, 5, 0, QStringLiteral("fldCost"));
    album.placeRow(grid, 6, 0, QStringLiteral("fldLocation"));
    album.placeRow(grid, 0, 3, QStringLiteral("wfldYearreleased"));
    album.placeRow(grid, 1, 3, QStringLiteral("fldMedia"), btnMedia);
    album.placeRow(grid, 2, 3, QStringLiteral("fldLabel"));
    album.placeRow(grid, 3, 3, QStringLiteral("fldAlbumcatalogNo"));
    // Left alignment keeps these fixed-width boxes at the start of their cells instead of centred
    // in wider ones.
    for (QWidget* box :
         {fldAlbumID->widget(), fldDataPurch->widget(), fldCost->widget(), fldLocation->widget(),
          wfldYearreleased->widget(), fldMedia->widget(), fldLabel->widget(), fldAlbumcatalogNo->widget()})
        grid->setAlignment(box, Qt::AlignLeft);
    // Column 2, between the two blocks, is held at least 24 pixels wide.
    grid->setColumnMinimumWidth(2, 24);
    // The right-hand column keeps its boxes together, the media button close beside its combo.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(6, 1);
    // Row 7 lies below the last placed row and takes the spare height, so the rows stay packed at
    // the top.
    grid->setRowStretch(7, 1);
    return pnlEntry;
}

void TfmMusicEdit::linkDataModule()
{
    dw::DataSource* albums = dataMod ? dataMod->dsMusic : nullptr;
    wwDBNavigator1->setDataSource(albums);
    // Each form is bound to the albums source; the data module is passed along with it.
    for (dw::FormBuilder& form : forms_)
        form.bind(albums, dataMod);
}

void TfmMusicEdit::wwDBNavigator1CloseClick()
{
    close();
}

void TfmMusicEdit::btnArtistClick()
{
    // Each lookup handler does nothing unless both the lookup maintenance window and the data
    // module exist.
    if (fmLookupMaint && dataMod)
        fmLookupMaint->ShowLookupTable(QStringLiteral("Artist Lookup Table Maintenance"), dataMod->dsArtist);
}

void TfmMusicEdit::btnGenreClick()
{
    if (fmLookupMaint && dataMod)
        fmLookupMaint->ShowLookupTable(QStringLiteral("Genre Lookup Table Maintenance"), dataMod->dsGenre);
}

void TfmMusicEdit::btnMediaClick()
{
    // Captioned apart from the main window's "Music Media" command.
    if (fmLookupMaint && dataMod)
        fmLookupMaint->ShowLookupTable(QStringLiteral("Media Lookup Table Maintenance"), dataMod->dsMedia);
}

bool TfmMusicEdit::FormCloseQuery()
{
    // The music table is paired with SaveQuestion, or null when there is no data module, and the
    // result of closeQuery is returned as the answer to the close request.
    return closeQuery({{dataMod ? dataMod->tbMusic : nullptr, QString::fromLatin1(SaveQuestion)}});
}
