#pragma once
// The strip for keyboard users and assistive tools: the Tab order, picture buttons that take the
// focus, answer Space and Enter and draw their focus, and the roles, names and actions that
// assistive tools read. (The fixed colours that no theme can make unreadable, and the query
// field's focus, are in the window's style sheet, main_window.cpp.)

#include <functional>
#include <string>

#include "app/events.h"
#include "gtk/main_window.h"

namespace sousuo::gtk {

struct StripAccessHooks {
    /// Runs an event's handler, as a press of the control would.
    std::function<void(Event)> report;
    /// The address the banner opens when clicked, or "" while it opens none.
    std::function<std::string()> bannerTarget;
};

/// Sets up the window's controls once they have been built. Window thread.
void makeStripAccessible(MainWindow& window, StripAccessHooks hooks);

}  // namespace sousuo::gtk
