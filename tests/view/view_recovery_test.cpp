// The results view after its process ended: one reload per navigation, then the program's own
// page, and never more than a few new processes for one navigation.

#include "view/view_recovery.h"

#include <gtest/gtest.h>

#include <vector>

namespace sousuo {
namespace {

using Step = AfterViewEnded;

struct Ended {
    bool crashed;
    bool haveAddress;
};

TEST(ViewRecovery, AnswersEachEndOfOneNavigation) {
    const struct {
        const char* name;
        std::vector<Ended> ends;
        std::vector<Step> steps;
    } cases[] = {
        {"a crash reloads once, then notices",
         {{true, true}, {true, true}},
         {Step::reopen, Step::showNotice}},
        {"ended for not answering: the notice",
         {{false, true}, {true, true}},
         {Step::showNotice, Step::reopen}},
        {"nothing to reload: the notice",
         {{true, false}, {true, true}},
         {Step::showNotice, Step::reopen}},
        {"a notice that kills every process",
         {{true, true}, {true, true}, {true, true}, {true, true}, {true, true}},
         {Step::reopen, Step::showNotice, Step::showNotice, Step::stay, Step::stay}},
    };
    for (const auto& c : cases) {
        ViewRecovery recovery;
        recovery.navigationStarted(NavigationOrigin::user);
        std::vector<Step> steps;
        for (const Ended& end : c.ends)
            steps.push_back(recovery.processEnded(end.crashed, end.haveAddress));
        EXPECT_EQ(steps, c.steps) << c.name;
    }
}

// A helper that dies after every notice it is given, as the window sees it: every step but
// "stay" starts a new one, which dies again.
TEST(ViewRecovery, AHelperThatDiesAfterEveryNoticeIsStartedAtMostMaxRestartsTimes) {
    ViewRecovery recovery;
    for (int navigation = 0; navigation < 2; ++navigation) {
        recovery.navigationStarted(NavigationOrigin::user);
        int restarts = 0;
        for (int death = 0; death < 100; ++death) {
            if (recovery.processEnded(true, true) == Step::stay) break;
            ++restarts;
        }
        EXPECT_EQ(restarts, ViewRecovery::MaxRestarts) << "navigation " << navigation;
    }
}

TEST(ViewRecovery, AHungNavigationIsRetriedOnceAndCountsAsARestart) {
    ViewRecovery recovery;
    recovery.navigationStarted(NavigationOrigin::user);
    EXPECT_TRUE(recovery.mayRetryHung());
    EXPECT_FALSE(recovery.mayRetryHung());
    EXPECT_EQ(recovery.processEnded(true, true), Step::showNotice);  // the reload was the retry
    EXPECT_EQ(recovery.processEnded(true, true), Step::showNotice);
    EXPECT_EQ(recovery.processEnded(true, true), Step::stay);

    recovery.navigationStarted(NavigationOrigin::user);
    for (int i = 0; i < ViewRecovery::MaxRestarts; ++i) recovery.processEnded(false, true);
    EXPECT_FALSE(recovery.mayRetryHung());  // no restarts left
}

// A page whose every load asks for a new window of itself, and dies or hangs: its requests go on
// with the count of the search that showed it, so the view still gives up.
TEST(ViewRecovery, APagesNewWindowsGoOnWithTheCountOfItsNavigation) {
    ViewRecovery recovery;
    recovery.navigationStarted(NavigationOrigin::user);
    int restarts = 0;
    for (int load = 0; load < 100; ++load) {
        recovery.navigationStarted(NavigationOrigin::page);
        if (recovery.processEnded(true, true) == Step::stay) break;
        ++restarts;
    }
    EXPECT_EQ(restarts, ViewRecovery::MaxRestarts);
    recovery.navigationStarted(NavigationOrigin::page);
    EXPECT_FALSE(recovery.mayRetryHung());
    // The user's next search starts afresh.
    recovery.navigationStarted(NavigationOrigin::user);
    EXPECT_EQ(recovery.processEnded(true, true), Step::reopen);
}

}  // namespace
}  // namespace sousuo
