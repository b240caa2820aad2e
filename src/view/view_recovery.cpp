/*
 * Counts new processes per user navigation; an ended process and a hung one both draw on the same
 * count and the single retry.
 */
#include "view/view_recovery.h"

namespace sousuo {

void ViewRecovery::navigationStarted(NavigationOrigin origin) {
    if (origin != NavigationOrigin::user) return;
    restarts_ = 0;
    retried_ = false;
}

AfterViewEnded ViewRecovery::processEnded(bool crashed, bool haveAddress) {
    if (restarts_ >= MaxRestarts) return AfterViewEnded::stay;
    ++restarts_;
    // A crash with no address, or one after the single retry, gets the notice instead.
    if (crashed && haveAddress && !retried_) {
        retried_ = true;
        return AfterViewEnded::reopen;
    }
    return AfterViewEnded::showNotice;
}

bool ViewRecovery::mayRetryHung() {
    if (retried_ || restarts_ >= MaxRestarts) return false;
    retried_ = true;
    ++restarts_;
    return true;
}

}  // namespace sousuo
