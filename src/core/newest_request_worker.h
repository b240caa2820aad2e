#pragma once
// A thread of its own for slow work (downloads) asked for by the window thread, which must never
// wait for it. It serves one request at a time, in the order asked, and keeps only the newest
// waiting request of each slot: with a stalled server the requests would pile up behind the one
// in flight, and an older request of a slot is covered by the newer one anyway. Each result goes
// out by value through the owner's delivery, on the worker thread; postedToWindowThread makes the
// usual delivery, which hands the result to the window thread as an event of its own.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "core/window_thread.h"

namespace sousuo {

/// Starts a thread that runs the work; throws std::system_error when the system has none to give.
using ThreadStart = std::function<std::thread(std::function<void()> work)>;
inline std::thread newThread(std::function<void()> work) { return std::thread(std::move(work)); }

template <typename Slot, typename Request, typename Result>
class NewestRequestWorker {
public:
    /// Turns a request into its result. The worker thread.
    using Work = std::function<Result(const Request&)>;
    /// Receives each result with its slot. The worker thread; it may wait (for the window thread,
    /// say), as the worker's lock is not held.
    using Deliver = std::function<void(const Slot&, Result)>;

    /// The thread starts (through startThread) with the first request, so a program that never
    /// asks has none.
    NewestRequestWorker(Work work, Deliver deliver, ThreadStart startThread = newThread)
        : work_(std::move(work)),
          deliver_(std::move(deliver)),
          startThread_(std::move(startThread)) {}
    /// Stops, then waits for the request in flight to end (for a download, at most its budget).
    ~NewestRequestWorker() {
        stop();
        if (thread_.joinable()) thread_.join();
    }
    NewestRequestWorker(const NewestRequestWorker&) = delete;
    NewestRequestWorker& operator=(const NewestRequestWorker&) = delete;

    /// Queues the request, in place of a waiting one of the same slot, and returns at once.
    /// Nothing after stop(). When no thread can be started, the waiting requests are forgotten,
    /// the call returns false, and the next request tries again. The owner's thread (one thread).
    bool ask(const Slot& slot, Request request) {
        {
            const std::lock_guard lock(mutex_);
            if (stopped_) return true;
            std::erase_if(waiting_, [&slot](const Waiting& w) { return w.slot == slot; });
            waiting_.push_back({slot, std::move(request)});
        }
        wake_.notify_one();
        if (thread_.joinable()) return true;
        try {
            thread_ = startThread_([this] { run(); });
            return true;
        } catch (const std::system_error&) {
            const std::lock_guard lock(mutex_);
            waiting_.clear();
            return false;
        }
    }

    /// Forgets the waiting requests and returns at once, never waiting for the work in flight;
    /// its result is not delivered. Any thread.
    void stop() {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
            waiting_.clear();
        }
        wake_.notify_one();
    }

private:
    struct Waiting {
        Slot slot;
        Request request;
    };

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopped_ || !waiting_.empty(); });
            if (stopped_) return;
            Waiting next = std::move(waiting_.front());
            waiting_.pop_front();

            lock.unlock();
            Result result = work_(next.request);
            lock.lock();
            if (stopped_) return;

            // The delivery may wait for the window thread, which may be asking meanwhile.
            lock.unlock();
            deliver_(next.slot, std::move(result));
            lock.lock();
        }
    }

    Work work_;
    Deliver deliver_;
    ThreadStart startThread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Waiting> waiting_;
    bool stopped_ = false;
    std::thread thread_;
};

/// Hands work to the window thread and returns at once (postToWindowThread; tests give a queue).
using WindowThreadPost = std::function<void(std::function<void()>)>;

/// A delivery that posts each result by value to the window thread, where `handle` receives it;
/// the worker goes on at once. `handle` must outlive the results posted (the program's handlers
/// live until the process ends).
template <typename Slot, typename Result>
std::function<void(const Slot&, Result)> postedToWindowThread(
    std::function<void(const Slot&, Result)> handle, WindowThreadPost post = postToWindowThread) {
    return [handle = std::move(handle), post = std::move(post)](const Slot& slot, Result result) {
        post([handle, slot, result = std::move(result)]() mutable {
            handle(slot, std::move(result));
        });
    };
}

}  // namespace sousuo
