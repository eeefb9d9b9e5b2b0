#pragma once

#include "base/Error.h"

namespace dw {

// The engine's own refusal texts, in one place so that callers and tests compare against the same words.
namespace msg {
inline const char* const ClosedDataset = "Cannot perform this operation on a closed dataset";
inline const char* const NotEditing = "Dataset not in edit or insert mode";
inline const char* const EmptyDataset = "Cannot perform this operation on an empty dataset";
inline const char* const KeyViolation = "Key violation.";
inline const char* const RequiredField = "Field '%1' must have a value";
inline const char* const RecordChanged = "The record was changed by another program.";
inline const char* const RecordDeleted = "The record was deleted by another program.";
QString rangeError(double value, const QString& field, double low, double high);
} // namespace msg

} // namespace dw
