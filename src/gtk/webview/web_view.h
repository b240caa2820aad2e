#pragma once
// The web view of the results helper (sousuo-results): every WebKit call of the program. The
// view reports its events as the messages the helper passes on to the window
// (view/view_messages.h): statusText, newWindow, committed, loadFailed, webProcessEnded,
// responsiveness and frameCommitted. Main thread of the helper only.
//
// The view keeps what a page may do narrow: it never writes a file (downloads are cancelled as
// they start), and a page can only take the view to http and https addresses; other addresses
// reach the view only through loadUri, the program's own navigations.
//
// Of its events: loadFailed is a navigation that failed before anything was shown (no network,
// name not resolved, refused, TLS refused); navigations that the program or the view itself
// stopped are not reported, and the view shows nothing of its own for it. webProcessEnded says
// "1" when the web process died on its own, "0" when endWebProcess ended it; the view then shows
// nothing until the next load. responsiveness says whether the web process answers, as the engine
// finds when it sends the process input, and as the view finds while a load is under way
// (view/load_watch.h): a load without progress whose process does not answer stops answering.

#include <gtk/gtk.h>

#include <functional>

#include "view/view_messages.h"

namespace sousuo::gtk {

using WebViewEvents = std::function<void(const ViewMessage&)>;

/// A new web view that reports to events. The widget is floating. The first call turns the
/// engine's sandbox on where the system can run it.
GtkWidget* newWebView(WebViewEvents events);

/// Opens the address and returns at once. Any scheme: it is the program's own navigation.
void loadUri(GtkWidget* view, const char* uri);

/// Shows a page of the program's own (UTF-8 HTML) as if it came from address; links in it
/// resolve against that address.
void loadPage(GtkWidget* view, const char* html, const char* address);

/// Ends the web process (the next load starts a new one).
void endWebProcess(GtkWidget* view);

}  // namespace sousuo::gtk
