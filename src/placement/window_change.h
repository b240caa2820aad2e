#pragma once
// How a change of the window's size and place is asked of the window manager, and whether its
// answer is the one asked for. The platform layer gathers the program's writes of one turn into
// one target, sends the asks this gives and reports every answer (the window as it then stands);
// nothing here touches a window. Window thread.

#include <chrono>
#include <optional>

#include "core/geometry.h"

namespace sousuo {

/// What to ask of the window manager next.
enum class WindowAsk {
    none,           // nothing: the window stands as asked, or the check is over
    moveAndResize,  // place and size in one request
    move,           // the place alone, at the size the window has
    resize,         // the size alone, keeping the top-left corner
};

class WindowChange {
public:
    using Clock = std::chrono::steady_clock;
    /// How long the answers are checked against the target before the manager's last answer is
    /// taken as its word.
    static constexpr std::chrono::milliseconds Patience{2000};

    /// A new target while the window stands at `stands` (the window's place and size in screen
    /// pixels, as every rectangle here): gives the first ask, place and size together when both
    /// change. Replaces a change still under way.
    WindowAsk start(const Rect& target, const Rect& stands, Clock::time_point now);

    /// An answer of the window manager: the window now stands there. Gives what to ask next.
    /// An answer that repeats the one before is not asked about again: the manager keeps to its
    /// word, or the answer to the last ask is still to come. The check ends when the answer is
    /// the target or once Patience has passed since the start; there is no count of asks.
    WindowAsk answered(const Rect& stands, Clock::time_point now);

    /// Ends the check: the deadline has passed without an answer, or the user moves the window.
    void end() { underWay_ = false; }

    /// True while answers are checked against the target.
    bool underWay() const { return underWay_; }
    const Rect& target() const { return target_; }
    /// When the check ends at the latest.
    Clock::time_point deadline() const { return deadline_; }

private:
    Rect target_;
    std::optional<Rect> lastAnswer_;
    Clock::time_point deadline_;
    bool underWay_ = false;
};

}  // namespace sousuo
