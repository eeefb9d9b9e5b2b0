#pragma once

#include <QString>
#include <stdexcept>

namespace dw {

// Every engine, file and archive operation that fails throws this, carrying the text shown to the user.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// The engine's own refusal texts, in one place so that callers and tests compare against the same words.
namespace msg {
inline const char* const ClosedDataset = "Cannot perform this operation on a closed dataset";
inline const char* const NotEditing = "Dataset not in edit or insert mode";
inline const char* const EmptyDataset = "Cannot perform this operation on an empty dataset";
inline const char* const KeyViolation = "Key violation.";
inline const char* const RequiredField = "Field '%1' must have a value";
QString rangeError(double value, const QString& field, double low, double high);
} // namespace msg

} // namespace dw
