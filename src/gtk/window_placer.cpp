#include "gtk/window_placer.h"

#include <algorithm>
#include <chrono>

namespace sousuo::gtk {

WindowPlacer::WindowPlacer(GtkWindow* window, int width, int height)
    : window_(window), width_(width), height_(height) {
    g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigure), this);
    g_signal_connect(window_, "map-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                         static_cast<WindowPlacer*>(self)->knownPlace_.reset();
                         return FALSE;
                     }),
                     this);
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         auto* placer = static_cast<WindowPlacer*>(self);
                         placer->window_ = nullptr;
                         placer->endChange();
                     }),
                     this);
}

WindowPlacer::~WindowPlacer() {
    if (window_) g_signal_handlers_disconnect_by_data(window_, this);
}

void WindowPlacer::resize(int width, int height) {
    if (!window_) return;
    // X11 has no empty windows: a size of 0 is shown as 1.
    const bool changed = width != width_ || height != height_;
    width_ = width;
    height_ = height;
    gtk_window_resize(window_, std::max(width, 1), std::max(height, 1));
    // The top-left corner stays.
    if (changed && gtk_widget_get_mapped(GTK_WIDGET(window_))) {
        const auto [left, top] = place();
        want(left, top);
    }
}

void WindowPlacer::move(int left, int top) {
    if (!window_) return;
    knownPlace_.reset();
    if (gtk_widget_get_mapped(GTK_WIDGET(window_))) {
        want(left, top);
    } else {
        gtk_window_move(window_, left, top);
    }
}

void WindowPlacer::want(int left, int top) {
    wantedLeft_ = left;
    wantedTop_ = top;
    // The handler at hand may write more of the window's size and place: what it writes goes out
    // together once it is done, before GTK lays the window out anew.
    if (!changeSource_) {
        changeSource_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, sendChange, this, nullptr);
    }
}

gboolean WindowPlacer::sendChange(gpointer self) {
    auto* placer = static_cast<WindowPlacer*>(self);
    placer->changeSource_.ended();
    if (!placer->window_) return G_SOURCE_REMOVE;
    const auto now = WindowChange::Clock::now();
    const Rect target{placer->wantedLeft_, placer->wantedTop_, std::max(placer->width_, 1),
                      std::max(placer->height_, 1)};
    placer->ask(placer->change_.start(target, placer->standing(), now));
    placer->deadlineSource_.remove();
    if (!placer->change_.underWay()) return G_SOURCE_REMOVE;
    // No answer may come at all: the check ends at its deadline, and the window's place is then
    // asked of the X server again.
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(placer->change_.deadline() - now);
    placer->deadlineSource_ = g_timeout_add(
        static_cast<guint>(wait.count()),
        +[](gpointer data) -> gboolean {
            auto* timedOut = static_cast<WindowPlacer*>(data);
            timedOut->deadlineSource_.ended();
            timedOut->endChange();
            return G_SOURCE_REMOVE;
        },
        placer);
    return G_SOURCE_REMOVE;
}

void WindowPlacer::ask(WindowAsk ask) {
    GdkWindow* native = window_ ? gtk_widget_get_window(GTK_WIDGET(window_)) : nullptr;
    if (ask == WindowAsk::none || !native) return;
    const Rect& target = change_.target();
    if (ask != WindowAsk::move) {
        // The window is not resizable by the user: its smallest and largest size are the size it
        // is given. They go to the window manager before the size itself, or it would hold the
        // window to the old size (GTK sends the same hints again when it lays the window out).
        GdkGeometry hints{};
        hints.min_width = hints.max_width = target.width;
        hints.min_height = hints.max_height = target.height;
        gdk_window_set_geometry_hints(
            native, &hints, static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    }
    // Straight on the native window: one configure request that carries what is asked.
    switch (ask) {
        case WindowAsk::moveAndResize:
            gdk_window_move_resize(native, target.left, target.top, target.width, target.height);
            break;
        case WindowAsk::move:
            gdk_window_move(native, target.left, target.top);
            break;
        case WindowAsk::resize:
            gdk_window_resize(native, target.width, target.height);
            break;
        case WindowAsk::none:
            break;
    }
}

void WindowPlacer::endChange() {
    change_.end();
    knownPlace_.reset();
    deadlineSource_.remove();
}

Rect WindowPlacer::standing() const {
    const auto [left, top] = knownPlaceNow();
    Rect stands{left, top, 0, 0};
    if (GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_))) {
        stands.width = gdk_window_get_width(native);
        stands.height = gdk_window_get_height(native);
    }
    return stands;
}

Point WindowPlacer::knownPlaceNow() const {
    // GTK asks the X server where a mapped window stands, several round trips that wait behind
    // whatever the server is drawing; its answer holds until the window is configured again.
    if (!knownPlace_) {
        int left = 0;
        int top = 0;
        if (window_) gtk_window_get_position(window_, &left, &top);
        knownPlace_ = {left, top};
    }
    return *knownPlace_;
}

Point WindowPlacer::place() const {
    if (changeSource_ || change_.underWay()) return {wantedLeft_, wantedTop_};
    return knownPlaceNow();
}

gboolean WindowPlacer::onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
    auto* placer = static_cast<WindowPlacer*>(self);
    placer->knownPlace_.reset();
    if (!placer->change_.underWay() || !placer->window_) return FALSE;
    // The window manager's answer: where the window stands now, at the size it was given.
    Rect stands = placer->standing();
    stands.width = event->width;
    stands.height = event->height;
    placer->ask(placer->change_.answered(stands, WindowChange::Clock::now()));
    if (!placer->change_.underWay()) placer->endChange();
    return FALSE;
}

}  // namespace sousuo::gtk
