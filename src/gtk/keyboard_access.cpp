/*
 * Makes the strip usable from the keyboard and readable by assistive tools. makeStripAccessible
 * names the window and turns each Tab-order control with a left-press event into a focusable push
 * button. It also gives the listed labels their roles and makes the banner a label with a click
 * action and a link target. The focusable buttons click their area on Space or Enter and draw a
 * focus rectangle while GTK shows focus. Clicks from assistive tools all go through one shared
 * report function.
 */
#include "gtk/keyboard_access.h"

#include <gdk/gdkkeysyms.h>

#include <memory>
#include <optional>

#include "app/tab_order.h"
#include "core/window_layout.h"
#include "gtk/control_area.h"

namespace sousuo::gtk {
namespace {

// The picture buttons' focus, in the colour the query field shows its focus in (the window's
// style sheet, main_window.cpp).
constexpr double FocusColour[3] = {0x1c / 255.0, 0x71 / 255.0, 0xd8 / 255.0};

struct Roles {
    Control control;
    AtkRole role;
};
constexpr Roles LabelRoles[] = {
    {Control::dragLabel, ATK_ROLE_LABEL},
};

// Connected after the default draw, so the rectangle lies over the control's own drawing. A
// 2-pixel line on a path inset by 1 pixel covers exactly the outer two pixels of the allocation.
// Returning FALSE lets other draw handlers run.
gboolean drawFocus(GtkWidget* widget, cairo_t* cr, gpointer) {
    if (!gtk_widget_has_visible_focus(widget)) return FALSE;
    const int width = gtk_widget_get_allocated_width(widget);
    const int height = gtk_widget_get_allocated_height(widget);
    cairo_save(cr);
    cairo_set_source_rgb(cr, FocusColour[0], FocusColour[1], FocusColour[2]);
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, 1, 1, width - 2, height - 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    return FALSE;
}

gboolean onButtonKey(GtkWidget* widget, GdkEventKey* key, gpointer) {
    switch (key->keyval) {
        case GDK_KEY_space:
        case GDK_KEY_KP_Space:
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            // The key is consumed only when the area took the click; otherwise it propagates like
            // any other key.
            return clickControlArea(widget) ? TRUE : FALSE;
        default:
            return FALSE;
    }
}

void makeFocusable(GtkWidget* widget) {
    gtk_widget_set_can_focus(widget, TRUE);
    gtk_widget_add_events(widget, GDK_KEY_PRESS_MASK | GDK_FOCUS_CHANGE_MASK);
    g_signal_connect(widget, "key-press-event", G_CALLBACK(onButtonKey), nullptr);
    g_signal_connect_after(widget, "draw", G_CALLBACK(drawFocus), nullptr);
    // Focus changes redraw the widget so that drawFocus adds or drops its rectangle; the unary +
    // turns the lambda into a plain function pointer for G_CALLBACK.
    const auto redraw = +[](GtkWidget* self, GdkEvent*, gpointer) -> gboolean {
        gtk_widget_queue_draw(self);
        return FALSE;
    };
    g_signal_connect(widget, "focus-in-event", G_CALLBACK(redraw), nullptr);
    g_signal_connect(widget, "focus-out-event", G_CALLBACK(redraw), nullptr);
}

}  // namespace

void makeStripAccessible(MainWindow& window, StripAccessHooks hooks) {
    atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(window.window())),
                        layoutOf(Control::mainWindow).accessibleName.data());

    // Every button's click and the banner's click share this one pointer, so the moved-in function
    // lives as long as the last of them.
    auto report = std::make_shared<std::function<void(Event)>>(std::move(hooks.report));
    // The picture buttons: the controls of the Tab order that a press runs code on.
    for (const Control control : TabOrder) {
        const std::optional<Event> pressEvent = leftDownEventOf(control);
        // Controls without a press event get no button role and are not made focusable here.
        if (!pressEvent) continue;
        GtkWidget* widget = window.widgetOf(control);
        const Event event = *pressEvent;
        setControlAccess(widget, {.role = ATK_ROLE_PUSH_BUTTON,
                                  .click = [report, event] { (*report)(event); },
                                  .text = {},
                                  .linkTarget = {}});
        makeFocusable(widget);
    }
    for (const Roles& label : LabelRoles) {
        ControlAccess access;
        access.role = label.role;
        setControlAccess(window.widgetOf(label.control), std::move(access));
    }
    // The banner reads as its text, and as a link while it has somewhere to go.
    Label* banner = window.label(Control::bannerLabel);
    // The banner's text is fetched on each request, so it follows later caption changes; a missing
    // banner reads as empty.
    setControlAccess(window.widgetOf(Control::bannerLabel),
                     {.role = ATK_ROLE_LABEL,
                      .click = [report] { (*report)(Event::bannerLeftDown); },
                      .text = [banner] { return banner ? banner->caption() : std::string(); },
                      .linkTarget = std::move(hooks.bannerTarget)});
}

}  // namespace sousuo::gtk
