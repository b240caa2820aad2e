#include "placement/window_change.h"

#include <gtest/gtest.h>

#include <vector>

namespace sousuo {
namespace {

using Clock = WindowChange::Clock;

const Rect Strip{412, 495, 455, 33};
const Rect Expanded{138, 457, 1142, 567};

struct FirstAsk {
    const char* name;
    Rect stands;
    Rect target;
    WindowAsk ask;
};

const FirstAsk FirstAsks[] = {
    {"GrowAndMoveGoTogether", Strip, Expanded, WindowAsk::moveAndResize},
    {"ShrinkAndMoveGoTogether", Expanded, Strip, WindowAsk::moveAndResize},
    {"GrowInPlace", {20, 100, 455, 33}, {20, 100, 1142, 567}, WindowAsk::resize},
    {"MoveAlone", Strip, {300, 200, 455, 33}, WindowAsk::move},
    {"AlreadyThere", Strip, Strip, WindowAsk::none},
};

class WindowChangeStart : public ::testing::TestWithParam<FirstAsk> {};

TEST_P(WindowChangeStart, AsksForWhatDiffersInOneRequest) {
    const FirstAsk& c = GetParam();
    WindowChange change;
    EXPECT_EQ(change.start(c.target, c.stands, Clock::now()), c.ask);
    EXPECT_EQ(change.underWay(), c.ask != WindowAsk::none);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowChangeStart, ::testing::ValuesIn(FirstAsks),
                         [](const auto& test) { return std::string(test.param.name); });

struct Answer {
    const char* name;
    Rect target;
    std::vector<Rect> answers;    // the manager's answers in turn
    std::vector<WindowAsk> asks;  // what each one leads to
    bool underWayAfter;
};

const Answer Answers[] = {
    {"TheTargetEndsTheCheck", Strip, {Strip}, {WindowAsk::none}, false},
    // The move went out first and was refused, then the shrink came: the strip is moved back.
    {"ShrunkWhereTheExpandedWindowStood",
     Strip,
     {{138, 457, 455, 33}, Strip},
     {WindowAsk::move, WindowAsk::none},
     false},
    {"MovedButNotResized", Expanded, {{138, 457, 455, 33}}, {WindowAsk::resize}, true},
    // Neither place nor size: the two go one after the other, never large where only small fits.
    {"NothingDoneOnAShrinkResizesFirst", Strip, {Expanded}, {WindowAsk::resize}, true},
    {"NothingDoneOnAGrowthMovesFirst", Expanded, {Strip}, {WindowAsk::move}, true},
    // A repeated answer is the manager's word (or a late one): it is not asked about again.
    {"ARepeatedAnswerIsNotAskedAgain",
     Strip,
     {{138, 457, 455, 33}, {138, 457, 455, 33}, {138, 457, 455, 33}},
     {WindowAsk::move, WindowAsk::none, WindowAsk::none},
     true},
    {"AnAnswerLaterComingRightEndsIt",
     Strip,
     {{138, 457, 455, 33}, {138, 457, 455, 33}, Strip},
     {WindowAsk::move, WindowAsk::none, WindowAsk::none},
     false},
};

class WindowChangeAnswers : public ::testing::TestWithParam<Answer> {};

TEST_P(WindowChangeAnswers, AsksAgainUntilTheAnswerMatches) {
    const Answer& c = GetParam();
    const Rect stands = c.target == Strip ? Expanded : Strip;
    const Clock::time_point now = Clock::now();
    WindowChange change;
    change.start(c.target, stands, now);
    std::vector<WindowAsk> asks;
    for (const Rect& answer : c.answers) asks.push_back(change.answered(answer, now));
    EXPECT_EQ(asks, c.asks);
    EXPECT_EQ(change.underWay(), c.underWayAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowChangeAnswers, ::testing::ValuesIn(Answers),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(WindowChange, AWrongAnswerAfterTheDeadlineEndsTheCheckWithoutAsking) {
    const Clock::time_point start = Clock::now();
    WindowChange change;
    change.start(Strip, Expanded, start);
    EXPECT_EQ(change.deadline(), start + WindowChange::Patience);
    // Just before the deadline a wrong answer is still asked about; at it, no more.
    EXPECT_EQ(change.answered({138, 457, 455, 33}, change.deadline() - Clock::duration(1)),
              WindowAsk::move);
    EXPECT_EQ(change.answered({100, 457, 455, 33}, change.deadline()), WindowAsk::none);
    EXPECT_FALSE(change.underWay());
}

TEST(WindowChange, ANewTargetReplacesTheOneUnderWay) {
    const Clock::time_point now = Clock::now();
    WindowChange change;
    change.start(Expanded, Strip, now);
    // Reset before the expansion was answered: the strip's place is the target now.
    EXPECT_EQ(change.start(Strip, Expanded, now), WindowAsk::moveAndResize);
    EXPECT_EQ(change.target(), Strip);
    EXPECT_EQ(change.answered(Expanded, now), WindowAsk::resize);
    change.end();
    EXPECT_FALSE(change.underWay());
    EXPECT_EQ(change.answered({138, 457, 455, 33}, now), WindowAsk::none);
}

}  // namespace
}  // namespace sousuo
