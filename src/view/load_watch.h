#pragma once
// Whether the web process behind a load still answers. The engine notices a process that stopped
// answering only when it sends that process the user's input, so a load whose process stopped
// (or spins in a script) would wait for the user's next move. While a load is under way, the view
// asks its process a question that costs it nothing whenever the load has shown no sign of life
// for PingInterval; a load that has made no progress while its process has not answered for
// StallLimit counts as a page that stopped answering. Time comes in as an argument, so the rule
// runs without a clock. Main thread of the results helper.

#include <chrono>

namespace sousuo {

class LoadWatch {
public:
    using Clock = std::chrono::steady_clock;

    /// How long a load may show no sign of life (no progress, no answer) before it counts as
    /// stopped: well past a busy page's longest pause on a slow machine, and short enough that
    /// the user does not wait for it as for a dead view.
    static constexpr std::chrono::seconds StallLimit{10};
    /// How long a load shows no sign of life before its process is asked: a few questions per
    /// limit, each one a round trip to an idle process.
    static constexpr std::chrono::seconds PingInterval{2};

    enum class Step {
        none,     ///< nothing to do
        ping,     ///< ask the process; answered() when it answers
        stalled,  ///< the load has stopped: its process does not answer
    };

    /// A load has started (or another one took its place). A load called stalled stays so until
    /// its process shows a sign of life.
    void loadStarted(Clock::time_point now);
    /// The load finished, failed, or its process ended: nothing is watched until the next.
    void loadEnded();
    /// The load has made progress. True when it had been called stalled.
    bool progressed(Clock::time_point now);
    /// The process answered a question. True when the load had been called stalled.
    bool answered(Clock::time_point now);

    /// What to do now; called about once a second while watching(). Gives stalled once per
    /// stop, and ping only while no question is open.
    Step check(Clock::time_point now);

    bool watching() const { return loading_; }
    bool stalled() const { return stalled_; }

private:
    bool loading_ = false;
    bool asking_ = false;  // a question is open
    bool stalled_ = false;
    Clock::time_point lastSign_{};
};

}  // namespace sousuo
