#pragma once
// The window thread (the thread that owns the windows) and its hand-off from other threads
// (core/window_thread.h), woken through a hidden window's messages.

#include "core/window_thread.h"

namespace sousuo::win32 {

/// Records the calling thread as the window thread and creates the hidden window that takes the
/// work handed to it. Call once at start-up, before any hand-off; false when it cannot be made.
bool markWindowThread();

}  // namespace sousuo::win32
