/*
 * Maps a field's type to a control kind and builds the matching data-aware widget;
 * createControlFor chains the two, so a caller needs only the field.
 */
#include "ControlFactory.h"

#include "DBCheckBox.h"
#include "DBComboBox.h"
#include "DBDatePicker.h"
#include "DBEdit.h"
#include "DBLookupCombo.h"
#include "DBMemo.h"
#include "DBRichEdit.h"
#include "PictureView.h"
#include "engine/Field.h"

namespace dw {

ControlKind controlKindFor(FieldType type, MemoStyle memo)
{
    switch (type) {
    case FieldType::Memo:
        return memo == MemoStyle::Rich ? ControlKind::RichEdit : ControlKind::Memo;
    case FieldType::Logical:
        return ControlKind::CheckBox;
    case FieldType::Date:
        return ControlKind::DatePicker;
    case FieldType::Blob:
        return ControlKind::Picture;
    // Alpha, number, money and short fall out of the switch to the edit box below.
    case FieldType::Alpha:
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Short:
        break;
    }
    return ControlKind::Edit;
}

DataControl* createControl(ControlKind kind, QWidget* parent)
{
    switch (kind) {
    case ControlKind::Edit:
        return new DBEdit(parent);
    case ControlKind::Memo:
        return new DBMemo(parent);
    case ControlKind::RichEdit:
        return new DBRichEdit(parent);
    case ControlKind::CheckBox:
        return new DBCheckBox(parent);
    case ControlKind::DatePicker:
        return new DBDatePicker(parent);
    // controlKindFor never picks the lookup or combo box; a caller must ask for these kinds by
    // name.
    case ControlKind::LookupCombo:
        return new DBLookupCombo(parent);
    case ControlKind::ComboBox:
        return new DBComboBox(parent);
    case ControlKind::Picture:
        return new PictureView(parent);
    }
    // Reached only for a kind value outside the enum, which then gets a plain edit box.
    return new DBEdit(parent);
}

DataControl* createControlFor(const Field& field, QWidget* parent, MemoStyle memo)
{
    return createControl(controlKindFor(field.type(), memo), parent);
}

} // namespace dw
