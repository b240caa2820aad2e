#pragma once
// Runs an action once after a quiet time on the window thread's main loop, unless cancelled
// first. The results view uses it to end the web engine's processes when the strip has stayed
// collapsed for a while, so their memory goes back to the system. Window thread only.

#include <glib.h>

#include <functional>

#include "gtk/gobject_ptr.h"

namespace sousuo::gtk {

class IdleRelease {
public:
    IdleRelease(unsigned seconds, std::function<void()> release);
    ~IdleRelease() = default;
    IdleRelease(const IdleRelease&) = delete;
    IdleRelease& operator=(const IdleRelease&) = delete;

    /// Starts the quiet time anew.
    void arm();
    /// Nothing runs until the next arm().
    void cancel();

private:
    static gboolean onTimeout(gpointer self);

    unsigned seconds_;
    std::function<void()> release_;
    SourceId source_;
};

/// Gives the heap's free pages back to the system (malloc_trim): called once the strip has been
/// idle long enough for the results helper to end. Window thread.
void giveBackMemory();

}  // namespace sousuo::gtk
