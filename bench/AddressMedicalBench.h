#pragma once

#include <QString>

#include <functional>

// The address book and the medical records of a large household, for books_bench: 10,000 people with
// five holiday-card years each, and 500 medical records with ten doctors, medications, history entries
// and contacts each, the doctors being people of the address book.
namespace addressmedical {

// Prints one figure against its target; true when the target is met.
using Report = std::function<bool(const char* what, double ms, double target, const char* detail)>;

// Fills the tables in the program directory before the windows are created.
void fill(const QString& programDirectory);
// With the windows created: opening the address book, the medical records and the checklist, and
// moving to the next person in each with the details following. True when every target is met.
bool measure(const Report& report);

} // namespace addressmedical
