#include "view/warm_up_filter.h"

namespace sousuo {

void WarmUpFilter::warmUpStarted() {
    if (!navigated_) warmingUp_ = true;
}

void WarmUpFilter::navigationStarted() { navigated_ = true; }

bool WarmUpFilter::reportsCompletion(std::string_view address) {
    if (warmingUp_) {
        // The start page's completion may still arrive after a search has been asked for: it is
        // not the search's. A search may also replace the start page before that completes, so
        // the first completion of any other address ends the warm-up: a later empty address is
        // then one of the user's.
        warmingUp_ = false;
        if (address == WarmUpAddress) return false;
    }
    return navigated_;
}

}  // namespace sousuo
