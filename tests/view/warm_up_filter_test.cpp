#include "view/warm_up_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "row_name.h"

namespace sousuo {
namespace {

using testing::PrintTo;

// One step: "warm-up", "navigate", or "done <address>" (a completed navigation; the result says
// whether it reached the handlers).
struct Sequence {
    const char* name;
    std::vector<std::string> steps;
    std::vector<bool> reported;  // one entry per "done" step
    bool eventsReported;         // status texts and new-window requests at the end
};

const Sequence Sequences[] = {
    {"NothingBeforeTheFirstNavigation",
     {"done about:blank", "done http://a/"},
     {false, false},
     false},
    {"TheStartPageIsHidden",
     {"warm-up", "done about:blank", "navigate", "done https://s/"},
     {false, true},
     true},
    // The search replaced the start page before it completed: a later empty address, opened by a
    // new-window request, is the user's and gives the search button its picture back.
    {"AnEmptyAddressAfterAnUnfinishedStartPageIsReported",
     {"warm-up", "navigate", "done https://s/", "navigate", "done about:blank"},
     {true, true},
     true},
    // The start page completes after the search was asked for: only the search's own completion
    // is reported.
    {"TheStartPageCompletingAfterTheSearchIsHidden",
     {"warm-up", "navigate", "done about:blank", "done https://s/", "done about:blank"},
     {false, true, true},
     true},
    {"NoWarmUpOnceNavigated",
     {"navigate", "warm-up", "done about:blank", "done about:blank"},
     {true, true},
     true},
};

class WarmUpFilterSequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(WarmUpFilterSequence, ReportsOnlyTheUsersNavigations) {
    WarmUpFilter filter;
    std::vector<bool> reported;
    for (const std::string& step : GetParam().steps) {
        if (step == "warm-up") filter.warmUpStarted();
        if (step == "navigate") filter.navigationStarted();
        if (step.rfind("done ", 0) == 0)
            reported.push_back(filter.reportsCompletion(step.substr(5)));
    }
    EXPECT_EQ(reported, GetParam().reported);
    EXPECT_EQ(filter.reportsEvents(), GetParam().eventsReported);
}

INSTANTIATE_TEST_SUITE_P(Cases, WarmUpFilterSequence, ::testing::ValuesIn(Sequences),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace sousuo
