#include "Messages.h"

namespace dw::msg {

QString rangeError(double value, const QString& field, double low, double high)
{
    // The %g shape matches what users of the record books have always been shown.
    return QString::asprintf("%g is not a valid value for field '%s'. The allowed range is %g to %g", value,
                             field.toLocal8Bit().constData(), low, high);
}

} // namespace dw::msg
