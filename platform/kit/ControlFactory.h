#pragma once

#include "engine/TableDef.h"

class QWidget;

namespace dw {

class DataControl;
class Field;

// The kinds of data-aware control that the windows place on their fields.
enum class ControlKind {
    Edit,        // single-line box (DBEdit)
    Memo,        // plain multi-line text (DBMemo)
    RichEdit,    // formatted text (DBRichEdit)
    CheckBox,    // DBCheckBox
    DatePicker,  // box with a drop-down calendar (DBDatePicker)
    LookupCombo, // box with a pick list from a lookup table (DBLookupCombo)
    ComboBox,    // fixed list (DBComboBox)
    Picture,     // picture of a blob field (PictureView)
};

// How a memo field is shown: as plain text or as formatted text.
enum class MemoStyle { Plain, Rich };

// The control that shows a field of this type: alpha and numbers an edit box, memo a memo or a rich
// edit as asked, logical a check box, date a date picker, blob a picture.
ControlKind controlKindFor(FieldType type, MemoStyle memo = MemoStyle::Plain);

// A new, unbound control of the kind.
DataControl* createControl(ControlKind kind, QWidget* parent = nullptr);
// A new, unbound control for a field of this type.
DataControl* createControlFor(const Field& field, QWidget* parent = nullptr,
                              MemoStyle memo = MemoStyle::Plain);

} // namespace dw
