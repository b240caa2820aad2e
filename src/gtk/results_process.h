#pragma once
// The window's side of the web view. The view and the web engine under it run in a helper
// program (sousuo-results) that embeds the view in the window over XEmbed: a GtkSocket here, a
// GtkPlug there. The window's process never links the engine, and ending the helper gives all of
// the engine's memory back. The calls and events are the view's own (web_view_api.h), carried
// over a socket pair (search/view_messages.h); the window thread never waits for the helper.

#include "gtk/web_view_api.h"

namespace sousuo::gtk {

inline constexpr const char* ResultsHelperName = "sousuo-results";

/// The web view's calls, for a view whose engine runs in the helper. create() gives the socket
/// widget; the helper starts with the first load or page (the widget must be in the window by
/// then), and again with the next one after it died, which is reported as a crashed web process.
/// Destroying the widget ends the helper.
const SousuoWebViewApi* resultsProcessApi();

}  // namespace sousuo::gtk
