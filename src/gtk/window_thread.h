#pragma once
// The window thread (GTK's main thread) and its hand-off from other threads (core/window_thread.h),
// woken through GLib's main context.

#include "core/window_thread.h"

namespace sousuo::gtk {

/// Records the calling thread as the window thread. Call once at start-up.
void markWindowThread();

}  // namespace sousuo::gtk
