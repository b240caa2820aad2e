#include "gtk/window_thread.h"

#include <glib.h>

#include <thread>
#include <utility>

#include "core/hand_off_queue.h"

namespace sousuo::gtk {
namespace {

std::thread::id mainThreadId;

// Work for the window thread waits in this queue; an idle source on the main context takes one
// item at a time off it.
HandOffQueue queue;

gboolean runNext(gpointer) {
    queue.runNext();
    return G_SOURCE_REMOVE;
}

// Always queued, never run on the calling thread: g_main_context_invoke would run the work right
// here whenever this thread can take the context, as it can before the main loop has started.
void enqueue(std::function<void()> work) {
    queue.push(std::move(work));
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, runNext, nullptr, nullptr);
    g_source_attach(source, nullptr);
    g_source_unref(source);
}

}  // namespace

void markWindowThread() { mainThreadId = std::this_thread::get_id(); }

bool onWindowThread() { return std::this_thread::get_id() == mainThreadId; }

void runOnWindowThread(std::function<void()> work) {
    if (onWindowThread()) {
        work();
        return;
    }
    HandOffQueue::runAndWait(enqueue, std::move(work));
}

void postToWindowThread(std::function<void()> work) { enqueue(std::move(work)); }

}  // namespace sousuo::gtk
