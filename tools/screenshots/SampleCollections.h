#pragma once

class TdataMod;

// Fills the book collection, the music collection and the coupon organizer of an open data module
// with a household's worth of rows, after fillSampleData has filled the lookup tables.
void fillSampleCollections(TdataMod& data);
