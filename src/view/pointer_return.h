#pragma once
// Whether the pointer coming into the strip is a sign that a search is coming: it is when the
// pointer had been outside the strip for a while. When the strip opens the pointer may simply
// rest where it appears, so the strip counts as just left at that moment. Window thread only.

#include <chrono>
#include <optional>

namespace sousuo {

class PointerReturn {
public:
    using Clock = std::chrono::steady_clock;
    /// How long the pointer must have been away.
    static constexpr std::chrono::milliseconds Away{1000};

    /// The strip has appeared on the screen.
    void shown(Clock::time_point now) { outsideSince_ = now; }
    /// The pointer has left the strip.
    void left(Clock::time_point now) { outsideSince_ = now; }
    /// The pointer has come into the strip; true when that is a sign of a coming search.
    bool entered(Clock::time_point now);

private:
    std::optional<Clock::time_point> outsideSince_;  // none: inside, or not shown yet
};

}  // namespace sousuo
