#pragma once
// resultsBrowser: a container that holds the web view. The web view runs in a helper process
// started on first need, so the collapsed strip costs no web engine: prepare() starts it on an
// empty page (the window calls it on the first sign of a coming search), navigate() opens an
// address, preparing first when needed. A minute after the strip was collapsed with no
// navigation since (and none still loading), the web view is destroyed so that the helper and
// the engine's processes end and their memory goes back; the next prepare() starts it anew.
//
// The view looks after itself: a navigation that fails before it shows anything shows a page of
// the program's own saying that the search service cannot be reached (a page that fails after it
// started showing is kept as it is); a web process that crashes is started again on the
// same address once, and one that stops answering is ended, both then showing a page of the
// program's own; a navigation gets only a few new processes (search/view_recovery.h). A link or
// file dropped on the view from outside the program opens there; a drag from the page is no
// navigation.

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "gtk/idle_release.h"
#include "gtk/web_view_api.h"
#include "search/results_notice.h"
#include "search/view_recovery.h"
#include "search/warm_up_filter.h"

namespace sousuo::gtk {

struct ResultsViewEvents {
    /// The hovered link's address, or "" when the pointer is on no link.
    std::function<void(const std::string& utf8Uri)> statusText;
    /// A page asked for a new window; the request has been refused. The address it asked for
    /// (UTF-8), "" when it named none.
    std::function<void(const std::string& utf8Uri)> newWindow;
    /// A navigation of the page, or of one of its frames, has been committed.
    std::function<void()> navigationCommitted;
    /// The query (UTF-8) of a navigation to this address, which the program's own pages show in
    /// its place; "" when it is no search.
    std::function<std::string(const std::string& utf8Address)> queryOf;
};

class ResultsView {
public:
    ResultsView(int width, int height, ResultsViewEvents events);
    ResultsView(const ResultsView&) = delete;
    ResultsView& operator=(const ResultsView&) = delete;
    ~ResultsView();

    /// The container placed in the window; the web view goes inside it once created.
    GtkWidget* widget() const { return container_; }

    /// Loads the web view and starts the engine on an empty page whose events are not reported.
    /// Does nothing when it has been done.
    void prepare();

    /// Opens the address (UTF-8) and returns at once. The empty address opens a blank page.
    void navigate(const std::string& utf8Address);

    /// Whether the web view exists (prepare() has run since the last release).
    bool prepared() const { return prepared_; }
    /// The window has been collapsed to the strip: the engine is released after a quiet minute.
    void stripCollapsed();

private:
    static void onStatusText(void* self, const char* uri);
    static void onNewWindow(void* self, const char* uri);
    static void onCommitted(void* self, const char* uri);
    static void onFrameCommitted(void* self);
    static void onLoadFailed(void* self, const char* uri);
    static void onWebProcessEnded(void* self, int crashed);
    static void onResponsiveness(void* self, int responsive);
    static gboolean onUnresponsiveTooLong(gpointer self);
    static void onDrop(GtkWidget*, GdkDragContext* context, int, int, GtkSelectionData* data, guint,
                       guint time, gpointer self);

    void open(const std::string& address);
    void showNotice(ResultsNotice notice, const std::string& retryAddress);
    void stopUnresponsiveTimer();
    /// Destroys the web view; its events stop at once and its web process ends.
    void release();

    GtkWidget* container_;
    GtkWidget* webView_ = nullptr;
    const SousuoWebViewApi* api_ = nullptr;
    bool prepared_ = false;
    WarmUpFilter filter_;  // keeps the empty start page's events from the program
    ResultsViewEvents events_;
    SousuoWebViewCallbacks callbacks_{};

    std::string pending_;               // the program's navigation until it commits
    std::string shown_;                 // the address of the last committed navigation
    ViewRecovery recovery_;             // new processes after a crash or a hang, per navigation
    bool endingForNavigation_ = false;  // the process is ended so that a navigation can go on
    bool unresponsive_ = false;
    guint unresponsiveTimer_ = 0;
    IdleRelease idleRelease_{60, [this] { release(); }};
};

}  // namespace sousuo::gtk
