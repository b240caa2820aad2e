// The hand-off to the window thread.

#include "win32/window_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "win32/windows_api.h"

namespace sousuo::win32 {
namespace {

// markWindowThread names this thread as the window thread. The worker then hands over five items
// with runOnWindowThread, one with postToWindowThread, and a last one that sets done. The vectors
// are touched only inside those closures, which the test expects to run here.
TEST(WindowThreadHandOff, WorkFromAnotherThreadRunsOnTheWindowThreadInOrder) {
    ASSERT_TRUE(markWindowThread());
    const DWORD windowThread = GetCurrentThreadId();
    std::vector<int> order;
    std::vector<DWORD> threads;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i) {
            runOnWindowThread([&, i] {
                order.push_back(i);
                threads.push_back(GetCurrentThreadId());
            });
        }
        postToWindowThread([&] { order.push_back(5); });
        runOnWindowThread([&] { done = true; });
    });
    MSG message;
    while (!done && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    worker.join();
    // The posted item 5 must land after the five items handed over before it.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (const DWORD thread : threads) EXPECT_EQ(thread, windowThread);

    // On the window thread itself the work runs at once.
    bool ran = false;
    runOnWindowThread([&] { ran = true; });
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace sousuo::win32
