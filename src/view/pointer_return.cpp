/*
 * Entering counts as a sign only after Away outside; each entry clears the time.
 */
#include "view/pointer_return.h"

namespace sousuo {

bool PointerReturn::entered(Clock::time_point now) {
    const bool sign = outsideSince_ && now - *outsideSince_ >= Away;
    outsideSince_.reset();
    return sign;
}

}  // namespace sousuo
