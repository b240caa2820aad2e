#pragma once
// The drawing area that picture boxes and labels draw on, as assistive tools see it: a push
// button with a click action, a label with its text, or a link with its target address.

#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace sousuo::gtk {

struct ControlAccess {
    /// The role while the control has no link target.
    AtkRole role = ATK_ROLE_DRAWING_AREA;
    /// The click action; none when empty. Runs from the main loop, after the request returns.
    std::function<void()> click;
    /// The accessible name while it gives a non-empty text (the set name otherwise).
    std::function<std::string()> text;
    /// While this gives an address, the control is a link to it.
    std::function<std::string()> linkTarget;
};

/// A new drawing area (floating reference) whose accessible object follows its ControlAccess.
GtkWidget* newControlArea();

/// Sets what assistive tools see of an area made by newControlArea. Window thread.
void setControlAccess(GtkWidget* area, ControlAccess access);

/// Runs the area's click, as its action does; false when it has none.
bool clickControlArea(GtkWidget* area);

}  // namespace sousuo::gtk
