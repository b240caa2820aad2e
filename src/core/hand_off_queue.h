#pragma once
// The queue behind each platform's hand-off to the window thread: other threads queue work and
// wake the window thread by the platform's means (an idle source, a posted message); each wake-up
// runs the next item, in the order queued. The queue's own lock is what orders the two threads'
// memory, so ThreadSanitizer sees it whatever the platform's wake-up is.

#include <deque>
#include <functional>
#include <mutex>

namespace sousuo {

class HandOffQueue {
public:
    /// Any thread.
    void push(std::function<void()> work);
    /// Runs the item at the front, if any. The window thread, once for every push.
    void runNext();

    /// Has `post` hand a wrapper of the work to the window thread and waits there until it has
    /// run. The caller's state lives on its own stack meanwhile. Not on the window thread.
    static void runAndWait(const std::function<void(std::function<void()>)>& post,
                           std::function<void()> work);

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace sousuo
