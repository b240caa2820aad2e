/*
 * Keeps the window thread's id and its wake call in file-level state set by startWindowThread.
 * Other threads push work onto one queue and call the wake, and the window thread runs one queued
 * item per wake.
 */
#include "core/window_thread.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "core/hand_off_queue.h"

namespace sousuo {
namespace {

std::thread::id windowThreadId;
std::atomic<WindowThreadWake> wakeWindowThread{nullptr};
HandOffQueue queue;

void enqueue(std::function<void()> work) {
    queue.push(std::move(work));
    // Before startWindowThread the wake is null, so work is only queued and nothing wakes the
    // thread.
    if (const WindowThreadWake wake = wakeWindowThread.load()) wake();
}

}  // namespace

void startWindowThread(WindowThreadWake wake) {
    windowThreadId = std::this_thread::get_id();
    wakeWindowThread.store(wake);
}

// Before startWindowThread the id is a default one that matches no thread, so this is false
// everywhere.
bool onWindowThread() { return std::this_thread::get_id() == windowThreadId; }

void runNextOnWindowThread() { queue.runNext(); }

void runOnWindowThread(std::function<void()> work) {
    // Work is run directly here because the window thread, waiting on a queue that only it drains,
    // would never get to it.
    if (onWindowThread()) {
        work();
        return;
    }
    HandOffQueue::runAndWait(enqueue, std::move(work));
}

void postToWindowThread(std::function<void()> work) { enqueue(std::move(work)); }

void endOnWindowThread(const std::function<void(int)>& end, int exitCode) {
    if (onWindowThread()) {
        end(exitCode);
        return;
    }
    postToWindowThread([end, exitCode] { end(exitCode); });
    // The calling thread never returns. It sleeps in day-long waits until the process ends on the
    // window thread.
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
}

}  // namespace sousuo
