#pragma once
// The one hand-off from other threads to the window thread (the thread that owns the windows).

#include <functional>

namespace sousuo::win32 {

/// Records the calling thread as the window thread and creates the hidden window that takes the
/// work handed to it. Call once at start-up, before any hand-off; false when it cannot be made.
bool markWindowThread();
bool onWindowThread();

/// Runs the work on the window thread and returns when it has run. On the window thread it runs
/// at once. Calls from one thread are applied in the order made.
void runOnWindowThread(std::function<void()> work);

/// Queues the work for the window thread and returns at once. Any thread.
void postToWindowThread(std::function<void()> work);

}  // namespace sousuo::win32
