/*
 * Answers whether the interval has passed since the last true answer.
 */
#include "ProgressThrottle.h"

namespace dw {

bool ProgressThrottle::due()
{
    if (since_.isValid() && since_.elapsed() < intervalMs_)
        return false;
    since_.start();
    return true;
}

} // namespace dw
