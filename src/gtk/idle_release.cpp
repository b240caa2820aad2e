#include "gtk/idle_release.h"

#include <malloc.h>

#include <utility>

namespace sousuo::gtk {

IdleRelease::IdleRelease(unsigned seconds, std::function<void()> release)
    : seconds_(seconds), release_(std::move(release)) {}

void IdleRelease::arm() {
    cancel();
    source_ = g_timeout_add_seconds(seconds_, onTimeout, this);
}

void IdleRelease::cancel() { source_.remove(); }

gboolean IdleRelease::onTimeout(gpointer self) {
    auto* release = static_cast<IdleRelease*>(self);
    release->source_.ended();  // the source ends with this call
    if (release->release_) release->release_();
    return G_SOURCE_REMOVE;
}

void giveBackMemory() {
    // glibc gives freed memory back to the system by itself only from the top of the heap; what
    // the searches freed below blocks still in use stays in the process until trimmed.
    malloc_trim(0);
}

}  // namespace sousuo::gtk
