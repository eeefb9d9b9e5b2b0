#pragma once

#include "kit/FormBuilder.h"
#include "kit/RecordWindow.h"

class QToolButton;

namespace dw {
class DBDatePicker;
class DBEdit;
class DBGrid;
class DBNavigator;
} // namespace dw

// The coupon organizer: a navigator, a grid of every coupon and an entry panel for the current one.
// The coupons are kept in the order they were entered: each new coupon takes the next number of the
// Options record's coupon counter, which the data module hands out and no window shows.
class TfmCoupon : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmCoupon(QWidget* parent = nullptr);
    ~TfmCoupon() override;

    // Binds the navigator, the grid and the entry panel to the data module's coupons, at creation when
    // the data module exists already, otherwise once it has been created.
    void linkDataModule();

    static constexpr const char* SaveQuestion = "Save changes to Coupons?";

    dw::DBNavigator* wwDBNavigator1;
    QToolButton* wwDBNavigator1Close;
    dw::DBGrid* wwDBGrid1;
    QWidget* pnlEntry;
    dw::DBEdit *wwDBEdit1, *wwDBEdit2, *wwDBEdit3, *wwDBEdit5, *wwDBEdit6, *wwDBEdit4;
    dw::DBDatePicker* wwDBDateTimePicker1;

public slots:
    void wwDBNavigator1CloseClick();
    bool FormCloseQuery() override;

private:
    QWidget* buildEntryPanel();

    dw::FormBuilders forms_;
};

extern TfmCoupon* fmCoupon;
