#include "gtk/results_view.h"

#include <gtk/gtkx.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "core/web_address.h"
#include "gtk/results_drops.h"

namespace sousuo::gtk {
namespace {

constexpr std::string_view WarmUpAddress = WarmUpFilter::WarmUpAddress;

// How long a web process may go without answering before it is ended, on top of the engine's
// own few seconds before it calls the process unresponsive.
constexpr std::chrono::milliseconds UnresponsiveLimit{5000};

}  // namespace

ResultsView::ResultsView(int width, int height, std::string utf8SearchUrlPrefix,
                         ResultsViewEvents events)
    : container_(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0)),
      helper_({.message = [this](const ViewMessage& message) { onMessage(message); },
               .ended = [this] { onHelperEnded(); }}),
      events_(std::move(events)),
      searchUrlPrefix_(std::move(utf8SearchUrlPrefix)) {
    gtk_widget_set_size_request(container_, width, height);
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

ResultsView::~ResultsView() {
    stopUnresponsiveTimer();
    // The widgets may outlive the view (the window destroys them when it goes): a drop or the
    // socket's end then reaches nothing of it.
    g_signal_handlers_disconnect_by_data(container_, this);
    if (socket_) g_signal_handlers_disconnect_by_data(socket_, this);
}

void ResultsView::prepare() {
    if (prepared_) return;
    prepared_ = true;
    socket_ = gtk_socket_new();
    keepDropsFromHelper(socket_);
    // A helper that dies takes its plug along; the socket stays for the next one.
    g_signal_connect(socket_, "plug-removed",
                     G_CALLBACK(+[](GtkSocket*, gpointer) -> gboolean { return TRUE; }), nullptr);
    // The helper ends with the socket, however the socket goes.
    g_signal_connect(socket_, "destroy", G_CALLBACK(onSocketDestroyed), this);
    gtk_box_pack_start(GTK_BOX(container_), socket_, TRUE, TRUE, 0);
    gtk_widget_show(socket_);
    if (!filter_.reportsEvents()) {
        filter_.warmUpStarted();
        send({ViewMessageKind::loadUri, std::string(WarmUpAddress), {}});
    }
}

void ResultsView::navigate(const std::string& utf8Address, NavigationOrigin origin) {
    idleRelease_.cancel();
    filter_.navigationStarted();
    prepare();
    if (!socket_) return;
    recovery_.navigationStarted(origin);
    open(utf8Address.empty() ? std::string(WarmUpAddress) : utf8Address);
}

void ResultsView::stripCollapsed() {
    if (socket_) idleRelease_.arm();
}

void ResultsView::send(const ViewMessage& message) {
    if (!socket_) return;
    if (message.kind == ViewMessageKind::loadUri) failedToShow_ = false;
    // Without a helper the view stays as it is; the failure to start has been said.
    if (failedToShow_) return;
    if (!helper_.running()) {
        if (!helper_.start()) return;
        embedded_ = false;
    }
    helper_.send(message);
}

void ResultsView::open(const std::string& address) {
    if (unresponsive_) {
        // A process that does not answer would hold this navigation too: a new one takes it.
        endingForNavigation_ = true;
        endWebProcess();
        unresponsive_ = false;
        stopUnresponsiveTimer();
    }
    pending_ = address;
    send({ViewMessageKind::loadUri, address, {}});
}

void ResultsView::showNotice(ResultsNotice notice, const std::string& retryAddress) {
    pending_.clear();
    send({ViewMessageKind::loadPage, noticeForAddress(notice, retryAddress, searchUrlPrefix_),
          retryAddress.empty() ? std::string(WarmUpAddress) : retryAddress});
}

void ResultsView::endWebProcess() {
    if (helper_.running()) send({ViewMessageKind::endWebProcess, {}, {}});
}

void ResultsView::stopUnresponsiveTimer() { unresponsiveTimer_.remove(); }

void ResultsView::release() {
    if (!socket_) return;
    if (!pending_.empty()) {
        // The program still waits for the page's completion (the search button shows it busy):
        // the view stays until it has come.
        idleRelease_.arm();
        return;
    }
    gtk_widget_destroy(socket_);  // ends the helper: no event of the old view reaches the program
    prepared_ = false;
    filter_ = WarmUpFilter{};  // the next view starts on the hidden empty page again
    stopUnresponsiveTimer();
    unresponsive_ = false;
    endingForNavigation_ = false;
    recovery_ = ViewRecovery{};
    shown_.clear();
    if (events_.released) events_.released();
}

void ResultsView::onSocketDestroyed(GtkWidget*, gpointer self) {
    auto* view = static_cast<ResultsView*>(self);
    view->helper_.end();
    view->socket_ = nullptr;
    view->embedded_ = false;
    view->failedToShow_ = false;
}

void ResultsView::onMessage(const ViewMessage& message) {
    const std::string& text = message.first;
    switch (message.kind) {
        case ViewMessageKind::plugWindow:
            embedded_ = true;
            gtk_socket_add_id(GTK_SOCKET(socket_),
                              static_cast<Window>(std::strtoul(text.c_str(), nullptr, 10)));
            break;
        case ViewMessageKind::statusText:
            if (filter_.reportsEvents() && events_.statusText) events_.statusText(text);
            break;
        case ViewMessageKind::newWindow:
            if (filter_.reportsEvents() && events_.newWindow) {
                events_.newWindow(text, message.second == "1");
            }
            break;
        case ViewMessageKind::committed:
            onCommitted(text);
            break;
        case ViewMessageKind::frameCommitted:
            if (filter_.reportsEvents() && events_.navigationCommitted) {
                events_.navigationCommitted();
            }
            break;
        case ViewMessageKind::loadFailed:
            showNotice(ResultsNotice::unreachable, text);
            break;
        case ViewMessageKind::webProcessEnded:
            onWebProcessEnded(text == "1");
            break;
        case ViewMessageKind::responsiveness:
            onResponsiveness(text == "1");
            break;
        default:
            break;  // the window's own calls never come back
    }
}

void ResultsView::onHelperEnded() {
    if (!embedded_) {
        std::fprintf(stderr, "sousuo: %s ended before it showed anything\n", ResultsHelperName);
        failedToShow_ = true;
        return;
    }
    // For the view, a helper that died took its web process along. The next load starts a new
    // helper.
    onWebProcessEnded(true);
}

void ResultsView::onCommitted(const std::string& address) {
    // The empty start page: the program's navigation, if one is under way, still is.
    if (!filter_.reportsCompletion(address)) return;
    pending_.clear();
    shown_ = address;
    if (events_.navigationCommitted) events_.navigationCommitted();
}

void ResultsView::onWebProcessEnded(bool crashed) {
    unresponsive_ = false;
    stopUnresponsiveTimer();
    if (endingForNavigation_) {
        endingForNavigation_ = false;  // the navigation that asked for it is under way
        return;
    }
    const std::string address = pending_.empty() ? shown_ : pending_;
    switch (recovery_.processEnded(crashed, !address.empty())) {
        case AfterViewEnded::reopen:
            open(address);
            break;
        case AfterViewEnded::showNotice:
            showNotice(ResultsNotice::pageEnded, address);
            break;
        case AfterViewEnded::stay:
            std::fprintf(stderr,
                         "sousuo: the results view ended %d times since the last search;"
                         " it starts again with the next one\n",
                         ViewRecovery::MaxRestarts + 1);
            pending_.clear();  // nothing more comes of this navigation
            break;
    }
}

void ResultsView::onResponsiveness(bool responsive) {
    unresponsive_ = !responsive;
    stopUnresponsiveTimer();
    if (!unresponsive_) return;
    if (!pending_.empty() && recovery_.mayRetryHung()) {
        // The page that does not answer holds the program's navigation, which the user waits
        // for: a new process takes it at once (once).
        open(pending_);
        return;
    }
    unresponsiveTimer_ =
        g_timeout_add(static_cast<guint>(UnresponsiveLimit.count()), onUnresponsiveTooLong, this);
}

gboolean ResultsView::onUnresponsiveTooLong(gpointer self) {
    auto* view = static_cast<ResultsView*>(self);
    view->unresponsiveTimer_.ended();
    view->endWebProcess();  // reported back as the web process's end
    return G_SOURCE_REMOVE;
}

void ResultsView::onDrop(GtkWidget*, GdkDragContext* context, int, int, GtkSelectionData* data,
                         guint, guint, gpointer self) {
    if (dragFromInside(context)) return;  // the page's own drag, or the strip's
    const std::string address = droppedAddress(data);
    if (dropMayOpen(address))
        static_cast<ResultsView*>(self)->navigate(address, NavigationOrigin::user);
}

}  // namespace sousuo::gtk
