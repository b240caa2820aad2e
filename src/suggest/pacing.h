#pragma once
// When a typed key asks the server: the first key after a pause at once, so that the rows come
// quickly; the keys of a burst only once the typing has been quiet for a moment, and never more
// often than the server's fair share. Times come from the caller, so tests run on a fake clock.

#include <chrono>
#include <optional>

namespace sousuo::suggest {

class Pacing {
public:
    using Clock = std::chrono::steady_clock;
    using Time = Clock::time_point;

    /// A key after this much quiet starts a burst and asks at once; within a burst, the ask waits
    /// for this much quiet after the last key.
    static constexpr std::chrono::milliseconds Quiet{80};
    /// The shortest time between two asks.
    static constexpr std::chrono::milliseconds MinInterval{100};

    /// A key changed the text at `now`. Gives when to ask (now, or later).
    Time keyTyped(Time now);
    /// True when an ask is due at `now`; it is then taken (and counts as sent). The caller checks
    /// at the time keyTyped gave, and again at the next one.
    bool takeDue(Time now);
    /// When the waiting ask is due; nothing when none waits.
    std::optional<Time> due() const { return due_; }
    /// Forgets the waiting ask (the list closed, the text became one that is never sent).
    void cancel() { due_.reset(); }

private:
    std::optional<Time> due_;
    std::optional<Time> lastKey_;
    std::optional<Time> lastAsk_;
};

}  // namespace sousuo::suggest
