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

} // namespace dw
