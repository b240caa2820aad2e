#include "gtk/window_thread.h"

#include <glib.h>

#include <memory>

#include "gtk/gobject_ptr.h"

namespace sousuo::gtk {
namespace {

gboolean runNext(gpointer) {
    runNextOnWindowThread();
    return G_SOURCE_REMOVE;
}

// Always queued, never run on the calling thread: g_main_context_invoke would run the work right
// here whenever this thread can take the context, as it can before the main loop has started.
void wake() {
    const std::unique_ptr<GSource, FreedBy<g_source_unref>> source(g_idle_source_new());
    g_source_set_priority(source.get(), G_PRIORITY_DEFAULT);
    g_source_set_callback(source.get(), runNext, nullptr, nullptr);
    g_source_attach(source.get(), nullptr);
}

}  // namespace

void markWindowThread() { startWindowThread(wake); }

}  // namespace sousuo::gtk
