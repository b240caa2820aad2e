#pragma once
// Bringing the strip to the user when a later start (or a key bound to `sousuo --focus`) asks.

#include "gtk/main_window.h"

namespace sousuo::gtk {

/// Raises the strip, activates it and puts the caret in the query field. The activation carries
/// the time stamp of the request: the one in the launcher's start-up id when it has one, the X
/// server's present time otherwise, so that the window manager grants the focus.
void summonStrip(MainWindow& window);

/// The time stamp in a start-up id ("..._TIME1234"), or 0 when it has none.
guint32 startupIdTime(const char* startupId);

}  // namespace sousuo::gtk
