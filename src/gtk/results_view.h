#pragma once
// resultsBrowser: a container that holds the web view. The view and the web engine under it run
// in a helper program (sousuo-results) that embeds the view in the window over XEmbed: a
// GtkSocket here, a GtkPlug there, its calls and events carried over a socket pair
// (gtk/results_helper_channel.h). The window's process never links the engine, and the window
// thread never waits for the helper.
//
// The helper starts on first need, so the collapsed strip costs no web engine: prepare() starts it
// on an empty page (the window calls it on the first sign of a coming search), navigate() opens
// an address, preparing first when needed. A minute after the strip was collapsed with no
// navigation since (and none still loading), the view is destroyed so that the helper and the
// engine's processes end and their memory goes back; the next prepare() starts it anew.
//
// The view looks after itself (view/view_recovery.h decides, this class carries it out): a
// navigation that fails before it shows anything shows a page of the program's own saying that
// the search service cannot be reached (a page that fails after it started showing is kept as it
// is); a web process or helper that crashes is started again on the same address once, and one
// that stops answering is ended, both then showing a page of the program's own; a navigation gets
// only a few new processes. A helper that ends before it showed anything is started again only by
// the next navigation, so that a helper that cannot run is not restarted in a loop. A link or
// file dropped on the view from outside the program opens there; a drag from the page is no
// navigation.

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "core/desktop.h"
#include "gtk/gobject_ptr.h"
#include "gtk/idle_release.h"
#include "gtk/results_helper_channel.h"
#include "search/results_notice.h"
#include "view/view_messages.h"
#include "view/view_recovery.h"
#include "view/warm_up_filter.h"

namespace sousuo::gtk {

struct ResultsViewEvents {
    /// The hovered link's address, or "" when the pointer is on no link.
    std::function<void(const std::string& utf8Uri)> statusText;
    /// A page asked for a new window; the request has been refused. The address it asked for
    /// (UTF-8), "" when it named none; byUser when the user's click or key made the request.
    std::function<void(const std::string& utf8Uri, bool byUser)> newWindow;
    /// A navigation of the page, or of one of its frames, has been committed.
    std::function<void()> navigationCommitted;
    /// The web view has been released after the strip's quiet time, and its helper has ended.
    std::function<void()> released;
};

class ResultsView {
public:
    /// The program's own pages show the query of a failed search address of the prefix (UTF-8).
    ResultsView(int width, int height, std::string utf8SearchUrlPrefix, ResultsViewEvents events);
    ResultsView(const ResultsView&) = delete;
    ResultsView& operator=(const ResultsView&) = delete;
    ~ResultsView();

    /// The container placed in the window; the web view goes inside it once created.
    GtkWidget* widget() const { return container_; }

    /// Makes the web view and starts the engine on an empty page whose events are not reported.
    /// Does nothing when it has been done.
    void prepare();

    /// Opens the address (UTF-8) and returns at once. The empty address opens a blank page. A
    /// navigation of the user's starts a new count of the processes the view may start for it;
    /// one of the page's goes on with the count of the navigation that showed the page.
    void navigate(const std::string& utf8Address, NavigationOrigin origin);

    /// Whether the web view exists (prepare() has run since the last release).
    bool prepared() const { return prepared_; }
    /// The window has been collapsed to the strip: the engine is released after a quiet minute.
    void stripCollapsed();

private:
    void onMessage(const ViewMessage& message);
    void onHelperEnded();
    void onCommitted(const std::string& address);
    void onWebProcessEnded(bool crashed);
    void onResponsiveness(bool responsive);
    static gboolean onUnresponsiveTooLong(gpointer self);
    static void onDrop(GtkWidget*, GdkDragContext* context, int, int, GtkSelectionData* data, guint,
                       guint time, gpointer self);
    static void onSocketDestroyed(GtkWidget*, gpointer self);

    /// Sends a call to the view, starting a helper when none runs.
    void send(const ViewMessage& message);
    void open(const std::string& address);
    void showNotice(ResultsNotice notice, const std::string& retryAddress);
    void endWebProcess();
    void stopUnresponsiveTimer();
    /// Destroys the web view; its events stop at once and its helper ends.
    void release();

    GtkWidget* container_;
    GtkWidget* socket_ = nullptr;  // embeds the helper's view while prepared
    ResultsHelperChannel helper_;
    bool embedded_ = false;  // the running helper has shown its view
    // A helper ended before it showed anything: none starts for the program's own pages until
    // the next navigation.
    bool failedToShow_ = false;
    bool prepared_ = false;
    WarmUpFilter filter_;  // keeps the empty start page's events from the program
    ResultsViewEvents events_;
    std::string searchUrlPrefix_;

    std::string pending_;               // the program's navigation until it commits
    std::string shown_;                 // the address of the last committed navigation
    ViewRecovery recovery_;             // new processes after a crash or a hang, per navigation
    bool endingForNavigation_ = false;  // the process is ended so that a navigation can go on
    bool unresponsive_ = false;
    SourceId unresponsiveTimer_;
    IdleRelease idleRelease_{60, [this] { release(); }};
};

}  // namespace sousuo::gtk
