// sousuo-results: the web view of the window's results, in a process of its own. The window
// starts it with one end of a socket pair as standard input and output. The helper tells the
// window its view's X window, which the window embeds (XEmbed); the view's calls come in over the
// socket and its events go back (view/view_messages.h). It ends when the window closes the
// socket or the window it is embedded in goes away.

#include <X11/Xatom.h>
#include <fcntl.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtkx.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "gtk/webview/web_view.h"
#include "posix/standard_descriptors.h"
#include "transport/helper_protocol.h"
#include "view/view_messages.h"

namespace {

using sousuo::ViewMessage;
using sousuo::ViewMessageKind;

struct Helper {
    int channel = -1;
    GtkWidget* view = nullptr;
    sousuo::ViewMessageReader reader;
};

// The window reads promptly; a window that stops reading holds the helper, which has nothing
// else to do for it.
// A failed write means the window is gone: the read side then ends the helper.
void tell(const Helper& helper, const ViewMessage& message) {
    const std::string bytes = sousuo::encodeViewMessage(message);
    sousuo::helper::writeAll(helper.channel, bytes.data(), bytes.size());
}

void run(Helper& helper, const ViewMessage& message) {
    switch (message.kind) {
        case ViewMessageKind::loadUri:
            sousuo::gtk::loadUri(helper.view, message.first.c_str());
            break;
        case ViewMessageKind::loadPage:
            sousuo::gtk::loadPage(helper.view, message.first.c_str(), message.second.c_str());
            break;
        case ViewMessageKind::endWebProcess:
            sousuo::gtk::endWebProcess(helper.view);
            break;
        default:
            break;  // the view's events do not come this way
    }
}

gboolean onMessages(gint fd, GIOCondition, gpointer data) {
    Helper& helper = *static_cast<Helper*>(data);
    char buffer[64 * 1024];
    ssize_t got;
    do {
        got = ::read(fd, buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    if (got > 0) helper.reader.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    while (const std::optional<ViewMessage> message = helper.reader.next()) run(helper, *message);
    if (got <= 0 || helper.reader.broken()) {
        gtk_main_quit();  // the window has closed its end, or is not the window
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

// GDK marks the plug's X window like a top-level window of the program's own; embedded, it is a
// part of the strip. Tools that look for the program's windows by name or class must find the
// strip alone, and a drag must find the strip's window, which takes drops on the view as the
// user's navigation: a drop target in the plug would hide it from the drag's source.
void markAsPartOfTheStrip(GtkWidget* plug) {
    GdkWindow* window = gtk_widget_get_window(plug);
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window));
    const Window xid = GDK_WINDOW_XID(window);
    XDeleteProperty(display, xid, XA_WM_CLASS);
    XDeleteProperty(display, xid, XA_WM_NAME);
    XDeleteProperty(display, xid, XInternAtom(display, "_NET_WM_NAME", False));
    XDeleteProperty(display, xid, XInternAtom(display, "XdndAware", False));
}

// A drag that starts in the page reaches the window's drop target like one from outside (the plug
// takes no drops): its source window carries a mark, which the window reads when the drop comes.
// The mark is set before the drag's first message to the window, and the X server keeps the
// order.
void markPageDrag(GtkWidget*, GdkDragContext* context, gpointer) {
    GdkWindow* source = gdk_drag_context_get_source_window(context);
    if (!source) return;
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(source));
    const long mark = 1;
    XChangeProperty(display, GDK_WINDOW_XID(source),
                    XInternAtom(display, sousuo::PageDragMark, False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&mark), 1);
    XFlush(display);
}

}  // namespace

int main(int argc, char**) {
    sousuo::openClosedStandardDescriptors();
    // The socket came as standard input and output. It moves aside, and standard output goes to
    // standard error, so that nothing a library prints can fall into the stream.
    const int channel = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (channel < 0 || nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 ||
        ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        return 1;
    }
    ::close(nothing);
    if (argc != 1) {
        std::fprintf(stderr, "usage: sousuo-results (the window starts it)\n");
        return 2;
    }

    // As in the window's process: X11, and no GL driver for GDK (the view composites without it;
    // the engine's own processes choose for themselves).
    gdk_set_allowed_backends("x11");
    const bool glChosenByUser = g_getenv("GDK_GL") != nullptr;
    if (!glChosenByUser) g_setenv("GDK_GL", "disable", TRUE);
    g_set_prgname("sousuo-results");
    if (!gtk_init_check(nullptr, nullptr)) return 1;
    if (!glChosenByUser) g_unsetenv("GDK_GL");

    Helper helper;
    helper.channel = channel;
    // The view's events go to the window as they come.
    helper.view =
        sousuo::gtk::newWebView([&helper](const ViewMessage& message) { tell(helper, message); });
    // Drops are the window's: a dropped link or file is the user's own navigation.
    gtk_drag_dest_unset(helper.view);
    g_signal_connect(helper.view, "drag-begin", G_CALLBACK(markPageDrag), nullptr);

    // The plug is made whole before the window embeds it: what it says of itself (no name, no
    // drop target, its accessible's path) is in place when the window's socket first looks.
    GtkWidget* plug = gtk_plug_new(0);
    gtk_container_add(GTK_CONTAINER(plug), helper.view);
    gtk_widget_realize(plug);
    markAsPartOfTheStrip(plug);
    // Shown once embedded: unembedded, it would be a window of its own on the desktop.
    g_signal_connect(plug, "embedded", G_CALLBACK(gtk_widget_show_all), nullptr);
    // The window it is embedded in has gone: nothing is left to show.
    g_signal_connect(plug, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    tell(helper, {ViewMessageKind::plugWindow,
                  std::to_string(static_cast<unsigned long>(gtk_plug_get_id(GTK_PLUG(plug)))),
                  {}});

    g_unix_fd_add(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), onMessages,
                  &helper);
    gtk_main();
    return 0;
}
