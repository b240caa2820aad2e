/*
 * Keeps the last key, the last ask and the waiting ask, so that keyTyped can schedule an ask and
 * takeDue can release it once.
 */
#include "suggest/pacing.h"

#include <algorithm>

namespace sousuo::suggest {

Pacing::Time Pacing::keyTyped(Time now) {
    const bool afterPause = !lastKey_ || now - *lastKey_ >= Quiet;
    lastKey_ = now;
    Time when = afterPause ? now : now + Quiet;
    // Example: last ask at 0 ms, a key after a pause at 50 ms gives 100 ms, not 50.
    if (lastAsk_) when = std::max(when, *lastAsk_ + MinInterval);
    due_ = when;
    return when;
}

bool Pacing::takeDue(Time now) {
    if (!due_ || now < *due_) return false;
    due_.reset();
    lastAsk_ = now;
    return true;
}

}  // namespace sousuo::suggest
