#include "view/pointer_return.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "row_name.h"

namespace sousuo {
namespace {

using testing::PrintTo;

using std::chrono::milliseconds;

// One crossing: what happened, when (milliseconds from an arbitrary start), and for an entry
// whether it is a sign of a coming search.
struct Step {
    char what;  // 's' shown, 'l' left, 'e' entered
    int at;
    bool sign = false;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

const Case Cases[] = {
    {"ThePointerRestingWhereTheStripOpensIsNoSign", {{'s', 0}, {'e', 5, false}}},
    {"ComingInLongAfterTheStripOpenedIsASign", {{'s', 0}, {'e', 4000, true}}},
    {"AwayForASecondIsASign", {{'s', 0}, {'e', 5}, {'l', 100}, {'e', 1100, true}}},
    {"AwayForLessIsNoSign", {{'s', 0}, {'e', 5}, {'l', 100}, {'e', 1099, false}}},
    {"OnlyTheFirstEntryAfterLeavingCounts",
     {{'s', 0}, {'l', 100}, {'e', 2000, true}, {'e', 4000, false}}},
    {"NothingBeforeTheStripIsShown", {{'e', 5000, false}}},
};

class PointerReturnTest : public ::testing::TestWithParam<Case> {};

TEST_P(PointerReturnTest, TellsSignsApart) {
    PointerReturn pointer;
    const PointerReturn::Clock::time_point start{};
    for (const Step& step : GetParam().steps) {
        const auto now = start + milliseconds(step.at);
        if (step.what == 's') pointer.shown(now);
        if (step.what == 'l') pointer.left(now);
        if (step.what == 'e') {
            EXPECT_EQ(pointer.entered(now), step.sign) << "at " << step.at;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Crossings, PointerReturnTest, ::testing::ValuesIn(Cases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace sousuo
