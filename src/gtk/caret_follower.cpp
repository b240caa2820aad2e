#include "gtk/caret_follower.h"

#include <memory>

namespace sousuo::gtk {

CaretFollower::CaretFollower(GtkWindow* window, GtkEntry* field) : window_(window), field_(field) {
    g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigure), this);
    g_signal_connect(field_, "preedit-changed", G_CALLBACK(onPreeditChanged), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         auto* follower = static_cast<CaretFollower*>(self);
                         follower->window_ = nullptr;
                         follower->field_ = nullptr;
                         follower->tellSource_.remove();
                     }),
                     this);
}

CaretFollower::~CaretFollower() {
    if (!window_) return;
    g_signal_handlers_disconnect_by_data(window_, this);
    g_signal_handlers_disconnect_by_data(field_, this);
}

gboolean CaretFollower::onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
    // A toplevel's configure event carries its place on the screen.
    static_cast<CaretFollower*>(self)->windowConfigured(
        {event->x, event->y, event->width, event->height});
    return FALSE;
}

void CaretFollower::windowConfigured(Frame frame) {
    // The first place is the one the field's first focus tells; a restacking alone moves nothing.
    const bool changed = frame_ && *frame_ != frame;
    frame_ = frame;
    if (!changed) return;
    stale_ = true;
    queueTell();
}

void CaretFollower::onPreeditChanged(GtkEntry*, gchar* preedit, gpointer self) {
    auto* follower = static_cast<CaretFollower*>(self);
    follower->composing_ = preedit && *preedit;
    // A move during a composition is told once the composition is over, before the next one.
    if (!follower->composing_ && follower->stale_) follower->queueTell();
}

void CaretFollower::queueTell() {
    // A move comes as several configure events, and a resize with it: the input method hears once,
    // after the window stands.
    if (!tellSource_) tellSource_ = g_idle_add(tell, this);
}

gboolean CaretFollower::tell(gpointer self) {
    auto* follower = static_cast<CaretFollower*>(self);
    follower->tellSource_.ended();
    // Taking the field out of the input method's focus would end a composition in progress.
    if (!follower->stale_ || follower->composing_ || !follower->field_) return G_SOURCE_REMOVE;
    follower->stale_ = false;
    GtkWidget* field = GTK_WIDGET(follower->field_);
    // A field without the focus tells the input method its caret's place when it gains it.
    if (!gtk_widget_has_focus(field) || !gtk_widget_get_realized(field)) return G_SOURCE_REMOVE;
    // Input methods ask where the caret stands on the screen when the field gains their focus. The
    // field's own focus handlers take it out of the input method's focus and back; the focus
    // itself stays, so nothing else (assistive tools, the field's look) hears of a change.
    std::unique_ptr<GdkEvent, FreedBy<gdk_event_free>> event{gdk_event_new(GDK_FOCUS_CHANGE)};
    event->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(field)));
    event->focus_change.send_event = TRUE;
    GtkWidgetClass* handlers = GTK_WIDGET_GET_CLASS(field);
    event->focus_change.in = FALSE;
    handlers->focus_out_event(field, &event->focus_change);
    event->focus_change.in = TRUE;
    handlers->focus_in_event(field, &event->focus_change);
    return G_SOURCE_REMOVE;
}

}  // namespace sousuo::gtk
