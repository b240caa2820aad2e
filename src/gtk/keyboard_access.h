#pragma once
// The strip for keyboard users and assistive tools: the Tab order, picture buttons that take the
// focus and answer Space and Enter, a visible focus on every control, fixed colours that no theme
// can make unreadable, and the roles, names and actions that assistive tools read.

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
