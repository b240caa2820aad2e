#pragma once
// Style sheets for every window of the program's screen.

namespace sousuo::gtk {

/// Adds the style sheet (CSS) above the theme for every widget on the default screen; the screen
/// keeps it. Window thread.
void addScreenCss(const char* css);

}  // namespace sousuo::gtk
