#pragma once
// What the results view does when its web process, or the helper that runs it, has ended: the
// first crash of a navigation loads the address again, later ends show the program's own page.
// Each of those starts a new process, so they are counted: a page (or a notice) that kills every
// process it is shown in gets a few of them per navigation, and then the view stays as it is
// until the user's next navigation. Window thread only.

#include "core/desktop.h"

namespace sousuo {

enum class AfterViewEnded {
    reopen,      ///< load the address again in a new process
    showNotice,  ///< show the program's own page saying that the page was ended
    stay,        ///< start nothing: this navigation has had its new processes
};

class ViewRecovery {
public:
    /// New processes one navigation may get after the first has ended.
    static constexpr int MaxRestarts = 3;

    /// A navigation of the program's. The user's (a search, a drop) starts a fresh count; the
    /// page's (its request for a new window) is part of the navigation that showed the page, so
    /// a page that keeps asking cannot keep its processes coming.
    void navigationStarted(NavigationOrigin origin);

    /// A process ended on its own (crashed) or was ended for not answering; haveAddress when
    /// there is an address it showed or was loading.
    AfterViewEnded processEnded(bool crashed, bool haveAddress);

    /// A process stopped answering while it loaded the program's navigation: whether a new one
    /// takes the navigation at once. Once per navigation, and only while restarts are left.
    bool mayRetryHung();

private:
    int restarts_ = 0;
    bool retried_ = false;  // the one new try after a crash or a hang has been made
};

}  // namespace sousuo
