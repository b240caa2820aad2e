#pragma once
// The boundary between the window and the web engine: the calls of one web view and the events it
// reports. The web view lives in a helper program of its own (sousuo-results), which implements
// them on a WebKit view (webview/web_view_module.cpp); the window makes the same calls on a view
// whose engine runs in the helper (results_process.h), so the strip never links the engine.
//
// The view keeps what a page may do narrow: it never writes a file (downloads are cancelled as
// they start), and a page can only take the view to http and https addresses; other addresses
// reach the view only through loadUri, the program's own navigations.

#include <gtk/gtk.h>

extern "C" {

struct SousuoWebViewCallbacks {
    void* context;
    /// The hovered link's address, or "" when the pointer is on no link.
    void (*statusText)(void* context, const char* uri);
    /// A page asked for a new window; the request has been refused. uri: the address it asked
    /// for ("" when it named none).
    void (*newWindow)(void* context, const char* uri);
    /// A navigation has been committed (its address).
    void (*committed)(void* context, const char* uri);
    /// A navigation failed before anything was shown: no network, name not resolved, refused,
    /// TLS refused (its address). Navigations that the program or the view itself stopped are
    /// not reported. The view shows nothing of its own for it.
    void (*loadFailed)(void* context, const char* uri);
    /// The web process has ended: crashed != 0 when it died on its own, 0 when endWebProcess
    /// ended it. The view shows nothing until the next load.
    void (*webProcessEnded)(void* context, int crashed);
    /// The web process stopped answering (0) or answers again (1).
    void (*responsiveness)(void* context, int responsive);
    /// A frame of the page has committed a navigation (the page's own commit is `committed`).
    void (*frameCommitted)(void* context);
};

struct SousuoWebViewApi {
    int version;
    /// A new web view reporting to the callbacks (which must outlive it). The widget is floating.
    /// The first call turns the engine's sandbox on where the system can run it.
    GtkWidget* (*create)(const SousuoWebViewCallbacks* callbacks);
    /// Opens the address and returns at once. Any scheme: it is the program's own navigation.
    void (*loadUri)(GtkWidget* view, const char* uri);
    /// Shows a page of the program's own (UTF-8 HTML) as if it came from address; links in it
    /// resolve against that address.
    void (*loadPage)(GtkWidget* view, const char* html, const char* address);
    /// Ends the web process (the next load starts a new one).
    void (*endWebProcess)(GtkWidget* view);
};

/// The WebKit view's calls (the helper's).
const SousuoWebViewApi* sousuo_web_view_api();
}

namespace sousuo::gtk {
inline constexpr int WebViewApiVersion = 3;

/// The X property that the results helper sets on the window a drag from the page starts from:
/// a drop that carries it is the page's own drag, not the user's drop from outside.
inline constexpr const char* PageDragMark = "_SOUSUO_PAGE_DRAG";
}  // namespace sousuo::gtk
