#pragma once

class QWidget;

namespace dw {

// The question the grid and the navigator ask before deleting a row.
inline const char* const DeleteRecordQuestion = "Delete record?";

// Asks "Delete record?" through the dialog service; true when the user agrees (OK or Yes).
bool confirmDelete(QWidget* parent = nullptr);

} // namespace dw
