#pragma once

class TdataMod;

// What the report layouts print beyond the windows' sample household: ingredients and directions of
// the recipes, books, coupons, an address book with a holiday-card list long enough for a second label
// sheet, medical records and the pictures of a second item.
void fillReportSampleData(TdataMod& data);
