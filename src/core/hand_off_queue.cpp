/*
 * Hands work between threads under one mutex; runAndWait blocks its caller on a condition variable
 * until the posted wrapper has run.
 */
#include "core/hand_off_queue.h"

#include <condition_variable>
#include <utility>

namespace sousuo {

void HandOffQueue::push(std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

void HandOffQueue::runNext() {
    std::function<void()> work;
    {
        const std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        work = std::move(queue_.front());
        queue_.pop_front();
    }
    // Run outside the lock, so the work may push more items without deadlocking.
    work();
}

void HandOffQueue::runAndWait(const std::function<void(std::function<void()>)>& post,
                              std::function<void()> work) {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    post([&] {
        work();
        const std::lock_guard lock(mutex);
        finished = true;
        done.notify_one();
    });
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
}

}  // namespace sousuo
