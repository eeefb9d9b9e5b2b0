#pragma once

#include "kit/FormBuilder.h"
#include "kit/RecordWindow.h"

class QToolButton;

namespace dw {
class DBDatePicker;
class DBEdit;
class DBLookupCombo;
class DBNavigator;
} // namespace dw

// The music editor: one album at a time, in two columns, on the album table that the browse window
// shows, so both windows stand on the same album. The album ID is the key and is typed by the user.
// The buttons beside the artist, genre and media combos open the lookup maintenance window on their
// tables.
class TfmMusicEdit : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmMusicEdit(QWidget* parent = nullptr);
    ~TfmMusicEdit() override;

    // Binds the navigator and the entry panel to the data module's albums, at creation when the data
    // module exists already, otherwise once it has been created.
    void linkDataModule();

    static constexpr const char* SaveQuestion = "Save changes to Music/CD?";

    dw::DBNavigator* wwDBNavigator1;
    QToolButton *wwDBNavigator1Search, *wwDBNavigator1Close;
    QWidget* pnlEntry;
    dw::DBEdit *fldAlbumID, *fldTitle, *fldCost, *fldLocation;
    dw::DBLookupCombo *wwDBLookupComboDlg1, *fldGenre, *fldMedia;
    QToolButton *btnArtist, *btnGenre, *btnMedia;
    dw::DBDatePicker* fldDataPurch;
    dw::DBEdit *wfldYearreleased, *fldLabel, *fldAlbumcatalogNo;
    QWidget* pnlBottom;

public slots:
    void wwDBNavigator1CloseClick();
    void btnArtistClick();
    void btnGenreClick();
    void btnMediaClick();
    bool FormCloseQuery() override;

private:
    QWidget* buildEntryPanel();
    QToolButton* lookupButton(QWidget* parent, const char* name, void (TfmMusicEdit::*handler)());

    dw::FormBuilders forms_;
};

extern TfmMusicEdit* fmMusicEdit;
