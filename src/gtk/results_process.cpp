#include "gtk/results_process.h"

#include <fcntl.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtkx.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/program_files.h"
#include "core/unique_fd.h"
#include "posix/helper_process.h"
#include "search/view_messages.h"

namespace sousuo::gtk {
namespace {

// One view: the socket widget, and the helper behind it while one runs. Owned by the widget.
struct RemoteView {
    const SousuoWebViewCallbacks* callbacks = nullptr;
    GtkWidget* socket = nullptr;
    pid_t helper = -1;
    unsigned generation = 0;  // which helper: one more for every start
    bool embedded = false;    // the running helper has shown its view
    // A helper ended before it showed anything: it is not started again for the program's own
    // pages, only for the next navigation, so that a helper that cannot run is not restarted
    // in a loop.
    bool failedToShow = false;
    UniqueFd channel;
    guint readWatch = 0;
    guint writeWatch = 0;
    std::string outgoing;  // written as the socket takes it
    ViewMessageReader reader;

    ~RemoteView() { endHelper(); }

    bool running() const { return helper > 0; }

    void endHelper() {
        if (readWatch != 0) g_source_remove(readWatch);
        if (writeWatch != 0) g_source_remove(writeWatch);
        readWatch = writeWatch = 0;
        channel.close();
        outgoing.clear();
        reader = ViewMessageReader{};
        // The helper holds nothing worth finishing; its engine processes end with it. Its child
        // watch reaps it.
        if (helper > 0) ::kill(helper, SIGKILL);
        helper = -1;
    }
};

RemoteView* remoteOf(GtkWidget* widget) {
    return static_cast<RemoteView*>(g_object_get_data(G_OBJECT(widget), "sousuo-remote-view"));
}

void reap(GPid, gint, gpointer) {}

// Drops are the window's: a dropped link or file is the user's own navigation, taken by the
// results container. GtkSocket makes itself a proxy to its plug whenever the plug's window shows a
// drop target, which would send drops to the helper, which refuses them; the helper removes that
// mark, but the socket may have seen it first. The socket stops being a drop target after every
// change of the mark, once GTK has handled it.
gboolean dropProxyOff(gpointer socket) {
    gtk_drag_dest_unset(GTK_WIDGET(socket));
    g_object_unref(socket);
    return G_SOURCE_REMOVE;
}

GdkFilterReturn watchDropMark(GdkXEvent* xevent, GdkEvent*, gpointer socket) {
    const auto* event = static_cast<const XEvent*>(xevent);
    if (event->type == PropertyNotify &&
        event->xproperty.atom == gdk_x11_get_xatom_by_name_for_display(
                                     gtk_widget_get_display(GTK_WIDGET(socket)), "XdndAware")) {
        g_idle_add(dropProxyOff, g_object_ref(socket));
    }
    return GDK_FILTER_CONTINUE;
}

void dispatch(RemoteView& view, const ViewMessage& message) {
    const SousuoWebViewCallbacks& on = *view.callbacks;
    switch (message.kind) {
        case ViewMessageKind::plugWindow:
            view.embedded = true;
            gtk_socket_add_id(GTK_SOCKET(view.socket), static_cast<Window>(std::strtoul(
                                                           message.first.c_str(), nullptr, 10)));
            break;
        case ViewMessageKind::statusText:
            on.statusText(on.context, message.first.c_str());
            break;
        case ViewMessageKind::newWindow:
            on.newWindow(on.context, message.first.c_str());
            break;
        case ViewMessageKind::committed:
            on.committed(on.context, message.first.c_str());
            break;
        case ViewMessageKind::loadFailed:
            on.loadFailed(on.context, message.first.c_str());
            break;
        case ViewMessageKind::webProcessEnded:
            on.webProcessEnded(on.context, message.first == "1");
            break;
        case ViewMessageKind::responsiveness:
            on.responsiveness(on.context, message.first == "1");
            break;
        case ViewMessageKind::frameCommitted:
            on.frameCommitted(on.context);
            break;
        default:
            break;  // the window's own calls never come back
    }
}

gboolean onReadable(gint fd, GIOCondition, gpointer data) {
    auto* view = static_cast<RemoteView*>(data);
    // The events may lead the window to destroy the view: the widget (and so the view) lives
    // until they have all been handled.
    g_object_ref(view->socket);
    const unsigned generation = view->generation;
    bool ended = false;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            view->reader.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
            continue;
        }
        ended = got == 0 || (errno != EAGAIN && errno != EINTR);
        if (got < 0 && errno == EINTR) continue;
        break;
    }
    while (view->running()) {
        const std::optional<ViewMessage> message = view->reader.next();
        if (!message) break;
        dispatch(*view, *message);
    }
    const bool stillOurs = view->running() && view->generation == generation;
    if (stillOurs && (ended || view->reader.broken())) {
        // The helper died or talks nonsense: for the window, its web process is gone. The next
        // load starts a new helper.
        view->readWatch = 0;  // this source ends with the return below
        const bool showedNothing = !view->embedded;
        view->endHelper();
        if (showedNothing) {
            std::fprintf(stderr, "sousuo: %s ended before it showed anything\n", ResultsHelperName);
            view->failedToShow = true;
        } else {
            view->callbacks->webProcessEnded(view->callbacks->context, 1);
        }
        g_object_unref(view->socket);
        return G_SOURCE_REMOVE;
    }
    g_object_unref(view->socket);
    return stillOurs ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void flush(RemoteView& view);

gboolean onWritable(gint, GIOCondition, gpointer data) {
    auto* view = static_cast<RemoteView*>(data);
    view->writeWatch = 0;
    flush(*view);
    return G_SOURCE_REMOVE;
}

void flush(RemoteView& view) {
    while (!view.outgoing.empty()) {
        const ssize_t wrote =
            ::send(view.channel.get(), view.outgoing.data(), view.outgoing.size(), MSG_NOSIGNAL);
        if (wrote > 0) {
            view.outgoing.erase(0, static_cast<std::size_t>(wrote));
        } else if (wrote < 0 && errno == EINTR) {
            continue;
        } else {
            // A full socket waits for the helper to read; a broken one shows as its end.
            if (wrote < 0 && errno == EAGAIN && view.writeWatch == 0) {
                view.writeWatch = g_unix_fd_add(view.channel.get(), G_IO_OUT, onWritable, &view);
            }
            return;
        }
    }
}

bool startHelper(RemoteView& view) {
    if (view.running()) return true;
    const std::string path = findProgramFile(ResultsHelperName);
    if (path.empty()) {
        std::fprintf(stderr, "sousuo: %s is missing\n", ResultsHelperName);
        return false;
    }
    StartedHelper started = startHelperProcess(path, {});
    if (started.process < 0) return false;
    const int fd = started.socket.get();
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    view.channel = std::move(started.socket);
    view.helper = started.process;
    ++view.generation;
    view.embedded = false;
    g_child_watch_add(view.helper, reap, nullptr);
    view.readWatch = g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                   onReadable, &view);
    return true;
}

void send(GtkWidget* widget, const ViewMessage& message) {
    RemoteView* view = remoteOf(widget);
    if (!view) return;
    if (message.kind == ViewMessageKind::loadUri) view->failedToShow = false;
    // Without a helper the view stays as it is; the failure to start has been said.
    if (view->failedToShow || !startHelper(*view)) return;
    view->outgoing += encodeViewMessage(message);
    if (view->writeWatch == 0) flush(*view);
}

GtkWidget* create(const SousuoWebViewCallbacks* callbacks) {
    GtkWidget* socket = gtk_socket_new();
    auto* view = new RemoteView;
    view->callbacks = callbacks;
    view->socket = socket;
    g_object_set_data_full(G_OBJECT(socket), "sousuo-remote-view", view,
                           [](gpointer data) { delete static_cast<RemoteView*>(data); });
    // The helper ends with the widget, even while someone still holds a reference to it.
    g_signal_connect(socket, "destroy", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
                         if (RemoteView* remote = remoteOf(widget)) remote->endHelper();
                     }),
                     nullptr);
    g_signal_connect(socket, "plug-added", G_CALLBACK(+[](GtkSocket* widget, gpointer) {
                         gtk_drag_dest_unset(GTK_WIDGET(widget));
                     }),
                     nullptr);
    // Before the windows' own filters, which stop the events they handle.
    gdk_window_add_filter(nullptr, watchDropMark, socket);
    g_signal_connect(socket, "destroy", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
                         gdk_window_remove_filter(nullptr, watchDropMark, widget);
                     }),
                     nullptr);
    // A helper that dies takes its plug along; the socket stays for the next one.
    g_signal_connect(socket, "plug-removed",
                     G_CALLBACK(+[](GtkSocket*, gpointer) -> gboolean { return TRUE; }), nullptr);
    return socket;
}

void loadUri(GtkWidget* widget, const char* uri) {
    send(widget, {ViewMessageKind::loadUri, uri, {}});
}

void loadPage(GtkWidget* widget, const char* html, const char* address) {
    send(widget, {ViewMessageKind::loadPage, html, address});
}

void endWebProcess(GtkWidget* widget) {
    RemoteView* view = remoteOf(widget);
    if (view && view->running()) send(widget, {ViewMessageKind::endWebProcess, {}, {}});
}

constexpr SousuoWebViewApi Api{WebViewApiVersion, create, loadUri, loadPage, endWebProcess};

}  // namespace

const SousuoWebViewApi* resultsProcessApi() { return &Api; }

}  // namespace sousuo::gtk
