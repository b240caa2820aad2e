#include "suggest/pacing.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace sousuo::suggest {
namespace {

using std::chrono::milliseconds;

// Runs the pacing on a fake clock, millisecond by millisecond, as the window's timer would: keys
// at the given times (ms), the due ask checked at every tick. Gives the times of the asks.
std::vector<int> asksFor(const std::set<int>& keys, int until) {
    Pacing pacing;
    const Pacing::Time start{};
    std::vector<int> asks;
    for (int t = 0; t <= until; ++t) {
        const Pacing::Time now = start + milliseconds(t);
        if (keys.contains(t)) pacing.keyTyped(now);
        if (pacing.takeDue(now)) asks.push_back(t);
    }
    return asks;
}

TEST(PacingTest, AsksAtOnceAfterAPauseThenAfterQuietAndNeverTooOften) {
    struct Case {
        const char* name;
        std::set<int> keys;
        std::vector<int> asks;
    };
    const Case cases[] = {
        {"one key asks at once", {0}, {0}},
        {"ten keys 50 ms apart: the first, then after the burst",
         {0, 50, 100, 150, 200, 250, 300, 350, 400, 450},
         {0, 530}},
        {"keys 90 ms apart: each after quiet, at most every 100 ms", {0, 90, 180}, {0, 100, 200}},
        {"a key after a pause asks at once again", {0, 500}, {0, 500}},
        {"two quick keys: the second after quiet", {0, 10}, {0, 100}},
    };
    for (const Case& c : cases) {
        const std::vector<int> asks = asksFor(c.keys, 2000);
        EXPECT_EQ(asks, c.asks) << c.name;
        EXPECT_LE(asks.size(), 3u) << c.name;
    }
}

TEST(PacingTest, CancelForgetsTheWaitingAsk) {
    Pacing pacing;
    const Pacing::Time start{};
    pacing.keyTyped(start);
    EXPECT_TRUE(pacing.takeDue(start));
    EXPECT_EQ(pacing.keyTyped(start + milliseconds(10)), start + milliseconds(100));
    pacing.cancel();
    EXPECT_FALSE(pacing.due());
    EXPECT_FALSE(pacing.takeDue(start + milliseconds(200)));
}

}  // namespace
}  // namespace sousuo::suggest
