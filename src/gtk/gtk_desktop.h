#pragma once
// The desktop services on GTK (makeDesktop, gtk/main_window.h) and their message box, which the
// program's fatal-error box shares.

#include <gtk/gtk.h>

#include <string>

namespace sousuo::gtk {

/// Shows a message box (UTF-8 texts) with one OK button and no parent, and returns when it has been
/// closed. The window stays usable meanwhile. Window thread.
void runMessageBox(const std::string& text, const std::string& title, GtkMessageType type);

}  // namespace sousuo::gtk
