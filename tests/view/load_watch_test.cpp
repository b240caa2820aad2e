// A load whose process stops answering is called stalled once, after StallLimit without progress
// or answer; a process that answers, or a load that progresses, is never called stalled.

#include "view/load_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sousuo {
namespace {

using Step = LoadWatch::Step;

// One step at a time (in milliseconds): "start", "end", "progress", "answer" (which say whether
// the load had been called stalled), or "check" (which gives a Step).
struct At {
    int ms;
    std::string what;
    Step step = Step::none;
    bool woke = false;
};

void run(const char* name, const std::vector<At>& steps) {
    LoadWatch watch;
    const LoadWatch::Clock::time_point zero{};
    for (const At& at : steps) {
        SCOPED_TRACE(std::string(name) + ": " + at.what + " at " + std::to_string(at.ms));
        const auto now = zero + std::chrono::milliseconds(at.ms);
        if (at.what == "start") watch.loadStarted(now);
        if (at.what == "end") watch.loadEnded();
        if (at.what == "progress") {
            EXPECT_EQ(watch.progressed(now), at.woke);
        }
        if (at.what == "answer") {
            EXPECT_EQ(watch.answered(now), at.woke);
        }
        if (at.what == "check") {
            EXPECT_EQ(watch.check(now), at.step);
        }
    }
}

TEST(LoadWatch, CallsALoadStalledOnlyWhenItsProcessNeitherProgressesNorAnswers) {
    run("a stopped process: asked once, stalled once", {{0, "start"},
                                                        {1000, "check"},
                                                        {2000, "check", Step::ping},
                                                        {3000, "check"},
                                                        {9999, "check"},
                                                        {10000, "check", Step::stalled},
                                                        {11000, "check"},
                                                        {30000, "check"}});
    run("a process that answers is never stalled, however long the load",
        {{0, "start"},
         {2000, "check", Step::ping},
         {2500, "answer"},
         {4000, "check"},
         {4500, "check", Step::ping},
         {5000, "answer"},
         {7000, "check", Step::ping},
         {14999, "check"},  // the question is open, the process last answered at 5000
         {15000, "check", Step::stalled}});
    run("progress without answers keeps the load alive", {{0, "start"},
                                                          {2000, "check", Step::ping},
                                                          {8000, "progress"},
                                                          {15000, "check"},
                                                          {18000, "check", Step::stalled}});
    run("a stalled process that comes back is watched again",
        {{0, "start"},
         {2000, "check", Step::ping},
         {10000, "check", Step::stalled},
         {12000, "answer", Step::none, true},
         {13000, "check"},
         {14000, "check", Step::ping},
         {24000, "check", Step::stalled},
         {25000, "progress", Step::none, true}});
    run("nothing is watched between loads", {{0, "check"},
                                             {0, "start"},
                                             {10000, "check", Step::stalled},
                                             {10000, "end"},
                                             {30000, "check"},
                                             {30000, "start"},
                                             {31000, "check"},
                                             {32000, "check", Step::ping}});
}

}  // namespace
}  // namespace sousuo
