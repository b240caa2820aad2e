/*
 * Brings the main window forward when a later request asks for it. It realizes the window, takes
 * an activation time stamp from the start-up id or else the X server, presents the window, focuses
 * the query field and closes the start-up notice.
 */
#include "gtk/summon.h"

#include <gdk/gdkx.h>

#include <cstdlib>
#include <cstring>

namespace sousuo::gtk {

guint32 startupIdTime(const char* startupId) {
    if (!startupId) return 0;
    const char* mark = std::strstr(startupId, "_TIME");
    if (!mark) return 0;
    const char* digits = mark + 5;
    // Only a digit right after the marker counts. strtoull reads up to the first non-digit, so
    // "x_TIME42y" gives 42, and a value above 32 bits gives 0 as if there were no stamp.
    if (*digits < '0' || *digits > '9') return 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(digits, &end, 10);
    return value <= G_MAXUINT32 ? static_cast<guint32>(value) : 0;
}

void summonStrip(MainWindow& window) {
    if (!window.alive()) return;
    GtkWidget* widget = GTK_WIDGET(window.window());
    // Realizing first creates the GdkWindow, so native exists for the user-time calls even on a
    // window never shown.
    gtk_widget_realize(widget);
    GdkWindow* native = gtk_widget_get_window(widget);
    GdkDisplay* display = gtk_widget_get_display(widget);
    guint32 time = 0;
    const char* startupId = nullptr;
    if (GDK_IS_X11_DISPLAY(display)) {
        // GtkApplication has put the request's start-up id on the display before this runs.
        startupId = gdk_x11_display_get_startup_notification_id(display);
        time = startupIdTime(startupId);
        if (time == 0 && native) time = gdk_x11_get_server_time(native);
        if (native) gdk_x11_window_set_user_time(native, time);
    }
    if (!gtk_widget_get_visible(widget)) gtk_widget_show(widget);
    gtk_window_present_with_time(window.window(), time);
    gtk_widget_grab_focus(GTK_WIDGET(window.queryEdit()));
    if (startupId && *startupId) gdk_display_notify_startup_complete(display, startupId);
}

}  // namespace sousuo::gtk
