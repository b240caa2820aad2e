#pragma once
// The one hand-off from other threads to the window thread, for both platforms. Work waits in a
// queue (hand_off_queue.h); the platform only says how the window thread is woken to take the
// next item: an idle source on GLib's main context, a message posted to a hidden window.

#include <functional>

namespace sousuo {

/// Wakes the window thread so that it runs runNextOnWindowThread once. Any thread.
using WindowThreadWake = void (*)();

/// Records the calling thread as the window thread, and how it is woken. Once, at start-up,
/// before any hand-off.
void startWindowThread(WindowThreadWake wake);
bool onWindowThread();

/// Runs the next work handed to the window thread, if any. The window thread, once per wake.
void runNextOnWindowThread();

/// Runs the work on the window thread and returns when it has run. On the window thread it runs
/// at once. Calls from one thread are applied in the order made. Toolkits are not thread-safe, so
/// every access to the window from the start-up worker goes through here.
void runOnWindowThread(std::function<void()> work);

/// Queues the work for the window thread and returns at once. Any thread.
void postToWindowThread(std::function<void()> work);

/// The end of the program, asked for on any thread: on the window thread `end` runs at once;
/// from another thread it is handed to the window thread and the calling thread waits there for
/// good, as the process ends on the window thread.
void endOnWindowThread(const std::function<void(int)>& end, int exitCode);

}  // namespace sousuo
