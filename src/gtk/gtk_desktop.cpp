#include "gtk/gtk_desktop.h"

#include <gio/gio.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "core/charset.h"
#include "core/web_address.h"
#include "core/window_scale.h"
#include "core/window_thread.h"
#include "gtk/gobject_ptr.h"
#include "gtk/main_window.h"
#include "gtk/screen_css.h"
#include "gtk/window_thread.h"

namespace sousuo::gtk {
namespace {

// Tips in the balloon style: rounded, with a soft yellow face like a speech balloon.
constexpr const char* BalloonCss = R"css(
tooltip { border-radius: 10px; padding: 6px 10px; }
tooltip.background { background-color: #ffffe1; border: 1px solid #767676; }
tooltip label { color: #000000; }
)css";

// A message box with an OK button, above the strip, not yet shown.
GtkWidget* newMessageBox(const std::string& text, const std::string& title, GtkMessageType type) {
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GtkDialogFlags{}, type, GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    return dialog;
}

// Every monitor's rectangle as `rectangleOf` gives it, in device pixels (GTK's pixels times the
// monitor's scale), the primary monitor first.
std::vector<Rect> monitorRects(void (*rectangleOf)(GdkMonitor*, GdkRectangle*)) {
    std::vector<Rect> areas;
    runOnWindowThread([&] {
        GdkDisplay* display = gdk_display_get_default();
        GdkMonitor* primary = gdk_display_get_primary_monitor(display);
        const int count = gdk_display_get_n_monitors(display);
        for (int i = 0; i < count; ++i) {
            GdkMonitor* monitor = gdk_display_get_monitor(display, i);
            GdkRectangle area;
            rectangleOf(monitor, &area);
            const int scale = std::max(1, gdk_monitor_get_scale_factor(monitor));
            addMonitorArea(
                areas, {area.x * scale, area.y * scale, area.width * scale, area.height * scale},
                monitor == primary);
        }
    });
    return areas;
}

}  // namespace

void runMessageBox(const std::string& text, const std::string& title, GtkMessageType type) {
    GtkWidget* dialog = newMessageBox(text, title, type);
    bool closed = false;
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, gint, gpointer done) {
                         *static_cast<bool*>(done) = true;
                     }),
                     &closed);
    gtk_widget_show_all(dialog);
    // A loop of our own, not a modal one: the strip keeps answering while the box is open.
    while (!closed) gtk_main_iteration();
    gtk_widget_destroy(dialog);
}

MainWindow* GtkDesktop::liveWindow() const {
    return window_ && window_->alive() ? window_ : nullptr;
}

void GtkDesktop::navigateBrowser(const Text& address, NavigationOrigin origin) {
    if (MainWindow* window = liveWindow()) window->results().navigate(toUtf8(address), origin);
}

void GtkDesktop::prepareBrowser() {
    if (MainWindow* window = liveWindow()) window->warmUpResults();
}

bool GtkDesktop::createTipWindow(bool balloon) {
    if (balloon) addScreenCss(BalloonCss);  // otherwise the toolkit's plain tips
    return true;
}

std::vector<Rect> GtkDesktop::monitors() { return monitorRects(gdk_monitor_get_geometry); }
std::vector<Rect> GtkDesktop::workAreas() { return monitorRects(gdk_monitor_get_workarea); }

void GtkDesktop::endProgram(int exitCode) { endOnWindowThread(finish_, exitCode); }

double GtkDesktop::windowScale() {
    const MainWindow* window = liveWindow();
    return window ? window->windowScale() : SmallestScale;
}

void GtkDesktop::addTipTool(std::intptr_t controlHandle, const Text& text, bool /*centred*/) {
    MainWindow* window = liveWindow();
    auto* widget = reinterpret_cast<GtkWidget*>(controlHandle);
    if (!window || !window->controlOf(widget)) return;  // not one of our controls: no tool
    gtk_widget_set_tooltip_text(widget, toUtf8(text).c_str());
}

void GtkDesktop::showMessageBox(const Text& text, const Text& title) {
    const std::string utf8Text = toUtf8(text);
    const std::string utf8Title = toUtf8(title);
    if (onWindowThread()) {
        runMessageBox(utf8Text, utf8Title, GTK_MESSAGE_OTHER);
        return;
    }
    // The box belongs to the window thread (GTK is not thread-safe); this thread waits until the
    // user has closed it, as a modal box would make it. The wait lives on this stack until then.
    struct Wait {
        std::mutex mutex;
        std::condition_variable closed;
        bool done = false;
    } wait;
    runOnWindowThread([&] {
        GtkWidget* dialog = newMessageBox(utf8Text, utf8Title, GTK_MESSAGE_OTHER);
        g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* box, gint, gpointer data) {
                             auto* pending = static_cast<Wait*>(data);
                             gtk_widget_destroy(GTK_WIDGET(box));
                             {
                                 const std::lock_guard lock(pending->mutex);
                                 pending->done = true;
                             }
                             pending->closed.notify_one();
                         }),
                         &wait);
        gtk_widget_show_all(dialog);
    });
    std::unique_lock lock(wait.mutex);
    wait.closed.wait(lock, [&] { return wait.done; });
}

bool GtkDesktop::openUri(const std::string& uri) {
    if (!desktopMayOpen(uri)) return false;
    bool opened = false;
    runOnWindowThread([&] {
        GError* raw = nullptr;
        opened = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw);
        const GErrorPtr error(raw);
    });
    return opened;
}

}  // namespace sousuo::gtk
