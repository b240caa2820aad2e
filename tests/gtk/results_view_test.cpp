// The results view released while its navigation is still loading, as the strip's end does: the
// helper process ends and is reaped, nothing of the view is left on the widgets that outlive it,
// and no event of the old view comes after. Runs the real helper (sousuo-results) under Xvfb
// against a loopback server that never answers.

#include "gtk/results_view.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "test_http_server.h"

namespace sousuo::gtk {
namespace {

using testing::Reply;
using testing::TestHttpServer;

// This process's children, a child that has ended but is not yet reaped included.
int childCount() {
    int count = 0;
    const std::string self = std::to_string(::getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid ...: the name may hold spaces and parentheses.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        std::string parent;
        rest >> state >> parent;
        count += parent == self ? 1 : 0;
    }
    return count;
}

// Runs the main loop until the condition holds; false when the patience ran out first.
bool runUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(10 * 1000);
    }
    return true;
}

struct Handler {
    GtkWidget* widget;
    gulong id;
};

// The signal handlers with this data on the widget and on its children.
std::vector<Handler> handlersOf(GtkWidget* widget, gpointer data) {
    std::vector<Handler> found;
    std::vector<GtkWidget*> widgets{widget};
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child != nullptr; child = child->next) {
        widgets.push_back(GTK_WIDGET(child->data));
    }
    g_list_free(children);
    for (GtkWidget* each : widgets) {
        std::vector<gulong> ids;
        while (const gulong id = g_signal_handler_find(
                   each,
                   static_cast<GSignalMatchType>(G_SIGNAL_MATCH_DATA | G_SIGNAL_MATCH_UNBLOCKED), 0,
                   0, nullptr, nullptr, data)) {
            // Blocked while counted, so the next search finds the next one.
            g_signal_handler_block(each, id);
            ids.push_back(id);
            found.push_back({each, id});
        }
        for (const gulong id : ids) g_signal_handler_unblock(each, id);
    }
    return found;
}

TEST(ResultsView, ReleasedWhileANavigationLoadsLeavesNothingBehind) {
    struct Case {
        const char* name;
        bool windowGoesFirst;  // as the strip's end has it; otherwise the view goes alone
    };
    const Case cases[] = {{"the window goes first", true}, {"the view goes alone", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        server.on("/slow", Reply::silence());
        const int childrenBefore = childCount();

        bool released = false;
        int late = 0;
        const auto lateIfReleased = [&released, &late] { late += released ? 1 : 0; };
        auto view = std::make_unique<ResultsView>(
            320, 200, server.url("/search?q="),
            ResultsViewEvents{
                .statusText = [&](const std::string&) { lateIfReleased(); },
                .newWindow = [&](const std::string&, bool) { lateIfReleased(); },
                .navigationCommitted = [&] { lateIfReleased(); },
                .released = [] {},
            });
        GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        GtkWidget* container = view->widget();
        gtk_container_add(GTK_CONTAINER(window), container);
        gtk_widget_show_all(window);

        view->navigate(server.url("/slow"), NavigationOrigin::user);
        ASSERT_TRUE(runUntil([&] { return !server.requests().empty(); }))
            << "the helper never asked for the page";
        ASSERT_GT(childCount(), childrenBefore) << "no helper runs";

        const std::vector<Handler> handlers = handlersOf(container, view.get());
        EXPECT_FALSE(handlers.empty());
        if (c.windowGoesFirst) gtk_widget_destroy(window);
        view.reset();
        released = true;
        if (!c.windowGoesFirst) {
            for (const Handler& handler : handlers) {
                EXPECT_FALSE(g_signal_handler_is_connected(handler.widget, handler.id))
                    << "a handler of the view on " << G_OBJECT_TYPE_NAME(handler.widget);
            }
        }

        EXPECT_TRUE(runUntil([&] { return childCount() == childrenBefore; }))
            << "the helper was not ended and reaped";
        if (!c.windowGoesFirst) gtk_widget_destroy(window);
        // Whatever the main loop still held runs now.
        runUntil([] { return !g_main_context_pending(nullptr); });
        EXPECT_EQ(late, 0);
    }
}

}  // namespace
}  // namespace sousuo::gtk
