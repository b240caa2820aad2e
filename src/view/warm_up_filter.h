#pragma once
// The results browser's engine is started early on an empty page, so that the first search shows
// without the engine's start-up. That page is no navigation of the user's: this keeps its events
// away from the handlers. Window thread only.

#include <string_view>

namespace sousuo {

class WarmUpFilter {
public:
    /// The empty start page has been asked for, unless a real navigation came first.
    void warmUpStarted();
    /// A real navigation has been asked for: from now on every event is reported, a completion
    /// of the empty page included (a new-window request may open it) once the start page can no
    /// longer complete.
    void navigationStarted();

    /// Whether a status text or a new-window request is reported.
    bool reportsEvents() const { return navigated_; }
    /// Whether the completion of a navigation to this address is reported.
    bool reportsCompletion(std::string_view address);

    /// The address of the empty start page.
    static constexpr std::string_view WarmUpAddress = "about:blank";

private:
    bool warmingUp_ = false;  // the empty start page may still complete
    bool navigated_ = false;  // events are reported from the first real navigation on
};

}  // namespace sousuo
