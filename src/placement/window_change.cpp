#include "placement/window_change.h"

namespace sousuo {
namespace {

bool samePlace(const Rect& a, const Rect& b) { return a.left == b.left && a.top == b.top; }
bool sameSize(const Rect& a, const Rect& b) { return a.width == b.width && a.height == b.height; }

// Where the window stands neither at the target place nor at the target size, the two go one
// after the other, in the order no manager refuses: a window that shrinks keeps its corner and is
// then moved while small; one that grows is moved while small and then grows in place. Either way
// the window is never asked to stand large where only the small one fits.
WindowAsk firstOfTwo(const Rect& target, const Rect& stands) {
    const bool shrinks = target.width <= stands.width && target.height <= stands.height;
    return shrinks ? WindowAsk::resize : WindowAsk::move;
}

}  // namespace

WindowAsk WindowChange::start(const Rect& target, const Rect& stands, Clock::time_point now) {
    target_ = target;
    lastAnswer_.reset();
    deadline_ = now + Patience;
    underWay_ = stands != target;
    if (!underWay_) return WindowAsk::none;
    if (samePlace(stands, target)) return WindowAsk::resize;
    if (sameSize(stands, target)) return WindowAsk::move;
    return WindowAsk::moveAndResize;
}

WindowAsk WindowChange::answered(const Rect& stands, Clock::time_point now) {
    if (!underWay_) return WindowAsk::none;
    if (stands == target_ || now >= deadline_) {
        underWay_ = false;
        return WindowAsk::none;
    }
    const bool repeated = stands == lastAnswer_;
    lastAnswer_ = stands;
    if (repeated) return WindowAsk::none;
    if (sameSize(stands, target_)) return WindowAsk::move;
    if (samePlace(stands, target_)) return WindowAsk::resize;
    return firstOfTwo(target_, stands);
}

}  // namespace sousuo
