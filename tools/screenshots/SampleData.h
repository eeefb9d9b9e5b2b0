#pragma once

class TdataMod;

// Fills the open tables of a data module with a small household: the Options record, lookup values,
// inventory items, recipes and a little of every other book.
void fillSampleData(TdataMod& data);
