#include "gtk/results_view.h"

#include <gdk/gdkx.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "gtk/results_process.h"

namespace sousuo::gtk {
namespace {

constexpr std::string_view WarmUpAddress = WarmUpFilter::WarmUpAddress;

// How long a web process may go without answering before it is ended, on top of the engine's
// own few seconds before it calls the process unresponsive.
constexpr std::chrono::milliseconds UnresponsiveLimit{5000};

// The address a drop carries: the first of its URIs, else the first line of its text.
std::string droppedAddress(GtkSelectionData* data) {
    std::string address;
    if (gchar** uris = gtk_selection_data_get_uris(data)) {
        if (uris[0]) address = uris[0];
        g_strfreev(uris);
    }
    if (address.empty()) {
        if (guchar* text = gtk_selection_data_get_text(data)) {
            address = reinterpret_cast<const char*>(text);
            g_free(text);
            address = address.substr(0, address.find_first_of("\r\n"));
            const std::size_t first = address.find_first_not_of(" \t");
            const std::size_t last = address.find_last_not_of(" \t");
            address = first == std::string::npos ? "" : address.substr(first, last - first + 1);
        }
    }
    return address;
}

// Whether a drag started inside the program: in the strip's own widgets, or in the page, whose
// helper marks the window its drags come from (PageDragMark). Only drags from outside are the
// user's navigation.
bool dragFromInside(GdkDragContext* context) {
    if (gtk_drag_get_source_widget(context)) return true;
    GdkWindow* source = gdk_drag_context_get_source_window(context);
    if (!source || !GDK_IS_X11_WINDOW(source)) return false;
    GdkDisplay* display = gdk_window_get_display(source);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* value = nullptr;
    gdk_x11_display_error_trap_push(display);
    const int status =
        XGetWindowProperty(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(source),
                           gdk_x11_get_xatom_by_name_for_display(display, PageDragMark), 0, 1,
                           False, AnyPropertyType, &type, &format, &count, &left, &value);
    // The helper's drag window lives as long as the helper: one that has gone was another's.
    const bool gone = gdk_x11_display_error_trap_pop(display) != 0;
    if (value) XFree(value);
    return !gone && status == Success && type != None;
}

}  // namespace

ResultsView::ResultsView(int width, int height, ResultsViewEvents events)
    : container_(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0)), events_(std::move(events)) {
    gtk_widget_set_size_request(container_, width, height);
    callbacks_ = {this,         onStatusText,      onNewWindow,      onCommitted,
                  onLoadFailed, onWebProcessEnded, onResponsiveness, onFrameCommitted};
    // Drops are taken here, not by the engine: a dropped link or file is the user's own
    // navigation and opens whatever page is shown.
    gtk_drag_dest_set(
        container_, GTK_DEST_DEFAULT_ALL, nullptr, 0,
        static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_LINK | GDK_ACTION_MOVE));
    gtk_drag_dest_add_uri_targets(container_);
    GtkTargetList* targets = gtk_drag_dest_get_target_list(container_);
    gtk_target_list_add_text_targets(targets, 0);
    g_signal_connect(container_, "drag-data-received", G_CALLBACK(onDrop), this);
}

ResultsView::~ResultsView() { stopUnresponsiveTimer(); }

void ResultsView::prepare() {
    if (prepared_) return;
    prepared_ = true;
    if (!api_) api_ = resultsProcessApi();
    webView_ = api_->create(&callbacks_);
    gtk_box_pack_start(GTK_BOX(container_), webView_, TRUE, TRUE, 0);
    gtk_widget_show(webView_);
    if (!filter_.reportsEvents()) {
        filter_.warmUpStarted();
        api_->loadUri(webView_, WarmUpAddress.data());
    }
}

void ResultsView::navigate(const std::string& utf8Address) {
    idleRelease_.cancel();
    filter_.navigationStarted();
    prepare();
    if (!webView_) return;
    recovery_.navigationStarted();
    open(utf8Address.empty() ? std::string(WarmUpAddress) : utf8Address);
}

void ResultsView::open(const std::string& address) {
    if (unresponsive_) {
        // A process that does not answer would hold this navigation too: a new one takes it.
        endingForNavigation_ = true;
        api_->endWebProcess(webView_);
        unresponsive_ = false;
        stopUnresponsiveTimer();
    }
    pending_ = address;
    api_->loadUri(webView_, address.c_str());
}

void ResultsView::showNotice(ResultsNotice notice, const std::string& retryAddress) {
    // The query of the navigation the page stands for, not what the field holds by now.
    const std::string query = events_.queryOf ? events_.queryOf(retryAddress) : std::string();
    const std::string html = resultsNoticeHtml(notice, query, retryAddress);
    pending_.clear();
    api_->loadPage(webView_, html.c_str(),
                   retryAddress.empty() ? WarmUpAddress.data() : retryAddress.c_str());
}

void ResultsView::stopUnresponsiveTimer() {
    if (unresponsiveTimer_ != 0) g_source_remove(unresponsiveTimer_);
    unresponsiveTimer_ = 0;
}

void ResultsView::stripCollapsed() {
    if (webView_) idleRelease_.arm();
}

void ResultsView::release() {
    if (!webView_) return;
    if (!pending_.empty()) {
        // The program still waits for the page's completion (the search button shows it busy):
        // the view stays until it has come.
        idleRelease_.arm();
        return;
    }
    // No event of the old view may reach the program once it is gone, even one already on its way.
    g_signal_handlers_disconnect_by_data(webView_, &callbacks_);
    gtk_widget_destroy(webView_);
    webView_ = nullptr;
    prepared_ = false;
    filter_ = WarmUpFilter{};  // the next view starts on the hidden empty page again
    stopUnresponsiveTimer();
    unresponsive_ = false;
    endingForNavigation_ = false;
    recovery_ = ViewRecovery{};
    shown_.clear();
}

void ResultsView::onStatusText(void* self, const char* uri) {
    auto* view = static_cast<ResultsView*>(self);
    if (view->filter_.reportsEvents() && view->events_.statusText) view->events_.statusText(uri);
}

void ResultsView::onNewWindow(void* self, const char* uri) {
    auto* view = static_cast<ResultsView*>(self);
    if (view->filter_.reportsEvents() && view->events_.newWindow) {
        view->events_.newWindow(uri ? uri : "");
    }
}

void ResultsView::onCommitted(void* self, const char* uri) {
    auto* view = static_cast<ResultsView*>(self);
    const std::string address = uri ? uri : "";
    // The empty start page: the program's navigation, if one is under way, still is.
    if (!view->filter_.reportsCompletion(address)) return;
    view->pending_.clear();
    view->shown_ = address;
    if (view->events_.navigationCommitted) view->events_.navigationCommitted();
}

void ResultsView::onFrameCommitted(void* self) {
    auto* view = static_cast<ResultsView*>(self);
    if (view->filter_.reportsEvents() && view->events_.navigationCommitted) {
        view->events_.navigationCommitted();
    }
}

void ResultsView::onLoadFailed(void* self, const char* uri) {
    auto* view = static_cast<ResultsView*>(self);
    view->showNotice(ResultsNotice::unreachable, uri);
}

void ResultsView::onWebProcessEnded(void* self, int crashed) {
    auto* view = static_cast<ResultsView*>(self);
    view->unresponsive_ = false;
    view->stopUnresponsiveTimer();
    if (view->endingForNavigation_) {
        view->endingForNavigation_ = false;  // the navigation that asked for it is under way
        return;
    }
    const std::string address = view->pending_.empty() ? view->shown_ : view->pending_;
    switch (view->recovery_.processEnded(crashed != 0, !address.empty())) {
        case AfterViewEnded::reopen:
            view->open(address);
            break;
        case AfterViewEnded::showNotice:
            view->showNotice(ResultsNotice::pageEnded, address);
            break;
        case AfterViewEnded::stay:
            std::fprintf(stderr,
                         "sousuo: the results view ended %d times since the last search;"
                         " it starts again with the next one\n",
                         ViewRecovery::MaxRestarts + 1);
            view->pending_.clear();  // nothing more comes of this navigation
            break;
    }
}

void ResultsView::onResponsiveness(void* self, int responsive) {
    auto* view = static_cast<ResultsView*>(self);
    view->unresponsive_ = responsive == 0;
    view->stopUnresponsiveTimer();
    if (!view->unresponsive_) return;
    if (!view->pending_.empty() && view->recovery_.mayRetryHung()) {
        // The page that does not answer holds the program's navigation, which the user waits
        // for: a new process takes it at once (once).
        view->open(view->pending_);
        return;
    }
    view->unresponsiveTimer_ =
        g_timeout_add(static_cast<guint>(UnresponsiveLimit.count()), onUnresponsiveTooLong, view);
}

gboolean ResultsView::onUnresponsiveTooLong(gpointer self) {
    auto* view = static_cast<ResultsView*>(self);
    view->unresponsiveTimer_ = 0;
    view->api_->endWebProcess(view->webView_);  // reported back through onWebProcessEnded
    return G_SOURCE_REMOVE;
}

void ResultsView::onDrop(GtkWidget*, GdkDragContext* context, int, int, GtkSelectionData* data,
                         guint, guint, gpointer self) {
    if (dragFromInside(context)) return;  // the page's own drag, or the strip's
    const std::string address = droppedAddress(data);
    if (!address.empty()) static_cast<ResultsView*>(self)->navigate(address);
}

}  // namespace sousuo::gtk
