#include "search/warm_up_filter.h"

namespace sousuo {

void WarmUpFilter::warmUpStarted() {
    if (!navigated_) warmingUp_ = true;
}

void WarmUpFilter::navigationStarted() {
    navigated_ = true;
    // The start page may never complete once a search has replaced it; a later completion of the
    // empty address is then one of the user's.
    warmingUp_ = false;
}

bool WarmUpFilter::reportsCompletion(std::string_view address) {
    if (warmingUp_ && address == WarmUpAddress) {
        warmingUp_ = false;
        return false;
    }
    return navigated_;
}

}  // namespace sousuo
