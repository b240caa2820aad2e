#include "gtk/results_view.h"

#include <gmodule.h>

#include <string>
#include <string_view>

#include "core/program_files.h"

namespace sousuo::gtk {
namespace {

constexpr std::string_view WarmUpAddress = WarmUpFilter::WarmUpAddress;

const SousuoWebViewApi* loadWebViewModule() {
    const std::string path = findProgramFile(WebViewModuleName);
    if (path.empty()) {
        g_warning("the web view module %s was not found", WebViewModuleName);
        return nullptr;
    }
    // Kept loaded for the rest of the process: the view's code lives in it.
    GModule* module = g_module_open(path.c_str(), G_MODULE_BIND_LOCAL);
    if (!module) {
        g_warning("cannot load %s: %s", path.c_str(), g_module_error());
        return nullptr;
    }
    g_module_make_resident(module);
    gpointer entry = nullptr;
    if (!g_module_symbol(module, WebViewEntryName, &entry) || !entry) return nullptr;
    const SousuoWebViewApi* api = reinterpret_cast<SousuoWebViewEntry>(entry)();
    return api && api->version == WebViewApiVersion ? api : nullptr;
}

}  // namespace

ResultsView::ResultsView(int width, int height, ResultsViewEvents events)
    : container_(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0)), events_(std::move(events)) {
    gtk_widget_set_size_request(container_, width, height);
    callbacks_ = {this, onStatusText, onNewWindow, onCommitted};
}

void ResultsView::prepare() {
    if (prepared_) return;
    prepared_ = true;
    if (!api_) api_ = loadWebViewModule();
    if (!api_) return;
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
    awaitingCommit_ = true;
    filter_.navigationStarted();
    prepare();
    if (!webView_) return;
    api_->loadUri(webView_, utf8Address.empty() ? WarmUpAddress.data() : utf8Address.c_str());
}

void ResultsView::stripCollapsed() {
    if (webView_) idleRelease_.arm();
}

void ResultsView::release() {
    if (!webView_) return;
    if (awaitingCommit_) {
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
}

void ResultsView::onStatusText(void* self, const char* uri) {
    auto* view = static_cast<ResultsView*>(self);
    if (view->filter_.reportsEvents() && view->events_.statusText) view->events_.statusText(uri);
}

void ResultsView::onNewWindow(void* self) {
    auto* view = static_cast<ResultsView*>(self);
    if (view->filter_.reportsEvents() && view->events_.newWindow) view->events_.newWindow();
}

void ResultsView::onCommitted(void* self, const char* uri) {
    auto* view = static_cast<ResultsView*>(self);
    if (!view->filter_.reportsCompletion(uri ? uri : "")) return;
    view->awaitingCommit_ = false;
    if (view->events_.navigationCommitted) view->events_.navigationCommitted();
}

}  // namespace sousuo::gtk
