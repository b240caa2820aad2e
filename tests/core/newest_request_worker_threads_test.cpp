#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/newest_request_worker.h"
#include "core/text.h"
#include "fake_window.h"
#include "gated_fetcher.h"
#include "wait_for.h"

namespace sousuo {
namespace {

using testing::EventLog;
using testing::GatedFetcher;
using testing::waitFor;

// A stand-in for the window thread's queue: the test thread runs what the worker posted.
class PostedQueue {
public:
    void post(std::function<void()> work) {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    std::size_t size() {
        const std::lock_guard lock(mutex_);
        return queue_.size();
    }
    void runAll() {
        std::vector<std::function<void()>> work;
        {
            const std::lock_guard lock(mutex_);
            work.swap(queue_);
        }
        for (auto& w : work) w();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

struct Delivered {
    int slot;
    Bytes body;
    std::thread::id thread;
};

// One slot, as the suggestion fetches use it: while a request is in flight, only the newest of
// those asked after it is served, and every result reaches the window thread by value.
TEST(NewestRequestWorkerTest, OneSlotServesTheNewestAndPostsByValueToTheWindowThread) {
    EventLog log;
    GatedFetcher fetcher{log};
    PostedQueue windowQueue;
    std::vector<Delivered> delivered;
    {
        NewestRequestWorker<int, Text, Bytes> worker(
            [&fetcher](const Text& address) { return fetcher.fetch(address); },
            postedToWindowThread<int, Bytes>(
                [&delivered](const int& slot, Bytes body) {
                    delivered.push_back({slot, std::move(body), std::this_thread::get_id()});
                },
                [&windowQueue](std::function<void()> work) { windowQueue.post(std::move(work)); }));
        fetcher.serve("a", Bytes{1});
        fetcher.serve("b", Bytes{2});
        fetcher.serve("c", Bytes{3, 3});

        worker.ask(0, "a");
        ASSERT_TRUE(waitFor([&] { return log.matching("fetch ").size() == 1; }));
        worker.ask(0, "b");  // given way to "c"
        worker.ask(0, "c");
        fetcher.openAll();
        // The worker never waits for the window thread: both results are queued before it runs.
        ASSERT_TRUE(waitFor([&] { return windowQueue.size() == 2; }));
        EXPECT_TRUE(delivered.empty());
    }
    windowQueue.runAll();
    EXPECT_EQ(log.matching("fetch "), (std::vector<std::string>{"fetch a", "fetch c"}));
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].body, (Bytes{1}));
    EXPECT_EQ(delivered[1].body, (Bytes{3, 3}));
    EXPECT_EQ(delivered[1].thread, std::this_thread::get_id());
}

TEST(NewestRequestWorkerTest, AResultInFlightAtStopIsNotDelivered) {
    EventLog log;
    GatedFetcher fetcher{log};
    PostedQueue windowQueue;
    int delivered = 0;
    {
        NewestRequestWorker<int, Text, Bytes> worker(
            [&fetcher](const Text& address) { return fetcher.fetch(address); },
            postedToWindowThread<int, Bytes>(
                [&delivered](const int&, Bytes) { ++delivered; },
                [&windowQueue](std::function<void()> work) { windowQueue.post(std::move(work)); }));
        worker.ask(0, "a");
        ASSERT_TRUE(waitFor([&] { return log.matching("fetch ").size() == 1; }));
        worker.stop();
        worker.ask(0, "b");
        fetcher.openAll();
    }
    windowQueue.runAll();
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(log.matching("fetch "), (std::vector<std::string>{"fetch a"}));
}

}  // namespace
}  // namespace sousuo
