#include "view/load_watch.h"

namespace sousuo {

void LoadWatch::loadStarted(Clock::time_point now) {
    // A stop is the process's, not the load's: it lasts until the process shows a sign of life
    // or ends. An open question of the last load is still waited for.
    loading_ = true;
    lastSign_ = now;
}

void LoadWatch::loadEnded() {
    loading_ = false;
    asking_ = false;
    stalled_ = false;
}

bool LoadWatch::progressed(Clock::time_point now) {
    lastSign_ = now;
    const bool wasStalled = stalled_;
    stalled_ = false;
    return wasStalled;
}

bool LoadWatch::answered(Clock::time_point now) {
    asking_ = false;
    return progressed(now);
}

LoadWatch::Step LoadWatch::check(Clock::time_point now) {
    if (!loading_ || stalled_) return Step::none;
    const auto quiet = now - lastSign_;
    if (quiet >= StallLimit) {
        stalled_ = true;
        return Step::stalled;
    }
    if (!asking_ && quiet >= PingInterval) {
        asking_ = true;
        return Step::ping;
    }
    return Step::none;
}

}  // namespace sousuo
