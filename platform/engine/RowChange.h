#pragma once

namespace dw {

// One row's change in a table's view, told to views that follow the rows one by one instead of
// reading them all again. Places are 0-based rows of the view.
struct RowChange
{
    enum Kind { Updated, Inserted, Removed, Moved };
    Kind kind = Updated;
    int from = -1;           // the row's place before (Updated, Removed, Moved)
    int to = -1;             // its place after (Updated, Inserted, Moved)
    bool fromNewRow = false; // the row is the new row that was being inserted, now posted
};

} // namespace dw
