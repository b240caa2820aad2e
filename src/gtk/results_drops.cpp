#include "gtk/results_drops.h"

#include <gdk/gdkx.h>
#include <gtk/gtkx.h>

#include <memory>

#include "core/web_address.h"
#include "gtk/gobject_ptr.h"
#include "view/view_messages.h"

namespace sousuo::gtk {
namespace {

// GtkSocket makes itself a proxy to its plug whenever the plug's window shows a drop target,
// which would send drops to the helper; the helper removes that mark, but the socket may have
// seen it first. The socket stops being a drop target after every change of the mark, once GTK
// has handled it. The idle call holds a reference to the socket until it has run.
gboolean dropProxyOff(gpointer socket) {
    gtk_drag_dest_unset(GTK_WIDGET(socket));
    return G_SOURCE_REMOVE;
}

GdkFilterReturn watchDropMark(GdkXEvent* xevent, GdkEvent*, gpointer socket) {
    const auto* event = static_cast<const XEvent*>(xevent);
    if (event->type == PropertyNotify &&
        event->xproperty.atom == gdk_x11_get_xatom_by_name_for_display(
                                     gtk_widget_get_display(GTK_WIDGET(socket)), "XdndAware")) {
        g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, dropProxyOff, g_object_ref(socket),
                        g_object_unref);
    }
    return GDK_FILTER_CONTINUE;
}

}  // namespace

std::string droppedAddress(GtkSelectionData* data) {
    std::string address;
    const std::unique_ptr<gchar*, FreedBy<g_strfreev>> uris(gtk_selection_data_get_uris(data));
    if (uris && uris.get()[0]) address = uris.get()[0];
    if (address.empty()) {
        const std::unique_ptr<guchar, FreedBy<g_free>> text(gtk_selection_data_get_text(data));
        if (text) address = droppedTextAddress(reinterpret_cast<const char*>(text.get()));
    }
    return address;
}

bool dragFromInside(GdkDragContext* context) {
    if (gtk_drag_get_source_widget(context)) return true;
    GdkWindow* source = gdk_drag_context_get_source_window(context);
    if (!source || !GDK_IS_X11_WINDOW(source)) return false;
    GdkDisplay* display = gdk_window_get_display(source);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* rawValue = nullptr;
    gdk_x11_display_error_trap_push(display);
    const int status =
        XGetWindowProperty(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(source),
                           gdk_x11_get_xatom_by_name_for_display(display, PageDragMark), 0, 1,
                           False, AnyPropertyType, &type, &format, &count, &left, &rawValue);
    const std::unique_ptr<unsigned char, FreedBy<XFree>> value(rawValue);
    // The helper's drag window lives as long as the helper: one that has gone was another's.
    const bool gone = gdk_x11_display_error_trap_pop(display) != 0;
    return !gone && status == Success && type != None;
}

void keepDropsFromHelper(GtkWidget* socket) {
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
}

}  // namespace sousuo::gtk
